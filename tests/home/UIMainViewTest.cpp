// The home screen booted for real: which buttons the levels unlock, the bank, the free-reward
// slots, the star box, the captions, the back key, the daily login and where the shooter's stand
// comes from.
#include <gtest/gtest.h>

#include <string>

#include "core/ConfigMgr.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "engine/core/DateTime.h"
#include "engine/core/PrefStore.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "match/MatchLogic.h"
#include "tests/home/HomeTestKit.h"
#include "ui/UIMgr.h"

namespace {

using hometest::HomeTest;
using B = UIMainViewBinding;

std::string TextAt(UIMainView* view, const char* path) {
    eng::Node* n = view->node()->Find(path);
    auto* t = n ? n->GetComponent<eng::ui::Text>() : nullptr;
    return t ? t->text() : "";
}

class UIMainViewTest : public HomeTest {};

TEST_F(UIMainViewTest, TheButtonsFollowTheirLevels) {
    // The star box reads the max level, whatever the map shows.
    Progress(5, 5);
    EXPECT_FALSE(Shown(B::kStarBoxBtn));
    Progress(6, 1);
    EXPECT_TRUE(Shown(B::kStarBoxBtn));

    // The others read the shown level.
    struct Case {
        int shown;
        bool level, piggy, sign, spin;
    };
    const Case cases[] = {
        {4, false, false, false, false}, {5, false, false, true, false},  {6, true, false, true, false},
        {14, true, false, true, false},  {15, true, true, true, false},   {19, true, true, true, false},
        {20, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Progress(30, c.shown);
        EXPECT_EQ(Shown(B::kLevelBtn), c.level);
        EXPECT_EQ(Shown(B::kPiggyBankBtn), c.piggy);
        EXPECT_EQ(Shown(B::kSignBtn), c.sign);
        EXPECT_EQ(Shown(B::kSpinBtn), c.spin);
        // Always there on the desktop.
        EXPECT_TRUE(Shown(B::kEverydayBtn));
        EXPECT_TRUE(Shown(B::kStarRankBtn));
        EXPECT_TRUE(Shown(B::kLevelboxBtn));
        EXPECT_TRUE(Shown("main_rect/right_rect/editor_rect"));
    }
    // Signed today: no sign-in button.
    PlayerDataMgr::Instance().MarkSigned();
    view->RefreshAll();
    EXPECT_FALSE(Shown(B::kSignBtn));
}

TEST_F(UIMainViewTest, ThePiggyBankShowsItsCoinsUntilFull) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.SetPiggyBankMax(8000);
    Progress(15, 15);
    auto* img = Node(B::kPiggyBankImg)->GetComponent<eng::ui::Image>();
    data.SetBankCoin(4999);
    view->RefreshAll();
    EXPECT_EQ(img->sprite(), view->PiggyBankDisable);
    EXPECT_EQ(TextAt(view, B::kPiggyBankCoinTxt), "4999");
    EXPECT_TRUE(Shown(B::kPiggyBankCoinTxt));
    EXPECT_FALSE(Shown(B::kPiggyBankCoinFullTxt));
    data.SetBankCoin(5000);
    view->RefreshAll();
    EXPECT_EQ(img->sprite(), view->PiggyBankEnable);
    data.SetBankCoin(8000);
    view->RefreshAll();
    EXPECT_FALSE(Shown(B::kPiggyBankCoinTxt));
    EXPECT_TRUE(Shown(B::kPiggyBankCoinFullTxt));
}

TEST_F(UIMainViewTest, TheFreeRewardsButtonHidesOnlyWhileEverySlotIsUsed) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const eng::DateTime now = eng::DeviceClock::Now();
    const eng::DateTime longAgo = now.AddDays(-3);
    struct Case {
        const char* what;
        bool firstWaits, lastUsed, shown;
    };
    const Case cases[] = {{"wait, complete, complete, complete", true, true, false},
                          {"normal, complete, complete, complete", false, true, true},
                          {"wait, complete, complete, normal", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data.SetTime(PlayerDataKey::VideoAward1Time, c.firstWaits ? now : longAgo);
        data.SetInt(PlayerDataKey::VideoAward2Times, 5);
        data.SetInt(PlayerDataKey::VideoAward3Times, 1);
        data.SetTime(PlayerDataKey::VideoAward3Time, longAgo);
        data.SetInt(PlayerDataKey::VideoAward4Times, c.lastUsed ? 1 : 0);
        view->RefreshAll();
        EXPECT_EQ(Shown(B::kVideoAwardBtn), c.shown);
    }
}

TEST_F(UIMainViewTest, TheStarBoxFillsToTwentyThenWobblesAndOpensTheChest) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    Progress(6, 6);
    auto* fill = Node(B::kStarBoxPro)->GetComponent<eng::ui::Image>();
    data.ShownStarCollect = 19;
    view->RefreshStarBox();
    EXPECT_EQ(TextAt(view, B::kStarBoxTxt), "19/20");
    EXPECT_TRUE(Shown(B::kStarBoxTxt));
    EXPECT_FALSE(Shown(B::kStarBoxOpenTxt));
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.95f);
    EXPECT_FALSE(view->StarBoxShaking());
    data.ShownStarCollect = 20;
    view->RefreshStarBox();
    EXPECT_FALSE(Shown(B::kStarBoxTxt));
    EXPECT_TRUE(Shown(B::kStarBoxOpenTxt));
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_TRUE(view->StarBoxShaking());

    // The tap reads the stored count.
    testenv::Step(2);
    data.SetStarCollect(19);
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kStarBoxBtn)));
    EXPECT_TRUE(WaitOpen(UIId::StarBox));
    UIMgr::Instance().CloseImmediately(UIId::StarBox);
    testenv::Step(2);
    data.SetStarCollect(20);
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kStarBoxBtn)));
    EXPECT_TRUE(WaitOpen(UIId::Awards));
    EXPECT_FALSE(Open(UIId::StarBox));
}

