/*
 * Keeps the one installed SDK in a slot that Install fills and Uninstall empties, and registers a
 * reset hook that uninstalls it.
 */
#include "platform/AdMediation.h"

#include "engine/core/ResetHooks.h"

#define UNIT(member) BG_ENUM_NAME(AdUnitKind, member)
#define NOTICE(member) BG_ENUM_NAME(AdNoticeKind, member)

namespace {
const EnumName<AdUnitKind> kUnitNames[] = {UNIT(Sdk), UNIT(Interstitial), UNIT(Rewarded), UNIT(Banner)};
const EnumName<AdNoticeKind> kNoticeNames[] = {
    NOTICE(Initialized), NOTICE(Loaded),      NOTICE(LoadFailed),  NOTICE(Displayed),
    NOTICE(DisplayFailed), NOTICE(Hidden),    NOTICE(Clicked),     NOTICE(RevenuePaid),
    NOTICE(ReceivedReward), NOTICE(Expanded), NOTICE(Collapsed),
};

// A local static exists from its first use, so code that runs during static initialisation can
// already reach the slot.
std::unique_ptr<AdMediationSdk>& Slot() {
    static std::unique_ptr<AdMediationSdk> sdk;
    return sdk;
}

const bool kResetRegistered = [] {
    eng::RegisterResetHook([] { AdMediation::Uninstall(); });
    return true;
}();
}  // namespace

#undef UNIT
#undef NOTICE

BG_DEFINE_ENUM_NAMES(AdUnitKind, kUnitNames)
BG_DEFINE_ENUM_NAMES(AdNoticeKind, kNoticeNames)

void AdMediation::Install(std::unique_ptr<AdMediationSdk> sdk) {
    auto old = std::move(Slot());  // destroyed after the slot holds the new one
    Slot() = std::move(sdk);
}

// The slot is null before the old SDK is destroyed, so its destructor finds none installed.
void AdMediation::Uninstall() { auto old = std::move(Slot()); }

AdMediationSdk* AdMediation::Sdk() { return Slot().get(); }
