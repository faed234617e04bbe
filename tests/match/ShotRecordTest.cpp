// The shot record: its texts and JSON, the checked records a replay takes, the fail reports that
// carry it, and a replay through the real start sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/ResourceChangeReason.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "match/ShootRecorder.h"
#include "platform/AdSDKListener.h"
#include "platform/AdStandIn.h"
#include "platform/DeviceStandIn.h"
#include "platform/SelfAdSDK.h"
#include "tests/board/BoardTestKit.h"
#include "tests/match/MatchTestKit.h"
#include "tests/support/AnalyticsFile.h"
#include "ui/UIMatchProp.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

class ShotRecordTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        DeviceStandIn::Install();
        ads = &AdStandIn::Install();
        AdSDKListener::CreateSceneObject();
        SelfAdSDK::CreateSceneObject();
        ASSERT_NE(UIViewRoot::CreateSceneObject(), nullptr);
        ASSERT_TRUE(UIMgr::Instance().OpenImmediately(UIId::Match));
        testenv::Step(1);
    }
    // Steps until the match plays; the watchdog names the wait.
    bool WaitPlay() { return matchtest::WaitPlay(900); }
    // The move count also selects the mode: -90 yields a Drill level, as the drill test checks,
    // while the default of 20 is an ordinary limit.
    static LevelData Level(int move = 20) { return matchtest::BandLevel(move); }
    // Collects the property names in iteration order, so comparing the result with an expected
    // vector checks the order of the payload as well as its content.
    static std::vector<std::string> Keys(const eng::OrderedJson& event) {
        std::vector<std::string> keys;
        for (auto it = event["properties"].begin(); it != event["properties"].end(); ++it) keys.push_back(it.key());
        return keys;
    }
    static MatchLogic& Match() { return MatchLogic::Instance(); }

    AdStandIn* ads = nullptr;
};

TEST_F(ShotRecordTest, ShotsAreRecordedAsTextsAndTheJsonReadsBack) {
    Build(Level());
    MatchLogic& match = Match();
    match.Recorder.Records.clear();
    // The item type's number leads the text, then the two coordinates. A second pair of -1, -1 is
    // left out, giving "1_3_7", while the next shot's 4, 2 is appended, giving "10_4_9_4_2".
    match.RecordShot(ItemType::BubbleRed, 3, 7, -1, -1);
    match.RecordShot(ItemType::PropHorizon, 4, 9, 4, 2);
    // The rocket keeps its aim point in hundredths, cut toward zero.
    match.RecordShot(ItemType::PropRocket, static_cast<int>(-1.5f * 100), static_cast<int>(4.25f * 100), -1, -1);
    // -1.509 * 100 is about -150.9 and the cast drops the fraction, giving -150. Rounding down
    // would give -151, so this value tells the two apart, which the exact -1.5 above cannot.
    match.RecordShot(ItemType::PropRocket, static_cast<int>(-1.509f * 100), static_cast<int>(4.25f * 100), -1, -1);
    EXPECT_EQ(match.GetShootRecords(), (std::vector<std::string>{"1_3_7", "10_4_9_4_2", "12_-150_425", "12_-150_425"}));

    ShootRecorder r;
    r.Seed = 77;
    r.ShowLines = 9;
    r.Level = 26;
    r.RealLevel = 25;
    r.HasPreRocket = true;
    r.Records = {"1_3_7", "10_4_9_4_2", "12_-150_425"};
    const std::string json = r.ToJson();
    // Comparing the whole text fixes the key order and the absence of spaces, not just the values.
    EXPECT_EQ(json, "{\"Seed\":77,\"ShowLines\":9,\"Level\":26,\"RealLevel\":25,\"HasPreRocket\":true,"
                    "\"Records\":[\"1_3_7\",\"10_4_9_4_2\",\"12_-150_425\"]}");
    const std::optional<ShootRecorder> back = ShootRecorder::FromJson(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Seed, 77);
    EXPECT_EQ(back->ShowLines, 9);
    EXPECT_EQ(back->Level, 26);
    EXPECT_EQ(back->RealLevel, 25);
    EXPECT_TRUE(back->HasPreRocket);
    EXPECT_EQ(back->Records, r.Records);
    // A recorded rocket's aim reads back to the hundredth.
    const auto rocket = MatchLogic::ParseShootRecord("12_-150_425");
    ASSERT_TRUE(rocket.has_value());
    // Parsing returns the stored integers as they are: the rocket's aim stays in hundredths, and
    // scaling it back is left to the caller.
    EXPECT_EQ(*rocket, (std::vector<int>{12, -150, 425}));
}