TEST_F(UIMainViewTest, TheCaptionsOfTheLevelButtonAndTheGift) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int count = ConfigMgr::Instance().GetLevelCount();
    Progress(count + 1, count);
    EXPECT_EQ(TextAt(view, B::kLevelTxt), "Level " + std::to_string(count));
    data.ShownLevel = count + 1;
    view->RefreshAll();
    EXPECT_EQ(TextAt(view, B::kLevelTxt), "Coming Soon");

    // The newbie gift's time left, whole hours first; then the offer's end.
    const eng::DateTime now = eng::DateTime::Make(2026, 3, 10, 9, 0, 0);
    eng::DeviceClock::SetFake(now);
    data.SetInt(PlayerDataKey::CurGiftIndex, 0);
    data.SetNewbieGiftHideTime(now.AddSeconds(49 * 3600 + 5 * 60 + 3 + 0.5));
    view->_refreshGiftText();
    EXPECT_EQ(TextAt(view, B::kGiftTxt), "49:05:03");
    data.SetNewbieGiftHideTime(now.AddSeconds(-1));
    view->_refreshGiftText();
    EXPECT_EQ(TextAt(view, B::kGiftTxt), "Once only");
    data.SetInt(PlayerDataKey::CurGiftIndex, 2);
    view->_refreshGiftText();
    EXPECT_EQ(TextAt(view, B::kGiftTxt), "Gift");

    // The bonus badge of the offered pack; none for an index outside the packs.
    const std::pair<int, std::string> badges[] = {{0, "403%"}, {1, "94%"}, {9, ""}, {-1, ""}};
    for (const auto& [index, badge] : badges) {
        data.SetInt(PlayerDataKey::CurGiftIndex, index);
        view->RefreshAll();
        EXPECT_EQ(TextAt(view, B::kGiftDiscountTxt), badge) << index;
    }
}

TEST_F(UIMainViewTest, TheBackKeyAsksToLeaveOnlyFromTheBareHome) {
    UIMgr& ui = UIMgr::Instance();
    // Another screen open: nothing.
    ui.Open(UIId::Setting);
    ASSERT_TRUE(WaitOpen(UIId::Setting));
    eng::Input::InjectKey(eng::Key::Escape);
    testenv::Step(2);
    EXPECT_FALSE(Open(UIId::ExitAppConfirm));
    ui.CloseImmediately(UIId::Setting);
    testenv::Step(2);

    // While the arrival's popup sequence runs: nothing.
    ui.CloseImmediately(UIId::Main);
    ui.Open(UIId::Main, MakeUIArgs(false, false));
    ASSERT_TRUE(view->PopupRunning());
    eng::Input::InjectKey(eng::Key::Escape);
    testenv::Step(1);
    EXPECT_FALSE(Open(UIId::ExitAppConfirm));
    testenv::Step(3);
    EXPECT_FALSE(view->PopupRunning());

    // Only the home and its companions open: the exit confirmation.
    eng::Input::InjectKey(eng::Key::Escape);
    testenv::Step(1);
    EXPECT_TRUE(Open(UIId::ExitAppConfirm));
}

