/*
 * Checks ZEventSystem's registration, dispatch and removal by recording which handlers ran and in
 * what order. Listener objects write their names to a shared trace, and an optional action lets a
 * handler change the registrations or dispatch again while a walk is under way. The fixture points
 * the global trace at its own vector before a test starts and clears it before each outer
 * dispatch, so a nested dispatch adds to the same trace. Later tests cover refused registrations,
 * the event numbers and the reading of typed arguments.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/Math.h"
#include "tests/support/EnumTableCheck.h"
#include "tests/support/TestEnv.h"

namespace {

// Set by the fixture's SetUp; OnEvent uses it unchecked, so no Listener may be called before that.
std::vector<std::string>* g_trace;

struct Listener {
    explicit Listener(std::string n) : name(std::move(n)) {}
    // The name is recorded before the action runs, so a handler that throws still shows in the
    // trace.
    void OnEvent(const EventArgs&) {
        g_trace->push_back(name);
        if (action) action();
    }
    // Owner and handler target are the same object, which Regist demands; the owner is also the
    // key that Unregist looks for.
    void Listen(EventType type) { ZEventSystem::Regist(type, this, ZeventHandler::Of(this, &Listener::OnEvent)); }
    std::string name;
    std::function<void()> action;
};

class ZEventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        g_trace = &trace;
    }
    // Returns a copy, so a later dispatch that clears the trace does not alter a result already
    // taken.
    std::vector<std::string> Dispatch(EventType type = EventType::OnRefreshCoin) {
        trace.clear();
        ZEventSystem::Dispatch(type);
        return trace;
    }
    using Trace = std::vector<std::string>;
    Trace trace;
    Listener a{"a"}, b{"b"}, c{"c"};
};

TEST_F(ZEventSystemTest, HandlersRunInRegistrationOrderAndOneUnregistMarksAllOfAnOwner) {
    a.Listen(EventType::OnRefreshCoin);
    b.Listen(EventType::OnRefreshCoin);
    a.Listen(EventType::OnRefreshCoin);
    c.Listen(EventType::OnRefreshMain);
    // Registering the same owner twice is not merged: a runs at both of its places, around b.
    EXPECT_EQ(Dispatch(), (Trace{"a", "b", "a"}));
    ZEventSystem::Unregist(EventType::OnRefreshCoin, &a);
    EXPECT_EQ(Dispatch(), Trace{"b"});
    EXPECT_EQ(ZEventSystem::EntryCount(EventType::OnRefreshCoin), 1);
    ZEventSystem::Unregist(EventType::OnRefreshCoin);  // no owner: every handler of the type
    EXPECT_EQ(Dispatch(), Trace{});
    EXPECT_EQ(Dispatch(EventType::OnRefreshMain), Trace{"c"});
    EXPECT_EQ(Dispatch(EventType::OnDebugDrawLine), Trace{});  // nothing ever registered
}

TEST_F(ZEventSystemTest, ChangesDuringADispatch) {
    a.Listen(EventType::OnRefreshCoin);
    b.Listen(EventType::OnRefreshCoin);
    c.Listen(EventType::OnRefreshCoin);
    Listener late{"late"};
    // a drops c (not yet called) and adds a new handler, which runs in this same dispatch.
    a.action = [&] {
        ZEventSystem::Unregist(EventType::OnRefreshCoin, &c);
        late.Listen(EventType::OnRefreshCoin);
        a.action = nullptr;
    };
    b.action = [&] { ZEventSystem::Unregist(EventType::OnRefreshCoin, &b); };  // itself
    // a runs, drops c and appends late; b runs and drops itself; c is passed over; late is reached
    // at the end of the same walk.
    EXPECT_EQ(Dispatch(), (Trace{"a", "b", "late"}));
    EXPECT_EQ(Dispatch(), (Trace{"a", "late"}));
}

TEST_F(ZEventSystemTest, ANestedDispatchOfTheSameTypeCallsNoEntryTwiceInOneWalk) {
    a.Listen(EventType::OnRefreshCoin);
    b.Listen(EventType::OnRefreshCoin);
    c.Listen(EventType::OnRefreshCoin);
    a.action = [&] {
        a.action = nullptr;
        ZEventSystem::Unregist(EventType::OnRefreshCoin, &b);
        ZEventSystem::Dispatch(EventType::OnRefreshCoin);  // inner walk: a, c
    };
    // The outer walk calls a, whose inner walk calls a and c; back outside, b is already dropped
    // and c runs once more. Each walk therefore keeps its own record of what it has called.
    EXPECT_EQ(Dispatch(), (Trace{"a", "a", "c", "c"}));
    // b's entry is gone for good once the walks are over, leaving a and c.
    EXPECT_EQ(ZEventSystem::EntryCount(EventType::OnRefreshCoin), 2);
    EXPECT_EQ(Dispatch(), (Trace{"a", "c"}));
}

TEST_F(ZEventSystemTest, AThrowingHandlerIsLoggedAndSkipped) {
    // Mask 4 prints errors only, which makes the exact line count below meaningful.
    PlayerDataMgr::Instance().SetShowLogType(4);
    a.Listen(EventType::OnScoreChange);
    b.Listen(EventType::OnScoreChange);
    a.action = [] { throw std::runtime_error("bad score"); };
    testenv::LogCapture log;
    EXPECT_EQ(Dispatch(EventType::OnScoreChange), (Trace{"a", "b"}));
    ASSERT_EQ(log.lines().size(), 1u);
    // The logged text carries the event's name and then the exception's what() on a line of its
    // own.
    EXPECT_NE(log.lines()[0].text.find("| ktv_ | Error | ZEventSystem.Dispatch failed, eventType OnScoreChange\nbad score\n"),
              std::string::npos);
}

TEST_F(ZEventSystemTest, RegistrationIsRefusedWithoutAHandlerOrForAnotherOwner) {
    PlayerDataMgr::Instance().SetShowLogType(4);
    testenv::LogCapture log;
    ZEventSystem::Regist(EventType::OnPaySuccess, &a, ZeventHandler{});
    // The owner is a but the handler belongs to b. Accepting it would tie the entry's removal to
    // the wrong object.
    ZEventSystem::Regist(EventType::OnPaySuccess, &a, ZeventHandler::Of(&b, &Listener::OnEvent));
    ZEventSystem::Regist(EventType::OnPaySuccess, static_cast<Listener*>(nullptr), ZeventHandler::Of(&a, &Listener::OnEvent));
    EXPECT_EQ(ZEventSystem::EntryCount(EventType::OnPaySuccess), 0);
    ASSERT_EQ(log.lines().size(), 2u);  // a null owner is ignored silently
    EXPECT_TRUE(log.Contains("ZEventSystem.Regist failed, eventType:OnPaySuccess obj:(anonymous namespace)::Listener, no event handler"));
    EXPECT_TRUE(log.Contains("eventType:OnPaySuccess obj:(anonymous namespace)::Listener, obj and event handler not compatiable"));
}

TEST_F(ZEventSystemTest, EventTypesHaveTheirFixedValues) {
    // The numbers must run from 0 to 49 without gaps, so an event inserted in the middle would
    // shift the later ones and fail here.
    testenv::ExpectEnumTable(EventTypeNames(), testenv::DenseValues(0, 49));
    EXPECT_EQ(static_cast<int>(EventType::OnPaySuccess), 22);
    EXPECT_EQ(static_cast<int>(EventType::OnMatchCheckBanner), 49);
}

enum class Kind : int { First = 1, Second = 2 };
// Needs no content: the test only compares its address, to show that a pointer passes through
// unchanged.
struct Cell {};

TEST_F(ZEventSystemTest, ArgumentsOfMixedTypesReachTheHandler) {
    Cell cell;
    EventArgs got;
    // Copies the arguments out, so they can be read after Dispatch has returned.
    ZEventSystem::Regist(EventType::OnChangeCollectCount, &a,
                         ZeventHandler(&a, [&got](const EventArgs& args) { got = args; }));
    // Some arguments are read back as a related type: the double 2.5 as float and the literal as
    // std::string. An enum is stricter: Kind::Second does not read as int.
    ZEventSystem::Dispatch(EventType::OnChangeCollectCount, &cell, Kind::Second, 3, 2.5, true, "text",
                           eng::Vec2{1, 2});
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(EventArg<Cell*>(got, 0), &cell);
    EXPECT_EQ(EventArg<Kind>(got, 1), Kind::Second);
    EXPECT_EQ(EventArg<int>(got, 2), 3);
    EXPECT_FLOAT_EQ(EventArg<float>(got, 3), 2.5f);
    EXPECT_TRUE(EventArg<bool>(got, 4));
    EXPECT_EQ(EventArg<std::string>(got, 5), "text");
    EXPECT_FLOAT_EQ(EventArg<eng::Vec2>(got, 6).y, 2.0f);
    // Missing or mistyped arguments read as the default.
    EXPECT_EQ(EventArg<int>(got, 1, -1), -1);
    // Index 9 lies past the seven arguments, so the given default comes back.
    EXPECT_EQ(EventArg<Kind>(got, 9, Kind::First), Kind::First);
    ZEventSystem::Dispatch(EventType::OnChangeCollectCount, static_cast<Cell*>(nullptr));
    // A null pointer that was passed counts as present, so the default &cell is not used.
    EXPECT_EQ(EventArg<Cell*>(got, 0, &cell), nullptr);
}

}  // namespace