TEST_F(ShotRecordTest, ADamagedRecordJsonIsRefusedWithItsReason) {
    // Each row breaks one rule. {"Seed":1} lacks several keys, yet the reason names ShowLines, the
    // next one in written order. 1.5 is a number but no integer, 99999999999 is an integer but
    // does not fit 32 bits, and a HasPreRocket of 1 is not accepted as true.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "no JSON"},
        {"[1,2]", "no object"},
        {"{\"Seed\":1}", "ShowLines is missing"},
        {R"({"Seed":"1","ShowLines":1,"Level":1,"RealLevel":1,"HasPreRocket":false,"Records":[]})", "Seed is no integer"},
        {R"({"Seed":1.5,"ShowLines":1,"Level":1,"RealLevel":1,"HasPreRocket":false,"Records":[]})", "Seed is no integer"},
        {R"({"Seed":99999999999,"ShowLines":1,"Level":1,"RealLevel":1,"HasPreRocket":false,"Records":[]})",
         "Seed is out of range"},
        {R"({"Seed":1,"ShowLines":1,"Level":1,"RealLevel":1,"HasPreRocket":1,"Records":[]})", "HasPreRocket is no flag"},
        {R"({"Seed":1,"ShowLines":1,"Level":1,"RealLevel":1,"HasPreRocket":false})", "Records is missing"},
        {R"({"Seed":1,"ShowLines":1,"Level":1,"RealLevel":1,"HasPreRocket":false,"Records":[1]})", "no text"},
    };
    for (const auto& c : cases) {
        // A fresh capture per row keeps the count at exactly one error, so a refusal must stop at
        // its first reason.
        testenv::LogCapture log;
        EXPECT_FALSE(ShootRecorder::FromJson(c.text).has_value()) << c.text;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << c.text;
        EXPECT_TRUE(log.Contains("ShootRecorder.FromJson failed")) << c.text;
        EXPECT_TRUE(log.Contains(c.reason)) << c.text;
    }
}

TEST_F(ShotRecordTest, EveryBadRecordRefusesTheWholeList) {
    Build(Level());
    // The accepted forms: three fields, or five with a second coordinate pair. Type 10 appears
    // both ways, and type 12 may carry a negative coordinate.
    const std::vector<std::string> good = {"1_3_7", "10_4_9_4_2", "10_4_9", "12_-150_425", "8_0_0", "9_10_20"};
    ASSERT_TRUE(Match().SetShootRecords(good));
    EXPECT_EQ(Match().GetShootRecords(), good);
    // Covers wrong field counts (two, four, six), letters, a number too large for an int,
    // negatives where only the rocket may have them, types outside the accepted range (0, 13,
    // 200), and stray separators, signs, spaces or decimals.
    const char* bad[] = {"1_2",          "1_2_3_4",  "10_1_2_3_4_5", "1_a_3",   "1_2_99999999999", "1_-1_3",
                         "10_1_2_-3_4",  "0_1_1",    "13_1_1",       "200_1_1", "",                "1_2_",
                         "+1_2_3",       "1_ 2_3",   "1_2_3.5",      "_1_2"};
    for (const char* record : bad) {
        testenv::LogCapture log;
        // A valid record goes first, so a setter that stored entries while still checking would
        // leave "1_3_7" behind and fail the comparison with the earlier list.
        EXPECT_FALSE(Match().SetShootRecords({"1_3_7", record})) << record;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << record;
        EXPECT_TRUE(log.Contains(std::string("MatchLogic.SetShootRecords failed, bad record ") + record)) << record;
        EXPECT_EQ(Match().GetShootRecords(), good) << "nothing of a refused list is kept";
    }
}

