// The developers' debug panel: unlock and locate, the overlay's switches, the log bits, the test
// type, the collect and season counts on close, the refused replays and the element export.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/LevelJson.h"
#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "editor/UIDebugInfoView.h"
#include "editor/UIDebugView.h"
#include "engine/audio/Audio.h"
#include "engine/core/Files.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Settings.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "match/MatchLogic.h"
#include "tests/board/BoardTestKit.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/LevelIndexFile.h"
#include "tests/ui/UIFixture.h"

namespace {

using B = UIDebugViewBinding;
namespace fs = std::filesystem;

// Records the panel's events in the order they arrive and gives the test a working folder of its
// own, so that level files and exports stay out of the real one.
class UIDebugViewTest : public uifw::UIFrameworkTest {
protected:
    void SetUp() override {
        // Read before the base set-up and the switch below, so TearDown can put back the folder
        // that was in use before this test.
        _oldWork = eng::WorkFolder::Root();
        uifw::UIFrameworkTest::SetUp();
        eng::WorkFolder::SetRoot(testenv::TempDir("work"));
        UIDebugInfoView::Alpha = 1;
        // TearDown must name the same events as this list. The handlers capture the fixture, so
        // one left registered would run on an object that no longer exists.
        for (EventType e : {EventType::OnDebugUnlockLv, EventType::OnDebugLocateLv, EventType::OnDebugTestTypeChange,
                            EventType::CheckCollectActivityClaimAward, EventType::CheckMainCollect})
            ZEventSystem::Regist(e, this, ZeventHandler(this, [this, e](const EventArgs& a) {
                                     events.push_back(e);
                                     // The locate event carries its level as the first argument;
                                     // an event without arguments is still recorded but leaves the
                                     // old value.
                                     if (e == EventType::OnDebugLocateLv && !a.empty()) located = EventArg<int>(a, 0);
                                 }));
    }
    void TearDown() override {
        for (EventType e : {EventType::OnDebugUnlockLv, EventType::OnDebugLocateLv, EventType::OnDebugTestTypeChange,
                            EventType::CheckCollectActivityClaimAward, EventType::CheckMainCollect})
            ZEventSystem::Unregist(e, this);
        eng::WorkFolder::SetRoot(_oldWork);
        UIDebugInfoView::Alpha = 1;
    }
    UIDebugView* Open() {
        EXPECT_TRUE(mgr->OpenImmediately(UIId::Debug));
        testenv::Step(1);
        return dynamic_cast<UIDebugView*>(View(UIId::Debug));
    }
    // Looks the panel up on every call, because several tests close and reopen it.
    UIDebugView* V() { return dynamic_cast<UIDebugView*>(View(UIId::Debug)); }
    eng::ui::InputField* Field(const char* path) { return V()->node()->Find(path)->GetComponent<eng::ui::InputField>(); }
    // The mark is a child node of the button, so the path is the button's path followed by the
    // flag's name. A button without that child reads as not marked.
    bool Marked(const char* button) {
        eng::Node* flag = V()->node()->Find(std::string(button) + "/" + B::kFlag);
        return flag && flag->activeSelf();
    }
    void Tap(const char* path) {
        ASSERT_TRUE(eng::ui::TapNode(V()->node()->Find(path))) << path;
        testenv::Step(2);
    }
    // Button sounds started so far.
    static size_t Heard() {
        // Tests compare this count before and after a tap, so sounds from earlier steps do no
        // harm.
        size_t n = 0;
        for (const auto& v : eng::Audio::nullBackend()->voices) n += v.clip == "KTV_SOUND_COMMON_BTN";
        return n;
    }
    // The text of the newest toast on screen, or "".
    std::string LastNotice() {
        eng::Node* notices = root->Child("ui_notice");
        if (!notices) return "";
        std::string last;
        // Walks the children in order and lets each active toast overwrite the one before, so the
        // last active child wins and hidden toasts are passed over.
        for (size_t i = 0; i < notices->children().size(); ++i)
            if (notices->child(i)->activeSelf())
                last = notices->child(i)->Find("notice_txt")->GetComponent<eng::ui::Text>()->text();
        return last;
    }

