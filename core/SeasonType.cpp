#include "core/SeasonType.h"

const char* ToString(SeasonType v) {
    switch (v) {
        case SeasonType::Normal: return "Normal";
        case SeasonType::Christmas: return "Christmas";
    }
    return "";
}
