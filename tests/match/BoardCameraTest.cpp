#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/ZEventSystem.h"
#include "core/RoutineTask.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/match/ShooterTestKit.h"

using namespace shootertest;

namespace {

constexpr float kRowHeight = kCell * BubbleGrid::kRowFactor;  // 0.6798

// Rows 0..last full of red bubbles, then empty rows up to `rows`.
LevelData FilledTo(int last, int rows, bool parity = true) {
    std::vector<std::string> lines(rows);
    for (int r = 0; r <= last; ++r) lines[r] = std::string(11, 'R');
    return boardtest::MakeLevel(11, parity, lines);
}

class BoardCameraTest : public ShooterTest {
protected:
    BoardCamera& Cam() { return BoardCamera::Instance(); }
    eng::Node* CameraNode() { return SceneRoots::Instance().GetCameraTransform(); }
    float CameraY() { return CameraNode()->localPosition().y; }
    float ShooterY() { return shooter->localPosition().y; }
    void Again(const LevelData& level, bool layout = true) {
        MatchLogic::Instance().ClearMatch(false);
        Play(level, layout);
    }
};

TEST_F(BoardCameraTest, BuildingBlocks) {
    EXPECT_NEAR(BoardCamera::_shooterDistance(11), 4.317f, 1e-5f);
    EXPECT_NEAR(BoardCamera::_shooterDistance(12), 4.7095f, 1e-4f);
    EXPECT_NEAR(ScreenAdapter::TallMarginOf(2.0f), 0.075f, 1e-6f);
    EXPECT_NEAR(ScreenAdapter::TallMarginOf(2.0f) * 0.5f, 0.0375f, 1e-6f);
    EXPECT_EQ(ScreenAdapter::TallMarginOf(1.85f), 0);
    EXPECT_EQ(ScreenAdapter::TallMargin(), 0);  // the portrait design area is 16:9
    struct Rows {
        float h;
        int rows;
    };
    for (Rows c : {Rows{0.1f, 0}, Rows{0.3f, 1}, Rows{0.785f, 1}, Rows{1.0f, 2}, Rows{2.5f, 4}})
        EXPECT_EQ(BoardCamera::RowsForHeight(c.h), c.rows) << c.h;
    EXPECT_NEAR(BoardCamera::RowsHeight(11), 7.5833f, 1e-3f);
}

// The camera shows the board's full width, or as many rows as it has columns with the shooter
// and the bottom bar when that is taller.
TEST_F(BoardCameraTest, TheCameraFitsTheBoardsWidthOrItsContent) {
    Play(FilledTo(2, 6));
    const float widthFit = 11 * kCell * (1280.0f / 720.0f) * 0.5f;
    EXPECT_NEAR(Cam().CameraSize, widthFit, 1e-3f);
    EXPECT_NEAR(SceneRoots::Instance().GetCamera()->orthographicSize, widthFit, 1e-3f);

    MatchLogic::Instance().ClearMatch(false);
    Play(boardtest::MakeLevel(5, true, {"RRRRR", "", "", ""}));
    const float content = 4.317f + BoardCamera::RowsHeight(5) + 1.1f;
    EXPECT_NEAR(Cam().CameraSize, content / (1 - 133.0f / 1280.0f) * 0.5f, 1e-3f);
}

// While the lowest row lies within the first visible rows - 3 the shooter keeps its height; each
// row further down moves it down one row height.
TEST_F(BoardCameraTest, TheShooterFollowsTheBottomRowBelowTheFirstRows) {
    Play(FilledTo(0, 16));
    ASSERT_EQ(Cam().VisibleRows(), 11);
    const float top = ShooterY();
    EXPECT_NEAR(CameraY() - top, Cam().ShooterOffset(), 1e-4f);
    struct Case {
        int bottomRow;
        float drop;
    };
    for (Case c : {Case{3, 0}, Case{8, 0}, Case{9, kRowHeight}, Case{10, 2 * kRowHeight}}) {
        SCOPED_TRACE(c.bottomRow);
        Again(FilledTo(c.bottomRow, 16));
        EXPECT_EQ(Cam().BottomRow, c.bottomRow);
        EXPECT_NEAR(ShooterY(), top - c.drop, 1e-3f);
        EXPECT_NEAR(CameraY() - ShooterY(), Cam().ShooterOffset(), 1e-4f);
    }
}

// The first layout scrolls from camera y 0 (at least 0.5 s, 12 units a second in the intro) and
// drops nothing; a camera already within 0.1 of its target does not scroll.
TEST_F(BoardCameraTest, TheFirstLayoutScrollsDownFromTheTop) {
    Play(FilledTo(3, 12), false);
    ASSERT_EQ(CameraY(), 0);
    const eng::Vec3 anchor = Cam()._layoutScroll(true, false);
    EXPECT_TRUE(Cam().IsScrolling);
    const float target = anchor.y + Cam().ShooterOffset();
    EXPECT_LT(target, -0.1f);
    EXPECT_FLOAT_EQ(Cam().ScrollTween().Duration(false), std::max(-target / 12.0f, 0.5f));
    // Layouts refuse to run during a scroll.
    EXPECT_EQ(Cam()._layoutScroll(false, true), eng::Vec3{});
    testenv::Step(40);
    EXPECT_FALSE(Cam().IsScrolling);
    EXPECT_NEAR(CameraY(), target, 1e-4f);
    EXPECT_NEAR(ShooterY(), anchor.y, 1e-4f);

    Cam()._layoutScroll(false, false);
    EXPECT_FALSE(Cam().IsScrolling);
}

TEST_F(BoardCameraTest, ScrollsTakeTheirDistanceOverTheirSpeedAndAtLeastHalfASecond) {
    Play(FilledTo(3, 12), false);
    struct Case {
        bool intro;
        float distance, seconds;
    };
    for (Case c : {Case{true, 6, 0.5f}, Case{false, 6, 0.6f}, Case{false, 2, 0.5f}}) {
        CameraNode()->setLocalPosition({0, 0, 0});
        RoutineTask::Get()->Run(Cam()._scrollRoutine(eng::Ref<eng::Node>(CameraNode()), -c.distance,
                                                     eng::Ref<eng::Node>(shooter), -c.distance - 4, c.intro, 3, 0));
        EXPECT_FLOAT_EQ(Cam().ScrollTween().Duration(false), c.seconds);
        testenv::Step(static_cast<int>(c.seconds * 60) + 2);
        EXPECT_FALSE(Cam().IsScrolling);
        EXPECT_NEAR(CameraY(), -c.distance, 1e-4f);
        EXPECT_NEAR(ShooterY(), -c.distance - 4, 1e-4f);
    }
}

// The rows a scroll crosses fall one by one, from the old bottom row up; without rows crossed
// nothing falls.
TEST_F(BoardCameraTest, AScrollDropsTheRowsItCrosses) {
    Play(FilledTo(5, 12), false);
    for (int crossed : {0, 2}) {
        RoutineTask::Get()->Run(Cam()._scrollRoutine(eng::Ref<eng::Node>(CameraNode()), CameraY() - 2,
                                                     eng::Ref<eng::Node>(shooter), ShooterY() - 2, false, 5, crossed));
        testenv::Step(40);
        EXPECT_FALSE(Cam().IsScrolling);
    }
    EXPECT_EQ(Cell(3, 5)->GetItem(), nullptr);
    EXPECT_EQ(Cell(3, 4)->GetItem(), nullptr);
    EXPECT_NE(Cell(3, 3)->GetItem(), nullptr);
}

// During the start sequence a finger on the screen speeds the intro scroll up, at most twice.
TEST_F(BoardCameraTest, TouchingDuringTheIntroDoublesTheScrollSpeedAtMost) {
    Play(FilledTo(3, 12), false);
    MatchLogic::Instance().SetState(MatchState::Start);
    testenv::Step(1);
    CameraNode()->setLocalPosition({0, 30, 0});  // far enough for a long scroll
    Cam()._layoutScroll(true, false);
    eng::Input::InjectPress({360, 640});
    testenv::Step(3);
    EXPECT_GT(Cam().ScrollTween().timeScale(), 1.0f);
    testenv::Step(30);
    EXPECT_FLOAT_EQ(Cam().ScrollTween().timeScale(), 2.0f);
    eng::Input::InjectRelease({360, 640});
    testenv::Step(20);
    EXPECT_FLOAT_EQ(Cam().ScrollTween().timeScale(), 1.0f);
}

TEST_F(BoardCameraTest, AfterATurnTheAnchorFollowsTheMode) {
    // Scroll: the layout's shooter target; zero while the camera follows eliminations.
    Play(FilledTo(3, 12));
    Cam().UpdateShooterAnchor();
    EXPECT_NEAR(Cam().ShooterAnchor.y, ShooterY(), 1e-4f);
    Cam().CameraFollowEnabled = true;
    Cam().TrackHighestBubble(-2);
    Cam().TrackHighestBubble(-3);
    EXPECT_EQ(Cam().FollowMark(), -2);
    Cam().UpdateShooterAnchor();
    EXPECT_EQ(Cam().ShooterAnchor, eng::Vec3{});

    // Rotate: nothing scrolls, the anchor is where the shooter stands.
    LevelData rotating = FilledTo(3, 12);
    rotating.Grid->Cells[5].I = {ItemType::Antenna};
    MatchLogic::Instance().ClearMatch(false);
    Play(rotating, false);
    ASSERT_EQ(MatchLogic::Instance().Mode(), LevelMode::Rotate);
    Cam()._layoutRotate();
    const float camera = CameraY(), standing = ShooterY();
    EXPECT_NEAR(camera, -Cam().CameraSize, 1e-4f);  // the board's top edge at the top
    Cam().UpdateShooterAnchor();
    EXPECT_FALSE(Cam().IsScrolling);
    EXPECT_EQ(CameraY(), camera);
    EXPECT_EQ(Cam().ShooterAnchor.y, standing);
}

// Drill: the drill panel (310 UI units) and the character's band (550) above the first row; the
// HUD is told the panel's offset, 550 - 310 UI units, so the panel ends where the board begins.
TEST_F(BoardCameraTest, TheDrillLayoutKeepsTheCharactersBandAboveTheBoard) {
    LevelData drill = FilledTo(3, 12);
    drill.Move = -90;
    std::vector<float> offsets;
    ZEventSystem::Regist(EventType::OnUIDrillOffset, this,
                         ZeventHandler(this, [&](const EventArgs& a) { offsets.push_back(EventArg<float>(a, 0)); }));
    Play(drill, false);
    ASSERT_EQ(MatchLogic::Instance().Mode(), LevelMode::Drill);
    const eng::Vec3 anchor = Cam()._layoutDrill(true, true);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_NEAR(offsets[0], 240, 0.01f);
    const float v = 2 * Cam().CameraSize;
    EXPECT_EQ(Cam().FirstVisibleRow, 0);
    EXPECT_NEAR(CameraY(), 0.1f + v * 550 / 1280 - Cam().CameraSize, 1e-4f);
    EXPECT_NEAR(anchor.y, CameraY() - (Cam().CameraSize - 1), 1e-4f);
    EXPECT_EQ(ShooterY(), anchor.y);
}

TEST_F(BoardCameraTest, RelayoutPlacesAtOnceWithoutTheBannerButNotDuringTheStart) {
    Play(FilledTo(3, 12));
    const float camera = CameraY();
    Cam().BannerShown = true;
    MatchLogic::Instance().SetState(MatchState::Start);
    CameraNode()->setLocalPosition({0, 5, 0});
    Cam().RelayoutBoard();
    EXPECT_EQ(CameraY(), 5);
    MatchLogic::Instance().SetState(MatchState::Play);
    Cam().RelayoutBoard();
    EXPECT_FALSE(Cam().BannerShown);
    EXPECT_FALSE(Cam().IsScrolling);
    EXPECT_NEAR(CameraY(), camera, 1e-4f);
}

// Ghost levels: the line climbs row by row (0.1 s a row) behind the alien, with camera and
// shooter, to row 7 once the alien is in the top six rows; it never moves down.
TEST_F(BoardCameraTest, TheGhostLineClimbsBehindTheAlien) {
    LevelData ghost = FilledTo(11, 13);
    ghost.CollectType = CollectType::Alien;
    Play(ghost);
    ASSERT_EQ(MatchLogic::Instance().Mode(), LevelMode::Ghost);
    ASSERT_EQ(Cam().GhostRow, 12);
    ASSERT_NE(Cam().GhostBottomLine(), nullptr);
    const float offset = Cam().GhostCameraOffset();

    RoutineTask::Get()->Run(Cam()._followRoutine(3));
    testenv::Step(14);  // 0.22 s: two steps done
    EXPECT_EQ(Cam().GhostRow, 10);
    testenv::Step(20);
    EXPECT_EQ(Cam().GhostRow, 7);
    EXPECT_NEAR(CameraY(), Cell(0, 7)->GetPosition().y + offset, 1e-4f);
    EXPECT_NEAR(CameraY() - ShooterY(), Cam().ShooterOffset(), 1e-4f);
    EXPECT_NEAR(Cam().GhostBottomLine()->localPosition().y, Cam()._ghostLineY(7), 1e-4f);
    // What the line passed falls; the row on the line stays.
    for (int r = 8; r <= 11; ++r) EXPECT_EQ(Cell(5, r)->GetItem(), nullptr) << r;
    EXPECT_NE(Cell(5, 7)->GetItem(), nullptr);
    EXPECT_GT(MatchLogic::Instance().Grid()->GetFallCount(), 0);

    const float camera = CameraY();
    RoutineTask::Get()->Run(Cam()._followRoutine(3));
    testenv::Step(10);
    EXPECT_EQ(Cam().GhostRow, 7);
    EXPECT_EQ(CameraY(), camera);
}

TEST_F(BoardCameraTest, BelowRowFiveTheGhostLineStopsUnderTheLowestItem) {
    LevelData ghost = FilledTo(9, 12);
    ghost.CollectType = CollectType::Alien;
    Play(ghost);
    Cam().GhostRow = 12;
    RoutineTask::Get()->Run(Cam()._followRoutine(11));
    testenv::Step(8);
    EXPECT_EQ(Cam().GhostRow, 11);
    testenv::Step(20);
    EXPECT_EQ(Cam().GhostRow, 10);
}

// A blast shakes the camera for a quarter second; then it stands straight again.
TEST_F(BoardCameraTest, AShakeTurnsTheCameraForAQuarterSecond) {
    Play(FilledTo(3, 12));
    testenv::Step(1);
    Cam().ShakeCamera();
    bool turned = false;
    for (int i = 0; i < 12; ++i) {
        testenv::Step(1);
        turned = turned || CameraNode()->localRotationZ() != 0;
    }
    EXPECT_TRUE(turned);
    testenv::Step(6);
    EXPECT_EQ(CameraNode()->localRotationZ(), 0);
    EXPECT_FALSE(eng::Tweens::IsTweening(CameraNode()));
}

// The shooter's halo turns 100 degrees a second and pulses: lit while the value is above 1,
// dark below 0; a finger on the screen turns the pulse down.
TEST_F(BoardCameraTest, TheShootersHaloTurnsAndPulses) {
    Play(FilledTo(3, 12));
    eng::Node* effect = eng::Node::Create("effect", shooter);
    auto* sprite = effect->AddComponent<eng::SpriteRenderer>();
    testenv::Step(30, 0.05f);  // 1.5 s
    EXPECT_NEAR(Cam().GlowValue(), 3.0f, 0.11f);
    EXPECT_FLOAT_EQ(sprite->color->a, 1.0f);
    EXPECT_NEAR(effect->localRotationZ(), 150.0f, 5.1f);
    testenv::Step(60, 0.05f);  // down past -2 and up again
    EXPECT_LT(Cam().GlowValue(), 1.0f);
    eng::Input::InjectPress({360, 200});
    const float before = Cam().GlowValue();
    testenv::Step(2, 0.05f);
    EXPECT_LT(Cam().GlowValue(), before);
}

TEST_F(BoardCameraTest, APartialClearPutsTheCameraBackAtTheTopAndForgetsTheOffsets) {
    Play(FilledTo(3, 12));
    ASSERT_LT(CameraY(), 0);
    MatchLogic::Instance().ClearMatch(false);
    EXPECT_EQ(CameraY(), 0);
    EXPECT_EQ(Cam().ShooterOffset(), BoardCamera::kUnset);
    EXPECT_EQ(Cam().VisibleRows(), 0);
    EXPECT_EQ(Cam().CameraSize, 0);
}

}  // namespace
