// The home screen booted for real: which buttons the levels unlock, the bank, the free-reward
// slots, the star box, the captions, the back key, the daily login and where the shooter's stand
// comes from.
#include <gtest/gtest.h>

#include <string>

#include "core/ConfigMgr.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "core/ZEventSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Settings.h"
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

// Looks up the node at the path and reads its Text. A missing node, a node without a Text and an
// empty caption all give "", so a wrong path makes a comparison with real words fail instead of
// crashing the test, but an expected "" cannot tell these cases apart.
std::string TextAt(UIMainView* view, const char* path) {
    eng::Node* n = view->node()->Find(path);
    auto* t = n ? n->GetComponent<eng::ui::Text>() : nullptr;
    return t ? t->text() : "";
}

// Adds nothing to the shared fixture but a suite name of its own. The daily login has a separate
// fixture further down, because its clock and saved login must be in place before the boot.
class UIMainViewTest : public HomeTest {};

TEST_F(UIMainViewTest, TheButtonsFollowTheirLevels) {
    // The star box reads the max level, whatever the map shows.
    Progress(5, 5);
    // Progress takes the max level first and the shown level second. With 5 and 5 the box is still
    // hidden; with 6 and 1 it appears although the map stands at level 1, so the shown level
    // cannot be what unlocks it.
    EXPECT_FALSE(Shown(B::kStarBoxBtn));
    Progress(6, 1);
    EXPECT_TRUE(Shown(B::kStarBoxBtn));

    // The others read the shown level.
    struct Case {
        int shown;
        bool level, piggy, sign, spin;
    };
    // The rows sit on both sides of each threshold: sign-in from 5, the level button from 6, the
    // piggy bank from 15 and the spin from 20. Moving a threshold by one level makes a row fail,
    // for example 14 or 15 for the bank.
    const Case cases[] = {
        {4, false, false, false, false}, {5, false, false, true, false},  {6, true, false, true, false},
        {14, true, false, true, false},  {15, true, true, true, false},   {19, true, true, true, false},
        {20, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The max level stays at 30, above every threshold in the table, so a button that read it
        // instead of the shown level would be visible in the first row already.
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
    // Marking the day as signed changes the stored data; the button is checked after a refresh.
    // The last row left level 20 shown with the sign-in button visible, so it is the signing that
    // hides it and not the level.
    view->RefreshAll();
    EXPECT_FALSE(Shown(B::kSignBtn));
}

TEST_F(UIMainViewTest, ThePiggyBankShowsItsCoinsUntilFull) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // The maximum is set here so that the full state has a known limit. The bank then has two
    // separate borders: the sprite changes at 5000 coins, while the count gives way to the full
    // caption at 8000.
    data.SetPiggyBankMax(8000);
    Progress(15, 15);
    auto* img = Node(B::kPiggyBankImg)->GetComponent<eng::ui::Image>();
    data.SetBankCoin(4999);
    // 4999 is the last amount with the disabled sprite, and the refresh after 5000 expects the
    // enabled one. The count must be visible as well as correct, since a hidden text would still
    // hold its string.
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
    // The first row is the one where no slot has anything to give, so the button goes. Each of the
    // other two frees a single slot, first the first and then the last, which shows that one
    // usable slot at either end is enough to keep it.
    const Case cases[] = {{"wait, complete, complete, complete", true, true, false},
                          {"normal, complete, complete, complete", false, true, true},
                          {"wait, complete, complete, normal", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first slot is driven by its time alone: a reward taken now makes it wait, one taken
        // three days ago no longer does.
        data.SetTime(PlayerDataKey::VideoAward1Time, c.firstWaits ? now : longAgo);
        // Slots two and three are written as used up in each row, so the result depends on the
        // first and the last slot alone. Writing all the values again also keeps one row from
        // leaking into the next.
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
    // The drawing follows ShownStarCollect, which is kept apart from the stored count. At 19 of 20
    // the fill is 19 / 20 = 0.95, and the box must not wobble yet.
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
    // The screen still shows a full box at 20 while the stored count goes back to 19. The tap must
    // therefore open the StarBox popup; had it followed the shown count, the chest would have
    // opened.
    data.SetStarCollect(19);
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kStarBoxBtn)));
    EXPECT_TRUE(WaitOpen(UIId::StarBox));
    // The popup has to be gone before the second tap, both to leave the button free and because
    // the end of the test checks that StarBox is not open.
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
    // One past the last level is a legal shown level: it is where a player stands after winning
    // everything. The caption then changes from the number to words.
    data.ShownLevel = count + 1;
    view->RefreshAll();
    EXPECT_EQ(TextAt(view, B::kLevelTxt), "Coming Soon");

    // The newbie gift's time left, whole hours first; then the offer's end.
    const eng::DateTime now = eng::DateTime::Make(2026, 3, 10, 9, 0, 0);
    // The clock is frozen so that the time left is exact and does not depend on how long the test
    // takes.
    eng::DeviceClock::SetFake(now);
    data.SetInt(PlayerDataKey::CurGiftIndex, 0);
    // The offer ends in 176703.5 seconds. That is 49 whole hours, 5 minutes and 3 seconds with the
    // half second dropped, and the hours run on past 24 instead of turning into days.
    data.SetNewbieGiftHideTime(now.AddSeconds(49 * 3600 + 5 * 60 + 3 + 0.5));
    view->_refreshGiftText();
    EXPECT_EQ(TextAt(view, B::kGiftTxt), "49:05:03");
    data.SetNewbieGiftHideTime(now.AddSeconds(-1));
    view->_refreshGiftText();
    EXPECT_EQ(TextAt(view, B::kGiftTxt), "Once only");
    // The newbie gift's end still lies one second in the past here, yet another gift index gives
    // the plain caption.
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
    // Closing and opening the home again starts a new arrival. Its sequence is already running
    // when Open returns, so the key can be pressed before any frame passes.
    ui.Open(UIId::Main, MakeUIArgs(false, false));
    ASSERT_TRUE(view->PopupRunning());
    eng::Input::InjectKey(eng::Key::Escape);
    // A single frame is enough for the key to be handled while the sequence is still running. The
    // three frames after it let the sequence end, so the last key press meets a bare home.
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
    // Max and shown level differ on purpose: the popup must receive 7, which proves that the
    // button passes the shown level and not the max.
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
    // Both taps must land, so the silence that follows comes from the handlers and not from a
    // missed target. The frames after them give a popup or a notice time to appear.
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kLevelBtn)));
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kPortraitFuncGo)));
    testenv::Step(5);
    EXPECT_FALSE(Open(UIId::Level));
    EXPECT_EQ(UIViewRoot::Instance->NoticeItemCount(), 0u);
}