TEST_F(ShotRecordTest, AReplayOfALevelWithoutAFileOrWithABadRecordIsRefused) {
    ShootRecorder r;
    r.Level = 99999;
    // The record is valid here, so the missing level alone causes the refusal; the second block
    // turns this round with level 1 and a bad record.
    r.Records = {"1_3_7"};
    {
        testenv::LogCapture log;
        EXPECT_FALSE(Match().StartReplay(r));
        EXPECT_TRUE(log.Contains("MatchLogic.StartReplay failed, level 99999 has no file"));
    }
    r.Level = 1;
    r.Records = {"1_3_7", "1_x_7"};
    {
        testenv::LogCapture log;
        EXPECT_FALSE(Match().StartReplay(r));
        EXPECT_TRUE(log.Contains("MatchLogic.SetShootRecords failed, bad record 1_x_7"));
    }
    // Both refusals must leave these flags down, or the next ordinary match would start as a
    // replay or with a fixed seed.
    EXPECT_FALSE(Match().IsReplaying);
    EXPECT_FALSE(Match().UseFixedSeed);
}

TEST_F(ShotRecordTest, AFailureReportsItsPayloadsInOrderAndThePlayDataOnlyUpToLevel30) {
    const std::vector<std::string> failKeys = {
        "dungeon_id", "dungeon_name", "dungeon_type", "grade", "seed", "is_first_try", "crown_rating",
        "is_video_reward_props", "is_video_reward_addballs", "item_pre_1", "item_pre_2", "item_pre_3", "item_in_1",
        "item_in_2", "item_in_3", "item_in_4", "item_in_1_create", "item_in_4_create", "item_in_1_use",
        "item_in_4_use", "exchanges_count", "clean_ratio", "cost_step", "remain_step", "score", "dungeon_time",
        "min_fps", "max_fps", "avg_fps", "best_ball_count", "target_left", "remain_line"};
    const std::vector<std::string> playKeys = {
        "dungeon_id", "dungeon_type", "seed", "is_first_try", "crown_rating", "is_video_reward_props",
        "is_video_reward_addballs", "item_pre_1", "item_pre_2", "item_pre_3", "item_in_1", "item_in_2", "item_in_3",
        "item_in_4", "item_in_1_create", "item_in_4_create", "item_in_1_use", "item_in_4_use", "is_revive_free",
        "is_revivie_gold", "is_revivie_pay", "is_revive_video", "play_data"};
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // Stars on levels 1 to 29 make level 30 the highest reachable, the last value at which the
    // play data is still sent.
    for (int l = 1; l < 30; ++l) player.SetLevelStars(l, 3);
    ASSERT_EQ(player.GetMaxLevel(), 30);

    // 10 shots, 3 of them matched and 1 booster: 40 per cent clean.
    {
        testenv::AnalyticsFile analytics;
        Build(Level());
        ASSERT_TRUE(WaitPlay());
        // Both figures are percentages of the shots taken: 4 clean of 10 gives a clean_ratio of
        // 40, and 2 swaps of 10 give an exchanges_count of 20, although that name suggests a plain
        // count.
        Match().Counters.ShotsTaken = 10;
        Match().Counters.CleanShots = 4;
        Match().Counters.SwapShots = 2;
        Match().RecordShot(ItemType::BubbleRed, 3, 7, -1, -1);
        Match().GameOver();
        const auto fail = analytics.Events("dungeon_fail");
        ASSERT_EQ(fail.size(), 1u);
        EXPECT_EQ(Keys(fail[0]), failKeys);
        EXPECT_EQ(fail[0]["properties"]["clean_ratio"], 40);
        EXPECT_EQ(fail[0]["properties"]["exchanges_count"], 20);
        EXPECT_EQ(fail[0]["properties"]["target_left"], Match().TargetLeft());
        EXPECT_EQ(fail[0]["properties"]["remain_line"], 4);
        const auto play = analytics.Events("player_play_data");
        ASSERT_EQ(play.size(), 1u);
        EXPECT_EQ(Keys(play[0]), playKeys);
        EXPECT_EQ(play[0]["properties"]["play_data"], Match().Recorder.ToJson());
        // Without this check, the comparison above would also pass if both sides held an empty
        // record list.
        EXPECT_NE(Match().Recorder.ToJson().find("\"Records\":[\"1_3_7\"]"), std::string::npos);
        Match().ClearMatch(false);
    }
    // No shot: 100 clean, 0 swaps. One more level passed (31): the fail report alone.
    player.SetLevelStars(30, 3);
    {
        testenv::AnalyticsFile analytics;
        Build(Level());
        ASSERT_TRUE(WaitPlay());
        Match().GameOver();
        const auto fail = analytics.Events("dungeon_fail");
        ASSERT_EQ(fail.size(), 1u);
        // With zero shots there is nothing to divide by, so fixed values stand in: fully clean and
        // no swaps.
        EXPECT_EQ(fail[0]["properties"]["clean_ratio"], 100);
        EXPECT_EQ(fail[0]["properties"]["exchanges_count"], 0);
        EXPECT_TRUE(analytics.Events("player_play_data").empty());
        Match().ClearMatch(false);
    }
}

