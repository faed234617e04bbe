/*
 * Plays small skeleton descriptions parsed from JSON and checks which events, animation, pose and
 * sprite they give in which frame. Frames steps the engine 0.1 s at a time, so a 0.5 s play ends
 * five frames after its start. The fixture's listeners turn starts, completions and loops into
 * strings with the frame count, which the tests compare in order. Frame counts run on within a
 * test, so later expectations depend on the frames stepped before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/fx/Skeleton.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {

class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        auto d = std::make_shared<SkeletonDesc>();
        Json j = Json::parse(R"({"name": "bird", "sprite": "KTV_BIRD", "animations": [
            {"name": "greet", "duration": 0.5, "motion": "Squash", "amount": 0.2},
            {"name": "idle", "duration": 1.0, "motion": "Bob", "amount": 0.1},
            {"name": "spin", "duration": 0.4, "motion": "Spin", "amount": 1}]})");
        EXPECT_TRUE(LoadSkeletonDesc(j, *d));
        skel = Node::Create("bird")->AddComponent<SkeletonAnimation>();
        skel->SetDesc(d);
        skel->OnStart([this](const auto& e) { events.push_back("start " + e.animation + At()); });
        skel->OnComplete([this](const auto& e) { events.push_back("complete " + e.animation + At()); });
        skel->OnLoopComplete([this](const auto& e) { events.push_back("loop " + e.animation + At()); });
    }
    static std::string At() { return "@" + std::to_string(Time::frameCount()); }
    static void Frames(int n) { testenv::Step(n, 0.1f); }

    SkeletonAnimation* skel = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(SkeletonTest, CompletionFiresAfterTheDurationAndNotForALoop) {
    skel->SetAnimation(0, "greet", false);
    EXPECT_EQ(events, std::vector<std::string>{"start greet@0"});
    Frames(4);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_NE(skel->pose(), SkeletonAnimation::Pose{});  // squashing
    Frames(1);  // 0.5 s played
    EXPECT_EQ(events.back(), "complete greet@5");
    EXPECT_EQ(skel->pose(), SkeletonAnimation::Pose{});  // a play ends on the set-up pose
    Frames(5);
    EXPECT_EQ(events.size(), 2u);  // once only
    EXPECT_EQ(skel->currentAnimation(), "greet");  // kept until replaced or cleared

    events.clear();
    skel->SetAnimation(0, "idle", true);
    // Started in frame 10, the 1.0 s loop comes round in frames 20 and 30. The steps stop at frame
    // 35, halfway through the third play, and no complete event is raised on the way.
    Frames(25);
    EXPECT_EQ(events, (std::vector<std::string>{"start idle@10", "loop idle@20", "loop idle@30"}));
}

TEST_F(SkeletonTest, QueuedAnimationsFollowInTurnWithTheirDelay) {
    // "greet" once, then "idle" looping; then "spin" at the end of idle's current play.
    skel->SetAnimation(0, "greet", false);
    // A delay of zero means the end of the play under way, so greet's completion comes just before
    // idle's start, both in frame 5.
    skel->AddAnimation(0, "idle", true, 0);
    Frames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"start greet@0", "complete greet@5", "start idle@5"}));
    EXPECT_EQ(skel->currentAnimation(), "idle");
    Frames(3);  // idle has played 0.3 s
    auto spin = skel->AddAnimation(0, "spin", false, 0);
    ASSERT_TRUE(spin);
    // The delay counts from idle's start, not from the call: idle is 0.3 s in, yet the zero
    // becomes its full 1.0 s. As idle began in frame 5, spin is due in frame 15.
    EXPECT_FLOAT_EQ(spin->delay, 1.0f);
    int entryCompletes = 0;
    spin->onComplete = [&](const auto&) { ++entryCompletes; };
    Frames(7);  // idle at 1.0 s: its play is done, spin starts
    EXPECT_EQ(events.back(), "start spin@15");
    EXPECT_EQ(events[events.size() - 2], "loop idle@15");
    Frames(4);
    EXPECT_EQ(entryCompletes, 1);
    EXPECT_EQ(events.back(), "complete spin@19");

    // On an empty track an added animation waits for its delay.
    skel->ClearTracks();
    EXPECT_EQ(skel->currentAnimation(), "");
    events.clear();
    // Nothing is playing, so the delay counts from this call in frame 19: 0.3 s is three steps,
    // which gives frame 22.
    skel->AddAnimation(0, "greet", false, 0.3f);
    Frames(2);
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"start greet@22"});
}

TEST_F(SkeletonTest, ClearInitializeAndBadRequests) {
    skel->SetAnimation(0, "greet", false);
    Frames(2);
    skel->ClearTracks();
    Frames(10);
    EXPECT_EQ(events.size(), 1u);  // no completion once cleared
    skel->SetToSetupPose();
    EXPECT_EQ(skel->pose(), SkeletonAnimation::Pose{});

    skel->startAnimation = "idle";
    // The start animation is played looping, with no SetAnimation call needed.
    skel->Initialize(true);
    EXPECT_EQ(skel->currentAnimation(), "idle");
    EXPECT_TRUE(skel->GetCurrent()->loop);

    testenv::LogCapture log;
    EXPECT_FALSE(skel->SetAnimation(0, "fly", true));
    // The animation exists, so it is track 1 that is refused here.
    EXPECT_FALSE(skel->AddAnimation(1, "idle", true, 0));
    EXPECT_TRUE(log.Contains("SkeletonAnimation.SetAnimation failed, no animation fly in bird"));
    EXPECT_EQ(skel->currentAnimation(), "idle");  // untouched

    // A refused load must leave its target as it was, so the name set here has to outlast both
    // failures.
    SkeletonDesc kept;
    kept.name = "kept";
    EXPECT_FALSE(LoadSkeletonDesc(Json::parse(R"({"animations": [{"name": "a", "duration": -1}]})"), kept));
    EXPECT_FALSE(LoadSkeletonDesc(Json::parse(R"({"animations": [{"name": "a", "motion": "Wiggle"}]})"), kept));
    EXPECT_EQ(kept.name, "kept");
    EXPECT_TRUE(log.Contains("SkeletonDesc.Load failed, animation a needs a positive duration"));
}

TEST_F(SkeletonTest, AnAnimationWithASpriteOfItsOwnShowsItFromItsStartAndKeepsItAfterAOneShot) {
    auto d = std::make_shared<SkeletonDesc>();
    ASSERT_TRUE(LoadSkeletonDesc(Json::parse(R"({"name": "chest", "sprite": "closed", "animations": [
        {"name": "idle", "duration": 1.0},
        {"name": "open", "duration": 0.5, "motion": "Squash", "sprite": "opened"}]})"), *d));
    skel->SetDesc(d);
    EXPECT_EQ(skel->currentSprite(), "closed");
    skel->SetAnimation(0, "idle", true);
    EXPECT_EQ(skel->currentSprite(), "closed");
    // The delay runs from idle's start, so open is due at 0.3 s: still queued after two frames,
    // playing by the fourth.
    skel->AddAnimation(0, "open", false, 0.3f);
    Frames(2);
    EXPECT_EQ(skel->currentSprite(), "closed");  // queued, not begun
    Frames(2);
    EXPECT_EQ(skel->currentAnimation(), "open");
    EXPECT_EQ(skel->currentSprite(), "opened");
    Frames(10);  // over: the last picture stays
    EXPECT_EQ(skel->currentSprite(), "opened");
    skel->ClearTracks();
    EXPECT_EQ(skel->currentSprite(), "closed");

    SkeletonDesc kept;
    // A sprite given as a number makes the whole load fail.
    EXPECT_FALSE(LoadSkeletonDesc(Json::parse(R"({"animations": [{"name": "a", "sprite": 3}]})"), kept));
}