    std::vector<EventType> events;
    // Tests reset this to 0 before a call. Levels are clamped to at least 1, so 0 means that no
    // locate event came.
    int located = 0;
    fs::path _oldWork;
};

TEST_F(UIDebugViewTest, UnlockAndLocateTakeWholeLevelNumbersClampedToTheLevelCount) {
    testenv::LevelIndexFile index(500);
    // Drops level data read earlier, so that the count of 500 comes from the index file just made.
    ConfigMgr::Instance().ClearLevelBaseData();
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // Three passed levels put the highest open level at 4, one past the last with stars.
    for (int l = 1; l <= 3; ++l) data.SetLevelStars(l, 3);
    ASSERT_EQ(data.GetMaxLevel(), 4);
    ASSERT_NE(Open(), nullptr);

    // Level 1 and what does not read as a whole number (clamped to 1) unlock nothing.
    for (const char* text : {"1", "12abc", "", "-5", "1.5"}) {
        // "12abc" tells a strict reader from one that stops at the first letter: the latter would
        // read 12 and unlock up to there.
        V()->UnlockLevel(text);
        EXPECT_EQ(data.GetMaxLevel(), 4) << text;
        EXPECT_TRUE(events.empty()) << text;
    }
    // Typed into the field: the end of the edit unlocks. 4 to 9 are passed with no star.
    Field(B::kUnlockLvInput)->ActivateInputField();
    Field(B::kUnlockLvInput)->setText("10");
    // Setting the text alone does not unlock; leaving the field ends the edit, and that triggers
    // it.
    Field(B::kUnlockLvInput)->DeactivateInputField();
    EXPECT_EQ(data.GetMaxLevel(), 10);
    // Levels 1 to 3 keep their three stars, so unlocking must not overwrite results that are
    // already stored.
    for (int l = 1; l <= 9; ++l) EXPECT_EQ(data.GetLevelStars(l), l <= 3 ? 3 : 0) << l;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), EventType::OnDebugUnlockLv);
    events.clear();

    // A number past the end is cut to the index's 500 levels instead of being refused.
    V()->UnlockLevel("99999");
    EXPECT_EQ(data.GetMaxLevel(), 500);
    struct Case {
        const char* text;
        int level;
    };
    // Locating sends its event even for text that cannot be read, which then stands for level 1.
    // Unlocking stays silent in that case.
    for (const Case& c : {Case{"99999", 500}, Case{"37", 37}, Case{"x", 1}, Case{"0", 1}, Case{"12abc", 1}}) {
        located = 0;
        V()->LocateLevel(c.text);
        EXPECT_EQ(located, c.level) << c.text;
    }
}