TEST_F(ShotRecordTest, ADrillFailureSendsNeitherReport) {
    testenv::AnalyticsFile analytics;
    Build(Level(-90));
    // Confirms the mode first; otherwise the empty event lists below would not show that Drill is
    // what suppresses the reports.
    ASSERT_EQ(Match().Mode(), LevelMode::Drill);
    ASSERT_TRUE(WaitPlay());
    Match().GameOver();
    EXPECT_TRUE(analytics.Events("dungeon_fail").empty());
    EXPECT_TRUE(analytics.Events("player_play_data").empty());
}

// The start of a replay: every offer and grant that would change moves or the shooter stays
// away, and the HUD's boosters, free ones too, take no tap.
TEST_F(ShotRecordTest, AReplayStartsWithOneMovePerRecordAndNothingElse) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    for (int l = 1; l < 25; ++l) player.SetLevelStars(l, 3);
    // Together with the passed levels, the failure, the stored comeback bubbles, the running free
    // bomb and the ready rewarded ad set the stage for the offers and grants that must stay away.
    player.AddLevelFailed(25);
    player.SetComebackBubble(3);
    player.AddProp(PropType::LimitMatchPropBomb, 30, ResourceChangeReason::InitGet);
    ads->SetReady(AdUnitKind::Rewarded, true);
    const int bombs = player.GetPropCount(PropType::MatchPropBomb);

    std::vector<std::string> records;
    // The column wraps at 11, so the twelfth record is "1_0_6" again.
    for (int i = 0; i < 12; ++i) records.push_back("1_" + std::to_string(i % 11) + "_6");
    MatchLogic& match = Match();
    ASSERT_TRUE(match.SetShootRecords(records));
    // Set before Build, so that the start sequence already runs as a replay; the 12 records then
    // replace the level's 30 moves.
    match.IsReplaying = true;
    // Stays open to the end, so the final error count covers the replay, the quit and the
    // following match.
    testenv::LogCapture log;
    Build(Level(30));
    ASSERT_TRUE(WaitPlay());
    EXPECT_EQ(match.Moves(), 12);
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::GameAd));
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::DifficultGift));
    EXPECT_EQ(player.GetComebackBubble(), 3);

    // A tap on the free bomb loads nothing.
    UICtrlBase* hud = UIMgr::Instance().GetCtrl(UIId::Match);
    auto* view = hud ? dynamic_cast<UIMatchView*>(hud->GetView()) : nullptr;
    ASSERT_NE(view, nullptr);
    UIMatchProp* bomb = view->GetMatchProp(MatchPropKind::Bomb);
    ASSERT_NE(bomb, nullptr);
    bomb->Use();
    EXPECT_EQ(ShootManager::Instance().LoadedProp(), MatchPropKind::None);
    testenv::Step(1);
    EXPECT_EQ(player.GetPropCount(PropType::MatchPropBomb), bombs);
    // The free bomb is still running, so the tap was refused because of the replay and not for
    // want of a bomb.
    EXPECT_FALSE(player.IsLimitOver(PropType::LimitMatchPropBomb));

    // The replay fires on its own and records nothing more.
    for (int i = 0; i < 600 && match.Moves() == 12; ++i) testenv::Step(1);
    EXPECT_LT(match.Moves(), 12);
    // Replayed shots must not be appended, or the list would grow while it is being played.
    EXPECT_EQ(match.GetShootRecords(), records);

    // A quit mid-replay leaves no lock or fall behind, and the next match plays normally.
    for (int i = 0; i < 600 && match.State() != MatchState::Run; ++i) testenv::Step(1);
    match.ClearMatch(true);
    testenv::Step(120);
    EXPECT_FALSE(match.IsReplaying);
    BubbleGrid* grid = Build(Level(30));
    ASSERT_TRUE(WaitPlay());
    EXPECT_GT(match.Moves(), 30) << "the stored comeback bubbles' moves come now";
    // A lock or fall left over from the interrupted shot would show up in these counts on the new
    // board.
    EXPECT_EQ(grid->GetLockCount(), 0);
    EXPECT_EQ(grid->GetFallCount(), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines()[0].text);
}

}  // namespace
