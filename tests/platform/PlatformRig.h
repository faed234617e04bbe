#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/DateTime.h"
#include "platform/AdSDKListener.h"
#include "platform/AdStandIn.h"
#include "platform/AndroidBridge.h"
#include "platform/DeviceStandIn.h"
#include "platform/SelfAdSDK.h"
#include "tests/support/AttributionEvents.h"
#include "tests/support/TestEnv.h"

namespace platformtest {

inline const eng::DateTime kStart = eng::DateTime::Make(2026, 4, 1, 9, 0, 0);

// The platform services as the game boots them, against the device and ad stand-ins: the
// receiver object, the ad wrapper, the SDK started. Errors of the game log are on.
struct PlatformRig {
    DeviceStandIn* device = nullptr;
    AdStandIn* ads = nullptr;
    SelfAdSDK* wrapper = nullptr;

    // Resets the engine; with start, the SDK has reported its start-up when it returns.
    void Boot(bool start = true) {
        testenv::ResetEngine();
        eng::DeviceClock::SetFake(kStart);
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
        ZLog::SetLevelEnabled(ZLogLevel::Warn, true);
        device = &DeviceStandIn::Install();
        ads = &AdStandIn::Install();
        AdSDKListener::CreateSceneObject();
        wrapper = SelfAdSDK::CreateSceneObject();
        if (start) testenv::Step(1);
    }

    // Passes levels 1..level-1, so the highest unlocked level is level.
    static void UnlockTo(int level) {
        auto& pd = PlayerDataMgr::Instance();
        for (int l = pd.GetMaxLevel(); l < level; ++l) pd.SetLevelStars(l, 3);
        ASSERT_EQ(pd.GetMaxLevel(), level);
    }

    // The attribution events sent since the last call, by name ("?" for an unknown token).
    std::vector<std::string> AttributionSent() { return testenv::AttributionSent(*device); }
};

// Records the arguments of every dispatch of one event type while alive.
struct EventRecorder {
    EventType type;
    std::vector<EventArgs> got;
    explicit EventRecorder(EventType t) : type(t) {
        ZEventSystem::Regist(type, this, ZeventHandler(this, [this](const EventArgs& a) { got.push_back(a); }));
    }
    ~EventRecorder() { ZEventSystem::Unregist(type, this); }
    template <class T>
    std::vector<T> Firsts() const {
        std::vector<T> out;
        for (const auto& a : got) out.push_back(EventArg<T>(a, 0));
        return out;
    }
};

}  // namespace platformtest
