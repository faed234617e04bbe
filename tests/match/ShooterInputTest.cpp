/*
 * Drives the shooter with injected touches and checks when a touch aims, fires, swaps the queue or
 * does nothing. A press, move or release takes effect in the frame stepped after it, so the tests
 * alternate one touch with a step and then read the results. These are the recorded aim events,
 * the visible guide lines, the swap sounds and the match's shot counter. The fixture's start-up
 * leaves the queue settled, and a swap makes it busy again, so a test must wait before its next
 * touch.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/EventType.h"
#include "core/ZEventSystem.h"
#include "engine/audio/Audio.h"
#include "match/AimGuide.h"
#include "tests/match/ShooterTestKit.h"

using namespace shootertest;

namespace {

// Touches through the input device, frame by frame, on a board of three rows of bubbles.
class ShooterInputTest : public ShooterTest {
protected:
    void SetUp() override {
        ShooterTest::SetUp();
        Play(boardtest::MakeLevel(11, true, {"RRRRRRRRRRR", "YYYYYYYYYY", "BBBBBBBBBBB", "", "", "", "", "", "", "", ""}));
        // Stores the first argument of every aim event: true for a frame that aims, false when the
        // aim ends or the touch is in the swap zone.
        ZEventSystem::Regist(EventType::OnShooterAim, this,
                             ZeventHandler(this, [this](const EventArgs& args) { aims.push_back(EventArg<bool>(args, 0)); }));
        WaitQueue();  // the shooter reads input once the first fill has settled
    }

    ShootManager& Shooter() { return ShootManager::Instance(); }
    // Counts only lines of the current launch colour whose node is active; null entries in the
    // list are skipped.
    int ShownLines() const {
        const auto& lines = ShootManager::Instance().AimLines(ShootManager::Instance().GetCurrentColor());
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [](const eng::Ref<AimLine>& l) { return l && l->node()->activeSelf(); }));
    }
    // Swaps are counted by their sound. The count runs over the whole test, so a second swap reads
    // 2, not 1.
    int Swaps() const {
        auto heard = eng::Audio::nullBackend()->Heard();
        return static_cast<int>(std::count(heard.begin(), heard.end(), "KTV_SOUND_SHOOTER_SWITCH"));
    }
    // Points of the field: up to the left with a bounce, straight up, and the shooter itself.
    eng::Vec2 Field() const { return Launch() + eng::Vec2{-2.5f, 3}; }
    eng::Vec2 Up() const { return Launch() + eng::Vec2{0.3f, 4}; }
    eng::Vec2 AtShooter() const { return shooter->position().xy() + eng::Vec2{0.5f, 0.3f}; }
    eng::Vec2 AboveTopRow() const { return {0, 0.5f}; }

    // In order of arrival. Tests compare the whole list, so an extra event fails them as much as a
    // missing one.
    std::vector<bool> aims;
};

TEST_F(ShooterInputTest, PressDragAndReleaseFireTheLastFramesTrace) {
    Press(Field());
    testenv::Step(1);
    EXPECT_EQ(aims, std::vector<bool>{true});
    EXPECT_GT(ShownLines(), 0);
    Move(Up());
    testenv::Step(1);
    const eng::Vec2 aimed = Shooter().GetShotTarget().AimPoint;
    EXPECT_NEAR(aimed.x, Up().x, 0.02f);
    EXPECT_NEAR(aimed.y, Up().y, 0.02f);
    // Kept from before the release, which happens at a different point: a trace made anew from
    // there could end in another cell.
    const BubbleCell* target = Shooter().GetShotTarget().TargetCell;
    ASSERT_NE(target, nullptr);

    // The release point only chooses between firing, swapping and nothing.
    Release(Field());
    testenv::Step(1);
    EXPECT_EQ(MatchLogic::Instance().Counters.ShotsTaken, 1);
    EXPECT_EQ(Shooter().GetShotTarget().TargetCell, target);
    // One true for the press frame, one for the drag frame, then false as the release ends the
    // aim.
    EXPECT_EQ(aims, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(ShownLines(), 0);
}

TEST_F(ShooterInputTest, TheSwapZoneHidesTheGuideAndSwapsOnRelease) {
    Press(AtShooter());
    testenv::Step(1);
    EXPECT_EQ(aims, std::vector<bool>{false});
    Release(AtShooter());
    testenv::Step(1);
    EXPECT_EQ(Swaps(), 1);
    // The queue turns: no input until it has.
    EXPECT_TRUE(Shooter().IsQueueBusy());
    WaitQueue();

    // Dragging from the field into the swap zone swaps instead of firing.
    Press(Field());
    testenv::Step(1);
    EXPECT_GT(ShownLines(), 0);
    Move(AtShooter());
    testenv::Step(1);
    EXPECT_EQ(ShownLines(), 0);
    Release(AtShooter());
    testenv::Step(1);
    EXPECT_EQ(Swaps(), 2);
    EXPECT_EQ(MatchLogic::Instance().Counters.ShotsTaken, 0);
}

TEST_F(ShooterInputTest, TheTopDeadZoneKeepsTheGuideAndReleasingThereFiresNothing) {
    Press(Field());
    testenv::Step(1);
    const int shown = ShownLines();
    ASSERT_GT(shown, 0);
    Move(AboveTopRow());
    // Three frames, so the guide must hold while the touch rests there, not just in the frame it
    // arrives.
    testenv::Step(3);
    EXPECT_EQ(ShownLines(), shown);
    EXPECT_NEAR(Shooter().GetShotTarget().AimPoint.x, Field().x, 0.02f);
    Release(AboveTopRow());
    testenv::Step(1);
    EXPECT_EQ(ShownLines(), 0);
    EXPECT_EQ(MatchLogic::Instance().Counters.ShotsTaken, 0);
}

TEST_F(ShooterInputTest, AReleaseOffTheScreenLeavesEverythingAsItIs) {
    Press(Field());
    testenv::Step(1);
    const int shown = ShownLines();
    // Injected directly in input coordinates, where a negative x lies left of the screen.
    eng::Input::InjectRelease({-40, 600});
    testenv::Step(1);
    EXPECT_EQ(ShownLines(), shown);
    EXPECT_EQ(MatchLogic::Instance().Counters.ShotsTaken, 0);
    EXPECT_EQ(Swaps(), 0);
}

TEST_F(ShooterInputTest, AnAimTooLowHidesTheGuideAndFiresNothing) {
    Press(Field());
    testenv::Step(1);
    // 3 across and 0.3 up is a slope of 0.1, about 6 degrees above the horizontal.
    Move(Launch() + eng::Vec2{-3, 0.3f});
    testenv::Step(1);
    EXPECT_EQ(ShownLines(), 0);
    EXPECT_TRUE(Shooter().GetShotTarget().DisplayPath.empty());
    Release(Launch() + eng::Vec2{-3, 0.3f});
    testenv::Step(1);
    EXPECT_EQ(MatchLogic::Instance().Counters.ShotsTaken, 0);
}

// Outside Play (a shot flying, the start sequence) and while a screen pauses the shooter, touches
// do nothing at all.
TEST_F(ShooterInputTest, NoInputOutsidePlayOrWhilePaused) {
    for (int round = 0; round < 2; ++round) {
        if (round == 0) MatchLogic::Instance().SetState(MatchState::Run);
        else Shooter().IsPaused = true;
        Press(Field());
        testenv::Step(1);
        Release(Field());
        testenv::Step(1);
        // Not even a false is recorded, unlike a press in the swap zone.
        EXPECT_TRUE(aims.empty()) << round;
        EXPECT_EQ(MatchLogic::Instance().Counters.ShotsTaken, 0) << round;
        // Both conditions are reset after each round, so in the second one the state is Play and
        // only the pause can block the touch.
        MatchLogic::Instance().SetState(MatchState::Play);
        Shooter().IsPaused = false;
    }
}

TEST_F(ShooterInputTest, MissingCameraAndShooterAreReported) {
    testenv::LogCapture log;
    MatchLogic::Instance().SetShooter(nullptr);
    EXPECT_FALSE(Shooter()._checkSwitch({0, -10}));
    EXPECT_TRUE(log.Contains("ShootManager._checkSwitch failed, shooter is null"));
    EXPECT_FALSE(Shooter()._checkAnimTarget({0, 0}));

    // Converted while the camera still exists, so the press below can be injected without it.
    const eng::Vec2 field = Design(Field());
    eng::Node::Destroy(SceneRoots::Instance().GetCameraTransform());
    testenv::Step(1);
    eng::Input::InjectPress(field);
    testenv::Step(1);
    EXPECT_TRUE(log.Contains("ShootManager._checkInput failed, camera is null"));
}

}  // namespace
