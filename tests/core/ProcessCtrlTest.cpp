/*
 * Covers the frame loop: objects register with ProcessCtrl under a priority, and one step of the
 * engine walks the lists and calls OnUpdate on them. Additions take effect from the next frame and
 * removals at once, and most tests probe that difference by changing the lists from inside a tick.
 * The order of calls is read from a trace shared by the tickers. The later tests cover
 * UpdatableSingleton, which registers itself through the boot object and therefore needs one to
 * exist.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/UpdatableSingleton.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "tests/support/TestEnv.h"

namespace {

// Records its name in a shared trace each tick, then runs an optional action.
struct Ticker : IUpdatable {
    Ticker(std::string n, std::vector<std::string>* t) : name(std::move(n)), trace(t) {}
    ~Ticker() override = default;
    void OnUpdate() override {
        trace->push_back(name);
        // An empty std::function throws when called, so a ticker without an action has to be
        // checked first.
        if (action) action();
    }
    std::string name;
    std::vector<std::string>* trace;
    std::function<void()> action;
};

// The engine is reset before the boot object is made, so no registration leaks in from an earlier
// test. The trace is declared ahead of the tickers because they hold its address and must be
// destroyed first.
class ProcessCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        boot = testenv::BootProcessCtrl();
    }
    // The trace of one frame.
    std::vector<std::string> Frame() {
        // Cleared first, so the result holds only the ticks of this one step, in call order.
        trace.clear();
        testenv::Step(1);
        return trace;
    }
    using Trace = std::vector<std::string>;
    ProcessCtrl* boot = nullptr;
    Trace trace;
    Ticker a{"a", &trace}, b{"b", &trace}, c{"c", &trace};
};

TEST_F(ProcessCtrlTest, BootObjectIsTheInstanceAndSurvivesSceneChanges) {
    EXPECT_EQ(ProcessCtrl::Instance, boot);
    EXPECT_TRUE(boot->node()->surviveScene());
    EXPECT_EQ(testenv::BootProcessCtrl(), boot);
}

TEST_F(ProcessCtrlTest, RegistrationDuringAWalkTicksFromTheNextFrame) {
    boot->AddUpdate(&a, 2);
    EXPECT_EQ(Frame(), Trace{});  // never in the frame of the registration
    // b joins the same list behind a while that list is being walked, so a plain append would tick
    // it in this very frame.
    a.action = [&] { boot->AddUpdate(&b, 2); a.action = nullptr; };
    EXPECT_EQ(Frame(), Trace{"a"});
    EXPECT_EQ(Frame(), (Trace{"a", "b"}));
}

TEST_F(ProcessCtrlTest, RemovalDuringAWalkSkipsAtOnce) {
    boot->AddUpdate(&a, 1);
    boot->AddUpdate(&b, 2);
    boot->AddUpdate(&c, 3);
    // This step lets the three registrations take effect, so the removals below act on objects
    // that are already being walked.
    testenv::Step(1);
    // a removes c (a later list) and b removes itself: neither ticks after its removal.
    a.action = [&] { boot->RemoveUpdate(&c); };
    b.action = [&] { boot->RemoveUpdate(&b); };
    // a at priority 1 runs before c at 3 and takes it out in time. b still shows up because it
    // removes itself only after writing its name.
    EXPECT_EQ(Frame(), (Trace{"a", "b"}));
    EXPECT_EQ(Frame(), Trace{"a"});
    EXPECT_FALSE(boot->IsInTickList(&c, 3));
}

TEST_F(ProcessCtrlTest, TheLastCallOfAFrameDecidesRegistration) {
    struct Case {
        bool registeredBefore;
        std::vector<bool> calls;  // true: AddUpdate, false: RemoveUpdate
        bool registeredAfter;
    };
    const Case cases[] = {
        {false, {true, false}, false},  // add then remove: an item shown and pooled in one frame
        {true, {false, true}, true},    // remove then add
        {true, {true, false}, false},
        {false, {false, true}, true},
        {false, {true, true}, true},
    };
    for (const auto& tc : cases) {
        // The ticker a is shared by all rows, so each row starts from a new engine. The boot
        // pointer must be fetched again, as the old one belongs to the state before the reset.
        testenv::ResetEngine();
        boot = testenv::BootProcessCtrl();
        if (tc.registeredBefore) {
            boot->AddUpdate(&a, 2);
            testenv::Step(1);
        }
        // RemoveUpdate takes no priority: it finds the object by itself. The calls of one row all
        // fall in the same frame, and the step after them settles the outcome before Frame
        // measures it.
        for (bool add : tc.calls) add ? boot->AddUpdate(&a, 2) : boot->RemoveUpdate(&a);
        testenv::Step(1);
        EXPECT_EQ(Frame(), tc.registeredAfter ? Trace{"a"} : Trace{}) << "case " << (&tc - cases);
    }
}

TEST_F(ProcessCtrlTest, PrioritiesAreClampedAndWalkedInOrder) {
    // Priorities are held to the range 0 to 4: 7 becomes 4 and -3 becomes 0, so the walk is c at
    // 0, b at 2, a at 4, against the order of registration for a and c.
    boot->AddUpdate(&a, 7);
    boot->AddUpdate(&b, 2);
    boot->AddUpdate(&c, -3);
    boot->AddUpdate(&b, 2);  // twice at one priority ticks once
    testenv::Step(1);
    EXPECT_TRUE(boot->IsInTickList(&a, 4));
    EXPECT_TRUE(boot->IsInTickList(&c, 0));
    EXPECT_EQ(Frame(), (Trace{"c", "b", "a"}));
    // Null is ignored in both calls and must not disturb the lists, as the same trace afterwards
    // shows.
    boot->AddUpdate(nullptr, 2);
    boot->RemoveUpdate(nullptr);
    EXPECT_EQ(Frame(), (Trace{"c", "b", "a"}));
}

TEST_F(ProcessCtrlTest, AnObjectDestroyedWhileRegisteredIsForgotten) {
    auto doomed = std::make_unique<Ticker>("doomed", &trace);
    boot->AddUpdate(&a, 2);
    // Registered between a and b in one list, so its slot is still ahead when a destroys it, and b
    // shows that the walk gets past the gap.
    boot->AddUpdate(doomed.get(), 2);
    boot->AddUpdate(&b, 2);
    testenv::Step(1);
    a.action = [&] { doomed.reset(); };  // destroyed mid-walk, before its turn
    EXPECT_EQ(Frame(), (Trace{"a", "b"}));
    a.action = nullptr;
    // A second frame, because a pointer left in the list might only be reached on the next walk.
    EXPECT_EQ(Frame(), (Trace{"a", "b"}));
}

TEST_F(ProcessCtrlTest, AThrowingTickLogsOneErrorLinePerFrameAndKeepsTicking) {
    // The fake clock fixes the date and time that the log pattern expects. The milliseconds are
    // left open there.
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 3, 4, 5, 6, 7, 89));
    a.action = [] { throw std::runtime_error("boom"); };
    boot->AddUpdate(&a, 2);
    boot->AddUpdate(&b, 2);
    testenv::Step(1);

    // With mask 0 the error is caught silently, with mask 4 it is logged. In both runs b must
    // still tick after a has thrown, and a stays registered.
    for (uint32_t mask : {0u, 4u}) {
        PlayerDataMgr::Instance().SetShowLogType(mask);
        testenv::LogCapture log;
        std::vector<std::string> seen;
        for (int i = 0; i < 3; ++i) {
            auto t = Frame();
            EXPECT_EQ(t, (Trace{"a", "b"}));
        }
        if (mask == 0) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        ASSERT_EQ(log.lines().size(), 3u);
        // The pattern wants the log header, then the exception text on its own line, then
        // anything. [\s\S] is used for the rest because "." does not match a line break, and
        // regex_match has to cover the whole text.
        const std::regex line(R"(2026-03-04 \| 05:06:07\.\d{3} \| ktv_ \| Error \| ProcessCtrl\.Update failed\nboom\n[\s\S]*)");
        for (const auto& l : log.lines()) {
            EXPECT_EQ(l.level, eng::LogLevel::Error);
            EXPECT_TRUE(std::regex_match(l.text, line)) << l.text;
        }
    }
}

// A ticking singleton for the tests below.
class TickCounter : public UpdatableSingleton<TickCounter> {
public:
    void OnTick() override { ++ticks; }
    int ticks = 0;
};

TEST_F(ProcessCtrlTest, UpdatableSingletonTicksBetweenStartAndStopUnlessPaused) {
    TickCounter& t = TickCounter::Instance();
    t.StartUpdate();
    // A repeated start must not register twice, or the two steps below would count 4 ticks instead
    // of 2.
    t.StartUpdate();
    testenv::Step(1);
    EXPECT_EQ(t.ticks, 0);  // registered this frame
    testenv::Step(2);
    EXPECT_EQ(t.ticks, 2);
    EXPECT_TRUE(boot->IsInTickList(&t, 2));

    t.IsPaused = true;
    testenv::Step(2);
    EXPECT_EQ(t.ticks, 2);

    t.StopUpdate();  // clears the pause too
    EXPECT_FALSE(t.IsPaused);
    testenv::Step(1);
    t.StartUpdate();
    testenv::Step(2);
    // Of the two steps after the restart the first only takes in the registration, so one tick is
    // added to the 2 from before.
    EXPECT_EQ(t.ticks, 3);
}

TEST_F(ProcessCtrlTest, SingletonsAreFreshAfterAReset) {
    TickCounter::Instance().ticks = 5;
    TickCounter::Instance().StartUpdate();
    testenv::ResetEngine();
    // HasInstance is asked first, since Instance() creates the object and would make the check
    // meaningless.
    EXPECT_FALSE(TickCounter::HasInstance());
    EXPECT_EQ(TickCounter::Instance().ticks, 0);
    EXPECT_FALSE(TickCounter::Instance().IsRegistered());
}

TEST_F(ProcessCtrlTest, StartUpdateWithoutABootObjectStaysUnregistered) {
    testenv::ResetEngine();  // no boot object this time
    // The mask is set after the reset, because the reset also clears stored settings such as this
    // one.
    PlayerDataMgr::Instance().SetShowLogType(4);
    testenv::LogCapture log;
    TickCounter::Instance().StartUpdate();
    EXPECT_FALSE(TickCounter::Instance().IsRegistered());
    EXPECT_TRUE(log.Contains("UpdatableSingleton.StartUpdate failed, no boot object"));
}

}  // namespace