TEST_F(UIMainViewTest, TheLevelButtonAndThePortraitOpenTheShownLevelOnlyWithARecord) {
    Progress(8, 7);
    testenv::Step(2);
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kLevelBtn)));
    ASSERT_TRUE(WaitOpen(UIId::Level));
    EXPECT_EQ(UIArg<int>(UIId::Level, UIMgr::Instance().GetCtrl(UIId::Level)->LastOpenArgs(), 0), 7);
    UIMgr::Instance().CloseImmediately(UIId::Level);
    testenv::Step(2);

    // Past the last level neither does anything, and no notice rises.
    PlayerDataMgr::Instance().ShownLevel = ConfigMgr::Instance().GetLevelCount() + 1;
    view->RefreshAll();
    testenv::Step(2);
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kLevelBtn)));
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kPortraitFuncGo)));
    testenv::Step(5);
    EXPECT_FALSE(Open(UIId::Level));
    EXPECT_EQ(UIViewRoot::Instance->NoticeItemCount(), 0u);
}

TEST_F(UIMainViewTest, TheArrivalOpensTheQueuedLevelPopupAndLeavesNoDimBehind) {
    UIViewRoot* root = UIViewRoot::Instance;
    SceneMgr::SwitchScene(SceneType::Main, MakeUIArgs(true));
    WaitHome();
    ASSERT_TRUE(view->AutoOpenLevel());
    ASSERT_TRUE(WaitOpen(UIId::Level));
    EXPECT_EQ(root->BgCount(), 1);
    UIMgr::Instance().Close(UIId::Level);
    testenv::Step(30);
    EXPECT_FALSE(Open(UIId::Level));
    EXPECT_EQ(root->BgCount(), 0);
    EXPECT_FALSE(UIMgr::Instance().LockBg);
}

class UIMainViewLoginTest : public HomeTest {
protected:
    void BeforeBoot() override {
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 3, 10, 9, 0, 0));
        PlayerDataMgr::Instance().SetLastLoginTime(eng::DateTime::Make(2026, 3, 9, 20, 0, 0));
        PlayerDataMgr::Instance().SetActiveDays(4);
    }
    void ShowAgain() {
        UIMgr::Instance().CloseImmediately(UIId::Main);
        UIMgr::Instance().Open(UIId::Main, MakeUIArgs(false, false));
        testenv::Step(3);
    }
};

TEST_F(UIMainViewLoginTest, TheFirstHomeOfADayCountsItsLoginOnce) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    EXPECT_EQ(data.GetActiveDays(), 5);
    ShowAgain();
    ShowAgain();
    EXPECT_EQ(data.GetActiveDays(), 5);
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 3, 11, 8, 0, 0));
    ShowAgain();
    EXPECT_EQ(data.GetActiveDays(), 6);
    ShowAgain();
    EXPECT_EQ(data.GetActiveDays(), 6);
}

TEST_F(UIMainViewTest, TheShootersStandFollowsTheMapSectionOfTheLevel) {
    // Sections of 10, 20 and 15 levels: level 10 is the first section's last, 11 the second's first.
    std::vector<MapInfo> infos(3);
    const int counts[] = {10, 20, 15};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < counts[i]; ++k) infos[static_cast<size_t>(i)].Pos.push_back({0, 100.0f * k});
    view->SetMapData({view->MapPrefabs[0], view->MapPrefabs[1], view->MapPrefabs[2]}, {1000, 2000, 1500}, {10, 20, 15}, infos);
    struct Case {
        int level;
        const char* support;
    };
    for (const Case& c : {Case{10, "support1"}, Case{11, "support2"}}) {
        SCOPED_TRACE(c.level);
        MatchLogic& match = MatchLogic::Instance();
        SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, c.level, std::vector<PreGameProp>{}, false, c.level));
        for (int i = 0; i < 600 && !(match.State() == MatchState::Play && match.Shooter() && match.Shooter()->activeSelf()); ++i)
            testenv::Step(1);
        eng::Node* shooter = match.Shooter();
        ASSERT_NE(shooter, nullptr);
        for (const char* s : {"support1", "support2", "support3"}) {
            eng::Node* support = shooter->Find(std::string("bird/") + s);
            ASSERT_NE(support, nullptr);
            EXPECT_EQ(support->activeSelf(), std::string(s) == c.support) << s;
        }
        match.QuitToMain(false);
        WaitHome();
    }
}

}  // namespace
