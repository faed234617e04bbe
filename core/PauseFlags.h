#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// Why an updatable singleton stands still. Each screen that covers the board holds its own
// reason, so one screen's close cannot wake the shooter behind another that still covers it.
enum class PauseReason : int {
    // A plain `IsPaused = true/false`.
    Other = 0,
    // The pause popup: set by the HUD, cleared by Resume, its close and the quit confirmation's close.
    PausePopup = 1,
    GoalBanner = 2,
    GuideConfirm = 3,
    BuyProp = 4,
};

const char* ToString(PauseReason value);
bool TryParse(std::string_view name, PauseReason& out);
std::span<const EnumName<PauseReason>> PauseReasonNames();

// A set of pause reasons: paused while any is held. Setting and clearing are idempotent.
// Plain assignment of a flag keeps working and stands for the reason Other.
class PauseFlags {
public:
    void Set(PauseReason reason, bool on) {
        const unsigned bit = 1u << static_cast<int>(reason);
        _bits = on ? (_bits | bit) : (_bits & ~bit);
    }
    bool Has(PauseReason reason) const { return (_bits & (1u << static_cast<int>(reason))) != 0; }
    void Clear() { _bits = 0; }
    bool Any() const { return _bits != 0; }

    PauseFlags& operator=(bool on) {
        Set(PauseReason::Other, on);
        return *this;
    }
    operator bool() const { return Any(); }

private:
    unsigned _bits = 0;
};
