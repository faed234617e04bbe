#include <gtest/gtest.h>

#include <functional>

#include "board/BoardLock.h"
#include "core/ProcessCtrl.h"
#include "core/RoutineTask.h"
#include "engine/core/Routine.h"
#include "tests/board/BoardTestKit.h"

using boardtest::BoardTest;
using boardtest::EmptyLevel;
using boardtest::Probe;
using Trace = std::vector<std::string>;

class CellEventsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        grid = Build(EmptyLevel(5, 3, true));
        cell = grid->GetCell(2, 1);
    }
    // A main item in `cell` carrying the given sub items (slot = layer).
    Probe* Stack(std::vector<Probe*> subs) {
        Probe* main = MakeProbe("main");
        main->SetCell(cell);
        for (Probe* s : subs) EXPECT_TRUE(main->AddSubItem(s));
        return main;
    }
    BubbleGrid* grid = nullptr;
    BubbleCell* cell = nullptr;
};

TEST_F(CellEventsTest, EventsGoFromTheTopLayerDownToTheMainItem) {
    struct Case {
        const char* name;
        bool ropePasses, ropeAbsorbs, webPasses, webAbsorbs;
        Trace offered;  // the layered events (shot, neighbour, near match, hit)
        Trace blasted;
    } cases[] = {
        {"all pass", true, false, true, false, {"web", "rope", "main"}, {"web", "rope", "main"}},
        // A sub item that does not pass events shields what lies below, after seeing the event;
        // a blast goes through it.
        {"web shields", true, false, false, false, {"web"}, {"web", "rope", "main"}},
        {"rope shields", false, false, true, false, {"web", "rope"}, {"web", "rope", "main"}},
        // A sub item that absorbs the event stops it, blasts included.
        {"web absorbs", true, false, true, true, {"web"}, {"web"}},
        {"rope absorbs", true, true, false, false, {"web"}, {"web", "rope"}},
    };
    using Send = std::function<void(BubbleCell*)>;
    const std::pair<const char*, Send> events[] = {
        {"attached", [](BubbleCell* c) { c->OnTouchedByShot(nullptr); }},
        {"eliminated", [](BubbleCell* c) { c->OnNeighbourEliminated(); }},
        {"near", [](BubbleCell* c) { c->OnNearMatch(BubbleColor::Red); }},
        {"hit", [](BubbleCell* c) { c->HitAfter(0, BubbleColor::Red); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* rope = MakeProbe("rope", 1);
        rope->passes = c.ropePasses;
        rope->absorbs = c.ropeAbsorbs;
        Probe* web = MakeProbe("web", 4);
        web->passes = c.webPasses;
        web->absorbs = c.webAbsorbs;
        Probe* main = Stack({rope, web});
        for (const auto& [what, send] : events) {
            trace.clear();
            send(cell);
            Trace expected;
            for (const auto& who : c.offered) expected.push_back(who + ":" + what);
            EXPECT_EQ(trace, expected) << what;
        }
        trace.clear();
        cell->Blast();
        Trace expected;
        for (const auto& who : c.blasted) expected.push_back(who + ":blast");
        EXPECT_EQ(trace, expected);
        main->RemoveSubItem(rope);
        main->RemoveSubItem(web);
        main->SetCell(nullptr);
    }
    // An empty cell ignores every event.
    trace.clear();
    cell->OnTouchedByShot(nullptr);
    cell->Blast();
    cell->OnNearMatch(BubbleColor::Blue);
    EXPECT_TRUE(trace.empty());
}

TEST_F(CellEventsTest, DelayedHitWaitsAndLaterHitsOnTheBusyCellAreIgnored) {
    Stack({});
    cell->HitAfter(0.5f, BubbleColor::Red);
    EXPECT_TRUE(cell->IsBusy);
    cell->HitAfter(0.1f, BubbleColor::Red);  // ignored: the cell waits already
    testenv::Step(12);                       // 0.2 s
    EXPECT_TRUE(trace.empty());
    testenv::Step(19);  // 0.517 s
    EXPECT_EQ(trace, Trace{"main:hit"});
    EXPECT_FALSE(cell->IsBusy);
    testenv::Step(30);
    EXPECT_EQ(trace, Trace{"main:hit"});

    // An empty cell is busy for the delay all the same.
    BubbleCell* empty = grid->GetCell(0, 0);
    empty->HitAfter(0.25f, BubbleColor::Blue);
    EXPECT_TRUE(empty->IsBusy);
    testenv::Step(16);
    EXPECT_FALSE(empty->IsBusy);
}

TEST_F(CellEventsTest, HitOfAClearedOrStoppedMatchTouchesNothing) {
    Stack({});
    cell->HitAfter(0.3f, BubbleColor::Red);
    ProcessCtrl::Instance->StopAllRoutines();
    testenv::Step(1);
    EXPECT_FALSE(cell->IsBusy);  // a stopped wait frees its cell
    EXPECT_TRUE(trace.empty());

    cell->HitAfter(0.3f, BubbleColor::Red);
    TearDown();  // the probe leaves before the board goes
    probes.clear();
    MatchLogic::Instance().ClearMatch(false);
    testenv::Step(30);
    EXPECT_TRUE(trace.empty());
}

TEST_F(CellEventsTest, CountersNeverGoBelowZero) {
    BubbleGrid* g = grid;
    struct Counter {
        const char* name;
        std::function<void()> raise, lower;
        std::function<int()> get;
    } counters[] = {
        {"lock", [g] { g->Lock(); }, [g] { g->Unlock(); }, [g] { return g->GetLockCount(); }},
        {"fall", [g] { g->BeginFall(); }, [g] { g->EndFall(); }, [g] { return g->GetFallCount(); }},
        {"fly", [g] { g->BeginCollectFly(); }, [g] { g->EndCollectFly(); }, [g] { return g->GetCollectFlyCount(); }},
    };
    for (const Counter& c : counters) {
        c.lower();
        EXPECT_EQ(c.get(), 0) << c.name;
        c.raise();
        c.raise();
        EXPECT_EQ(c.get(), 2) << c.name;
        c.lower();
        c.lower();
        c.lower();
        EXPECT_EQ(c.get(), 0) << c.name;
        c.raise();
        EXPECT_EQ(c.get(), 1) << c.name;
    }
}

// ---- The board lock held by routines ----

namespace {
eng::Routine LockedEffect(BubbleGrid* grid, float seconds, bool* finished) {
    BoardLock lock(grid);
    co_await eng::WaitSeconds(seconds);
    if (!lock.Grid()) co_return;  // the match was cleared meanwhile
    *finished = true;
    lock.Release();
}

eng::Routine ThrowingEffect(BubbleGrid* grid) {
    BoardLock lock(grid);
    co_await eng::NextFrame();
    throw std::runtime_error("effect failed");
}
}  // namespace

class BoardLockTest : public BoardTest {};

TEST_F(BoardLockTest, RoutineReleasesItsLockOnEveryPath) {
    BubbleGrid* grid = Build(EmptyLevel(5, 3, true));
    bool finished = false;

    // Ends normally.
    RoutineTask::Get()->Run(LockedEffect(grid, 0.1f, &finished));
    EXPECT_EQ(grid->GetLockCount(), 1);
    testenv::Step(10);
    EXPECT_TRUE(finished);
    EXPECT_EQ(grid->GetLockCount(), 0);

    // Stopped half-way (a scene switch stops every routine).
    RoutineTask* task = RoutineTask::Get();
    task->Run(LockedEffect(grid, 1.0f, &finished));
    RoutineTask::Get()->Run(LockedEffect(grid, 1.0f, &finished));
    EXPECT_EQ(grid->GetLockCount(), 2);
    task->Stop();
    testenv::Step(1);
    EXPECT_EQ(grid->GetLockCount(), 1);
    ProcessCtrl::Instance->StopAllRoutines();
    testenv::Step(1);
    EXPECT_EQ(grid->GetLockCount(), 0);

    // Ended by an exception.
    {
        testenv::LogCapture quiet;
        RoutineTask::Get()->Run(ThrowingEffect(grid));
        testenv::Step(2);
    }
    EXPECT_EQ(grid->GetLockCount(), 0);

    // A lock taken by hand and released twice counts once.
    BoardLock byHand(grid);
    EXPECT_EQ(grid->GetLockCount(), 1);
    byHand.Release();
    byHand.Release();
    EXPECT_EQ(grid->GetLockCount(), 0);
}

TEST_F(BoardLockTest, ClearedMatchEndsItsRoutinesWithoutTouchingTheNextBoard) {
    BubbleGrid* first = Build(EmptyLevel(5, 3, true));
    BoardToken firstToken(first);
    bool finished = false;
    RoutineTask::Get()->Run(LockedEffect(first, 0.2f, &finished));
    EXPECT_EQ(first->GetLockCount(), 1);

    // Restart: the board is cleared and a new one built while the effect still waits.
    MatchLogic::Instance().ClearMatch(false);
    EXPECT_EQ(firstToken.Get(), nullptr);
    BubbleGrid* second = Build(EmptyLevel(5, 3, true));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(BoardToken(second).Generation(), firstToken.Generation());
    second->Lock();
    testenv::Step(20);
    EXPECT_FALSE(finished);                  // the routine saw the cleared board and ended
    EXPECT_EQ(second->GetLockCount(), 1);    // and did not unlock the new one
    EXPECT_EQ(BoardToken(second).Get(), second);
}
