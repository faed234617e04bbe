/*
 * Pairs each interface language with its name for the enum helpers; a language added to the enum
 * needs a row here too.
 */
#include "core/Language.h"

#define ROW(member) BG_ENUM_NAME(Language, member)

namespace {
const EnumName<Language> kNames[] = {
    ROW(English),
    ROW(French),
    ROW(Russian),
    ROW(SimplifiedChinese),
    ROW(German),
    ROW(Italian),
    ROW(Spanish),
    ROW(TraditionalChinese),
    ROW(Japanese),
    ROW(Korean),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(Language, kNames)