TEST_F(UIDebugViewTest, EachSwitchToggledTwiceIsRestoredAndTheOverlayFollows) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // The overlay is opened before the panel, so that there is a live view to follow the switches.
    ASSERT_TRUE(mgr->OpenImmediately(UIId::DebugInfo));
    ASSERT_NE(Open(), nullptr);
    auto* overlay = dynamic_cast<UIDebugInfoView*>(View(UIId::DebugInfo));
    ASSERT_NE(overlay, nullptr);
    struct Case {
        const char* button;
        // Reads the value kept in PlayerDataMgr. It is a function because the value has to be read
        // anew after each tap.
        std::function<bool()> stored;
        std::function<bool()> shown;  // the overlay's value, or the stored one for the smart hint
    };
    const Case cases[] = {
        {B::kShowFpsBtn, [&] { return data.ShowFPS(); }, [] { return UIDebugInfoView::ShowFPS; }},
        {B::kShowFuncBtn, [&] { return data.DebugShowFunc(); }, [] { return UIDebugInfoView::ShowFunc; }},
        {B::kShowDebugInfoBtn, [&] { return data.ShowDebugInfo(); }, [] { return UIDebugInfoView::ShowDebugInfo; }},
        {B::kShowSmartHintBtn, [&] { return data.IsDebugShowSmartHint(); }, [&] { return data.IsDebugShowSmartHint(); }},
    };
    for (const Case& c : cases) {
        const bool before = c.stored();
        for (int i = 1; i <= 2; ++i) {
            const size_t heard = Heard();
            Tap(c.button);
            EXPECT_EQ(Heard(), heard + 1) << c.button << ": the button sound";
            // The first tap flips the switch and the second restores it. Starting from off, the
            // taps give on and then off; starting from on, they give off and then on.
            const bool on = (i == 1) != before;
            EXPECT_EQ(c.stored(), on) << c.button << " tap " << i;
            EXPECT_EQ(c.shown(), on) << c.button << " tap " << i;
            EXPECT_EQ(Marked(c.button), on) << c.button << " tap " << i;
        }
        EXPECT_EQ(c.stored(), before) << c.button;
    }
    // The overlay's rate follows the FPS switch within a tenth of a second.
    eng::Node* fps = overlay->node()->Find(UIDebugInfoViewBinding::kFps);
    // The loop above left the FPS switch as it found it, so this tap turns it on and the next one
    // turns it off.
    Tap(B::kShowFpsBtn);
    testenv::Step(6);
    EXPECT_TRUE(fps->activeSelf());
    Tap(B::kShowFpsBtn);
    testenv::Step(6);
    EXPECT_FALSE(fps->activeSelf());

    // The log bits: no sound, each flips its own bit and back.
    const uint32_t mask = data.GetShowLogType();
    // A tap flips one bit by exclusive or. With a mask of 7, the warning button gives 7 ^ 2 = 5,
    // and the second tap gives 5 ^ 2 = 7 again.
    for (auto [button, bit] : {std::pair{B::kDebugLogBtn, 1u}, {B::kWarnLogBtn, 2u}, {B::kErrorLogBtn, 4u}}) {
        const size_t heard = Heard();
        Tap(button);
        EXPECT_EQ(data.GetShowLogType(), mask ^ bit) << button;
        // The mark shows the new state, so it is expected exactly when the bit was off before the
        // tap.
        EXPECT_EQ(Marked(button), (mask & bit) == 0) << button;
        Tap(button);
        EXPECT_EQ(data.GetShowLogType(), mask) << button;
        EXPECT_EQ(Heard(), heard) << button;
    }

    // The slider sets the overlay's alpha; the panel opens on the current one.
    V()->node()->Find(B::kAlphaSlider)->GetComponent<eng::ui::Slider>()->setValue(0.25f);
    EXPECT_FLOAT_EQ(UIDebugInfoView::Alpha, 0.25f);
    mgr->CloseImmediately(UIId::Debug);
    // Changed while the panel is closed, so the slider can get 0.6 only from the opening.
    UIDebugInfoView::Alpha = 0.6f;
    ASSERT_NE(Open(), nullptr);
    EXPECT_FLOAT_EQ(V()->node()->Find(B::kAlphaSlider)->GetComponent<eng::ui::Slider>()->value(), 0.6f);
}