TEST_F(UIMainViewTest, TheArrivalOpensTheQueuedLevelPopupAndLeavesNoDimBehind) {
    UIViewRoot* root = UIViewRoot::Instance;
    // The true argument is what queues the level popup for this arrival. AutoOpenLevel is read as
    // soon as the home stands, before waiting for the popup itself.
    SceneMgr::SwitchScene(SceneType::Main, MakeUIArgs(true));
    WaitHome();
    ASSERT_TRUE(view->AutoOpenLevel());
    ASSERT_TRUE(WaitOpen(UIId::Level));
    EXPECT_EQ(root->BgCount(), 1);
    UIMgr::Instance().Close(UIId::Level);
    // Close is used here instead of CloseImmediately, so the popup gets thirty frames to go before
    // the dim count must be back at 0 and the background lock released.
    testenv::Step(30);
    EXPECT_FALSE(Open(UIId::Level));
    EXPECT_EQ(root->BgCount(), 0);
    EXPECT_FALSE(UIMgr::Instance().LockBg);
}

TEST_F(UIMainViewTest, EveryButtonOpensItsScreen) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // Level 25 lies above the highest unlock level, 20, so all the buttons in the table can be
    // tapped.
    Progress(25, 25);
    // Five stars keep the box below its 20. A full box would open Awards, and the StarBox row
    // would wait for the wrong screen.
    data.SetStarCollect(5);
    data.SetInt(PlayerDataKey::CurGiftIndex, 2);
    data.SetGiftHideTime(eng::DeviceClock::Now().AddHours(5));
    view->RefreshAll();
    testenv::Step(5);
    struct Case {
        const char* button;
        UIId screen;
    };
    const Case cases[] = {
        {B::kSettingBtn, UIId::Setting},   {B::kCoinBtn, UIId::Shop},           {B::kSpinBtn, UIId::Spin},
        {B::kLevelboxBtn, UIId::LevelBox}, {B::kSignBtn, UIId::Sign},           {B::kVideoAwardBtn, UIId::VideoAward},
        {B::kStarBoxBtn, UIId::StarBox},   {B::kGiftBtn, UIId::Gift},           {B::kEverydayBtn, UIId::Everyday},
        {B::kStarRankBtn, UIId::StarRank}, {B::kPiggyBankBtn, UIId::PiggyBank}, {B::kLevelBtn, UIId::Level},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Shown(c.button));
        ASSERT_TRUE(eng::ui::TapNode(Node(c.button)));
        ASSERT_TRUE(WaitOpen(c.screen));
        // Each screen is closed before the next row so that it cannot cover the button tapped
        // next. The arguments of the last opening stay readable after the close, which the checks
        // below the loop rely on.
        UIMgr::Instance().CloseImmediately(c.screen);
        testenv::Step(3);
    }
    const UIArgs& shop = UIMgr::Instance().GetCtrl(UIId::Shop)->LastOpenArgs();
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, shop, 0), "L");
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, shop, 1), "Main");
    EXPECT_EQ(UIArg<int>(UIId::Gift, UIMgr::Instance().GetCtrl(UIId::Gift)->LastOpenArgs(), 0), 2);
    EXPECT_TRUE(data.GetInt(PlayerDataKey::HasOpenedVideoAward) != 0);

    // The editor button leaves for the editor.
    ASSERT_TRUE(eng::ui::TapNode(Node(B::kEditorBtn)));
    testenv::Step(2);
    EXPECT_TRUE(SceneMgr::IsSwitching);
    // The wait ends after 600 frames at the latest, so a switch that hangs fails the scene check
    // below instead of blocking the run.
    for (int i = 0; i < 600 && SceneMgr::IsSwitching; ++i) testenv::Step(1);
    EXPECT_EQ(SceneMgr::CurScene, SceneType::Game);
    EXPECT_TRUE(MatchLogic::Instance().IsEditorMode());
}