TEST_F(UIDebugViewTest, TheTestTypeShowsTheNativeValueOnEveryOpenAndTakesEffectInMemory) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Field(B::kTestTypeInput)->text(), "0");
    // A gold-level file for group 2's list.
    fs::create_directories(eng::WorkFolder::Root() / "Levels");
    // The file has to exist before the type changes, because the gold-level map is rebuilt in
    // answer to that change.
    ASSERT_TRUE(eng::WriteFileAtomic(eng::WorkFolder::Root() / "Levels" / "ktv_20001.json",
                                     LevelJson::Write(boardtest::MakeLevel(5, true, {"RYB"}))));
    // Puts level 5 on the list of group 2, while the type in force is still 0. The same lookup can
    // so be checked before and after the switch.
    ConfigMgr::Instance().SetRefLevelListForTest(2, {5});
    EXPECT_EQ(ConfigMgr::Instance().GetRefLevelId(5), 0);  // group 0 has no gold levels
    Field(B::kTestTypeInput)->ActivateInputField();
    Field(B::kTestTypeInput)->setText("2");
    Field(B::kTestTypeInput)->DeactivateInputField();
    EXPECT_EQ(PlayerDataMgr::Instance().AbTestType, 2);
    // The whole list is compared, so one edit must send this event once and none of the others.
    EXPECT_EQ(events, (std::vector<EventType>{EventType::OnDebugTestTypeChange}));
    EXPECT_NE(ConfigMgr::Instance().GetRefLevelId(5), 0) << "the gold-level map rebuilt for group 2";
    mgr->CloseImmediately(UIId::Debug);
    ASSERT_NE(Open(), nullptr);
    // The 2 typed before went into memory, not to the native side, so a fresh opening shows 0
    // again.
    EXPECT_EQ(Field(B::kTestTypeInput)->text(), "0") << "off Android the bridge answers 0";
}