TEST_F(UIMainViewTest, TheControllerHandsTheBusEventsToTheViewWhileOpen) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    Progress(12, 12);
    data.AddProp(PropType::Coin, 77, ResourceChangeReason::InitGet);
    ZEventSystem::Dispatch(EventType::OnRefreshCoin);
    EXPECT_EQ(TextAt(view, B::kCoinTxt), std::to_string(data.GetPropCount(PropType::Coin)));

    // The debug unlock moves the map on to the max level; locating scrolls, ignored without a level.
    data.SetLevelStars(12, 3);
    data.SetLevelStars(13, 3);
    ZEventSystem::Dispatch(EventType::OnDebugUnlockLv);
    EXPECT_EQ(data.ShownLevel, 14);
    EXPECT_EQ(TextAt(view, B::kLevelTxt), "Level 14");
    ZEventSystem::Dispatch(EventType::OnDebugLocateLv, MakeEventArgs(1));
    testenv::Step(1);
    EXPECT_FLOAT_EQ(Offset(), 0);
    ZEventSystem::Dispatch(EventType::OnDebugLocateLv);
    testenv::Step(1);
    EXPECT_FLOAT_EQ(Offset(), 0);

    // The shake of the level button, its bottle sound and flash, gone after 0.8 s.
    eng::Node* button = Node(B::kLevelBtn);
    // The flash is a child added to the button, so it is found by counting: one more child right
    // after the event, and the old number again once it has been removed.
    const size_t children = button->children().size();
    ZEventSystem::Dispatch(EventType::OnLevelBtnShake);
    EXPECT_EQ(button->children().size(), children + 1);
    const std::vector<std::string> heard = eng::Audio::nullBackend()->Heard();
    EXPECT_EQ(heard.back(), "KTV_SOUND_BOTTLE");
    // 55 frames are about 0.92 s at 60 frames a second, a little more than the life of the flash.
    testenv::Step(55);
    EXPECT_EQ(button->children().size(), children);

    // Removing the ads puts the level button back at its place.
    testenv::LogCapture log;
    // The handler is recognised by the line it logs, so the capture and the log setting must both
    // be in place before the event is sent.
    eng::Settings::Set("ShowLogType", "7");
    ZEventSystem::Dispatch(EventType::OnRemoveAd);
    EXPECT_TRUE(log.Contains("UIMainCtrl._onRemoveAd"));

    // Closed, the view hears nothing.
    UIMgr::Instance().CloseImmediately(UIId::Main);
    // The extra 5 coins make the stored count differ from the text drawn last. If the closed view
    // still listened, the event would bring the two back together and the check would fail.
    data.AddProp(PropType::Coin, 5, ResourceChangeReason::InitGet);
    ZEventSystem::Dispatch(EventType::OnRefreshCoin);
    EXPECT_NE(TextAt(view, B::kCoinTxt), std::to_string(data.GetPropCount(PropType::Coin)));
}

class UIMainViewLoginTest : public HomeTest {
protected:
    // The last login was at 20:00 the evening before, just 13 hours before the faked 9:00. The new
    // day is therefore a matter of the calendar date and not of 24 hours passed.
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
    // The boot itself showed the first home of the day, so the 4 set before it has already become
    // 5.
    EXPECT_EQ(data.GetActiveDays(), 5);
    ShowAgain();
    ShowAgain();
    EXPECT_EQ(data.GetActiveDays(), 5);
    // 8:00 on the next day is 23 hours after the first login, again a new date in less than a full
    // day, and the count moves to 6 just once.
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
    // The four lists run in parallel, one entry per section in the same order. The level counts
    // must match the number of positions in each info: 10 positions 100 apart go with a height of
    // 1000.
    view->SetMapData({view->MapPrefabs[0], view->MapPrefabs[1], view->MapPrefabs[2]}, {1000, 2000, 1500}, {10, 20, 15}, infos);
    struct Case {
        int level;
        const char* support;
    };
    for (const Case& c : {Case{10, "support1"}, Case{11, "support2"}}) {
        SCOPED_TRACE(c.level);
        MatchLogic& match = MatchLogic::Instance();
        SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, c.level, std::vector<PreGameProp>{}, false, c.level));
        // Waits for the play state and for an active shooter. Shooter() is tested for null before
        // it is used, and the limit of 600 frames turns a match that never starts into a failure
        // below.
        for (int i = 0; i < 600 && !(match.State() == MatchState::Play && match.Shooter() && match.Shooter()->activeSelf()); ++i)
            testenv::Step(1);
        eng::Node* shooter = match.Shooter();
        ASSERT_NE(shooter, nullptr);
        // All three stands must exist, and the two that do not belong to the section must be off,
        // so a stand left on beside the right one fails too.
        for (const char* s : {"support1", "support2", "support3"}) {
            eng::Node* support = shooter->Find(std::string("bird/") + s);
            ASSERT_NE(support, nullptr);
            EXPECT_EQ(support->activeSelf(), std::string(s) == c.support) << s;
        }
        // The match is left and the home awaited before the next row, so that its scene switch
        // starts from a settled home.
        match.QuitToMain(false);
        WaitHome();
    }
}

}  // namespace