TEST_F(UIDebugViewTest, ClosingAppliesTheFilledCountsOnlyWhileTheirActivityRuns) {
    namespace fx = activityfixture;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    ConfigMgr::Instance().SetCollectActivityTableForTest({fx::BubbleCycle()});
    ConfigMgr::Instance().SetSeasonTableForTest({fx::StaticDaysTrack()});
    // State 1 marks the activity as running, and the cycle set next picks the one in the table
    // installed above. The season lines below do the same for the season.
    data.SetActivityCollectState(1);
    data.SetActivityCollectCycle(1);
    data.SetSeasonState(SeasonType::Normal, 1);
    data.SetSeasonCycleIndex(SeasonType::Normal, 1);
    data.SetSeasonCollectItem(SeasonType::Normal, static_cast<int>(CollectType::SeasonMedal));

    // One row holds the two typed texts, the two pending counts expected after closing, and the
    // events in the order they must be sent.
    struct Case {
        const char* collect;
        const char* season;
        int collectTmp, seasonTmp;
        std::vector<EventType> sent;
    };
    // The collect field is handled before the season field. An empty field is skipped and lets the
    // next one through, while an unreadable one ends the work: "x" and "9" apply nothing, yet "3"
    // and "9abc" keep the 3 already applied.
    const Case cases[] = {
        {"", "25", 0, 25, {EventType::CheckMainCollect}},
        {"12", "", 12, 0, {EventType::CheckCollectActivityClaimAward}},
        {"7", "9", 7, 9, {EventType::CheckCollectActivityClaimAward, EventType::CheckMainCollect}},
        // A field that is not a whole count stops it and the fields after it.
        {"x", "9", 0, 0, {}},
        {"3", "9abc", 3, 0, {EventType::CheckCollectActivityClaimAward}},
        {"-4", "9", 0, 0, {}},
    };
    for (const Case& c : cases) {
        // The rows share one store, so the pending values and the recorded events are cleared
        // before each row. Otherwise a count from the row before could pass as a new one.
        data.SetActivityCollectCountTmp(0);
        data.SetActivityCollectTypeTmp(0);
        data.SetShouldCheckDoubleCollect(false);
        data.SetSeasonCollectCountTmp(SeasonType::Normal, 0);
        data.SetSeasonCollectItemTmp(SeasonType::Normal, 0);
        events.clear();
        ASSERT_NE(Open(), nullptr);
        // Sets the text without an edit event, which leaves the closing as the one thing that can
        // apply it.
        Field(B::kCollectActivityInput)->SetTextWithoutNotify(c.collect);
        Field(B::kSeasonCollectInput)->SetTextWithoutNotify(c.season);
        Tap(B::kCloseBtn);
        testenv::Step(3);
        EXPECT_FALSE(mgr->IsUIOpen(UIId::Debug)) << c.collect << "|" << c.season;
        EXPECT_EQ(data.GetActivityCollectCountTmp(), c.collectTmp) << c.collect << "|" << c.season;
        // A positive collect count also asks for the double-collect check and stores the item type
        // of the running activity; without a count both stay as they were reset.
        EXPECT_EQ(data.ShouldCheckDoubleCollect(), c.collectTmp > 0) << c.collect << "|" << c.season;
        EXPECT_EQ(data.GetActivityCollectTypeTmp(), c.collectTmp > 0 ? static_cast<int>(CollectType::Bubble) : 0);
        EXPECT_EQ(data.GetSeasonCollectCountTmp(SeasonType::Normal), c.seasonTmp) << c.collect << "|" << c.season;
        EXPECT_EQ(data.GetSeasonCollectItemTmp(SeasonType::Normal),
                  c.seasonTmp > 0 ? static_cast<int>(CollectType::SeasonMedal) : 0);
        EXPECT_EQ(events, c.sent) << c.collect << "|" << c.season;
    }
    // Neither runs: nothing is applied.
    data.SetActivityCollectState(0);
    data.SetSeasonState(SeasonType::Normal, 0);
    data.SetActivityCollectCountTmp(0);
    data.SetSeasonCollectCountTmp(SeasonType::Normal, 0);
    events.clear();
    ASSERT_NE(Open(), nullptr);
    Field(B::kCollectActivityInput)->SetTextWithoutNotify("5");
    Field(B::kSeasonCollectInput)->SetTextWithoutNotify("5");
    // Close is called directly and the checks follow with no frame between, so the decision is
    // made inside the call.
    V()->Close();
    EXPECT_EQ(data.GetActivityCollectCountTmp(), 0);
    EXPECT_EQ(data.GetSeasonCollectCountTmp(SeasonType::Normal), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(UIDebugViewTest, AReplayTextThatIsNoSoundRecordChangesNothing) {
    ASSERT_NE(Open(), nullptr);
    MatchLogic& match = MatchLogic::Instance();
    // The texts break at different depths: one is not JSON, one has a letter inside a shot record,
    // one names level 99999, and one gives the seed as a string.
    const char* texts[] = {
        "not json at all",
        R"({"Seed":1,"ShowLines":0,"Level":1,"RealLevel":1,"HasPreRocket":false,"Records":["1_3_7","1_x_7"]})",
        R"({"Seed":1,"ShowLines":0,"Level":99999,"RealLevel":1,"HasPreRocket":false,"Records":["1_3_7"]})",
        R"({"Seed":"1","Level":1})",
    };
    for (const char* text : texts) {
        // A new capture for each text, so an error logged for one cannot count for the next.
        testenv::LogCapture log;
        const size_t heard = Heard();
        Field(B::kRecordInput)->SetTextWithoutNotify(text);
        Tap(B::kReplayBtn);
        EXPECT_EQ(Heard(), heard) << "no button sound";
        EXPECT_FALSE(match.IsReplaying) << text;
        EXPECT_FALSE(match.UseFixedSeed) << text;
        // In the second text the first shot record is well formed. An empty list therefore shows
        // that nothing is kept from a text refused part of the way through.
        EXPECT_TRUE(match.GetShootRecords().empty()) << text;
        EXPECT_FALSE(SceneMgr::IsSwitching) << text;
        EXPECT_EQ(LastNotice(), "录像数据无效") << text;
        // At least one error is asked for, as a bad text may be reported in more than one line.
        EXPECT_GE(log.Count(eng::LogLevel::Error), 1) << text;
    }
    // An empty field does nothing at all.
    Field(B::kRecordInput)->SetTextWithoutNotify("");
    EXPECT_FALSE(V()->ReplayRecord(""));
}

TEST_F(UIDebugViewTest, ClearDataErasesTheStoreAfterOneButtonSound) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // Gives the store something to lose; without these two values an erase that did nothing could
    // pass.
    data.SetLevelStars(1, 3);
    data.SetShowDebugInfo(true);
    ASSERT_NE(Open(), nullptr);
    const size_t heard = Heard();
    Tap(B::kClearDataBtn);
    EXPECT_EQ(Heard(), heard + 1);
    // The dump is taken after the tap's frames, so nothing may be written back into the store by
    // then either.
    EXPECT_TRUE(eng::PrefStore::Get().Dump().empty());
    // With the stars gone, level 1 is the highest open level again.
    EXPECT_EQ(data.GetMaxLevel(), 1);
    EXPECT_FALSE(data.ShowDebugInfo());
}

TEST_F(UIDebugViewTest, TheExportListsEachKindsLevelsUnderItsDescription) {
    const fs::path levels = testenv::TempDir("levels");
    auto write = [&](const std::string& name, const LevelData& level) {
        ASSERT_TRUE(eng::WriteFileAtomic(levels / name, LevelJson::Write(level)));
    };
    // The rows use one letter for each bubble. This level has red, yellow and blue; the next one
    // has red at both ends.
    write("ktv_1.txt", boardtest::MakeLevel(5, true, {"RRY", "B"}));
    write("ktv_2.txt", boardtest::MakeLevel(5, true, {"R..R"}));
    write("ktv_3.json", boardtest::MakeLevel(5, true, {"G"}));   // not a level file name
    write("old_ktv_4.txt", boardtest::MakeLevel(5, true, {"G"}));
    // The name is right but the content is not, so the export has to pass over this file and go on
    // to the rest.
    ASSERT_TRUE(eng::WriteFileAtomic(levels / "ktv_5.txt", "{ damaged"));
    LevelData empty = boardtest::MakeLevel(5, true, {"P"});
    // Leaves a level that can be written but has no board, another case the export must survive.
    empty.Grid.reset();
    write("ktv_6.txt", empty);
    eng::Settings::Set(UIDebugView::kLevelFolderSetting, levels.string());
    ASSERT_NE(Open(), nullptr);

    const size_t heard = Heard();
    Tap(B::kExportLevelRefBtn);
    EXPECT_EQ(Heard(), heard) << "no button sound";
    const fs::path out = eng::WorkFolder::Root() / UIDebugView::kExportFileName;
    const std::optional<std::string> text = eng::ReadFileText(out);
    ASSERT_TRUE(text.has_value());
    // Each kind gets its description, its levels joined by commas, and an empty line. Red stands
    // twice in each of the first two levels, yet each is listed once. Green and purple are missing
    // because their files have a refused name or no board.
    EXPECT_EQ(*text, "红色泡泡\n1, 2\n\n黄色泡泡\n1\n\n蓝色泡泡\n1\n\n");
    EXPECT_EQ(LastNotice(), "已导出" + out.string());

    // No level folder: nothing written, no notice. A write that fails: no notice either.
    fs::remove(out);
    eng::Settings::Set(UIDebugView::kLevelFolderSetting, (levels / "missing").string());
    testenv::Step(200);  // the first toast is gone
    EXPECT_FALSE(V()->ExportLevelElementRefs());
    // The earlier export was removed above, so a file here could only come from this call.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(LastNotice(), "");
    eng::Settings::Set(UIDebugView::kLevelFolderSetting, levels.string());
    // A directory under the export's name makes the write fail, while the level folder itself can
    // be read again.
    fs::create_directories(out);  // a folder where the file goes
    EXPECT_FALSE(V()->ExportLevelElementRefs());
    EXPECT_EQ(LastNotice(), "");
    // Settings are shared by the whole process, so this test's folder must not stay in them.
    eng::Settings::Set(UIDebugView::kLevelFolderSetting, "");
}

}  // namespace
