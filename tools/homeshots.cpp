// Renders the home screen with its level map, to look at it:
//   build/homeshots OUTPUT_FOLDER [--width=W --height=H]
//     -> home_first.png   a new player's home: level 1, the meadow at the start of the map
//        home.png         level 25 on the beach with stars won below it, the piggy bank and the
//                         other buttons the level unlocks
//        home_top.png     the top of the map at level 26: a gold level (from a gold-level list
//                         set for the picture), a level chest, a hard level and the "coming soon"
//                         band
//        award_popup.png  the reward popup with three rewards and the double-by-video offer
//        award_credited.png  a purchase shown as already credited ("tap to claim")
//        coins_flying.png the coins flying into the home's coin counter
//        stars_flying.png won stars flying into the star box
//        unlock.png       the next level lighting up as it unlocks
//        settings_en.png, settings_ja.png   the settings popup in English and in Japanese
//        language.png     the language list over the settings, in English (ten scripts)
//        debug_panel.png  the developers' debug panel
//        rate.png         the rate prompt with three stars chosen
//        exit_confirm.png the exit confirmation over the home
//        privacy.png, everyday.png, levelbox.png, logo.png   the other system screens
//        level_bg{1..4}.png  a level over each of the four match backgrounds
//        shop.png         the shop's short list as it opens from the home's coin button
//        shop_full.png    every row after "More items", and the list scrolled to its middle
//                         and its end (shop_full_middle.png, shop_full_end.png)
//        shop_reward.png  the beginner bundle bought through the store sheet: the reward popup
//        shop_bought.png  the shop after it: the value bundle in the beginner's place, the coins
//                         counted into the shop's counter
//        remove_ads.png   the remove-ads offer over the home
//        free_rewards.png the free rewards: slot 1 counting down, slot 2 at 2/5, slot 3 waiting,
//                         slot 4 locked
//        free_rewards_done.png  every video slot used up for the day
//        star_box.png     the star box with 13 of 20 stars
//        video_gift.png   the video gift (no flow opens it)
//        welcome_back.png the welcome-back popup after three days away
//        comeback_flight.png, comeback_badge.png  its bubble flying to the portrait, and landed
//        home_activity.png, home_activity_box.png  the collect panel (30/45 towards 300 coins, then
//                         a star box step with its contents popped out) and the season button
//        collect_detail.png  the collect activity's detail popup at 30 of 45
//        collect_flyin.png  twelve bubbles (doubled) popping up before they fly into the panel
//        collect_claim.png, collect_claim_open.png  a completed star box step's claim: the box
//                         landed in the middle, then opened with its three boosters fanned out
//        season.png       the season pass counting medals into its second task
//        season_detail.png   the detail bubble of a five-item box reward
//        season_premium.png  the pass bought: the premium claim buttons of the done tasks
//        season_introduce.png, medal_introduce.png  the two introductions
//        extend_box.png   the reward box opened, its four items fanned out
//        star_rank.png    the star rank's top rows
// Runs headless through the real UI root, view manager and home view; the player data lives in a
// temporary store, never the player's own, and the device clock is fixed.
#include <algorithm>
#include <filesystem>
#include <string>

#include "BuildSettings.h"
#include "engine/core/Files.h"

#include "core/ConfigMgr.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"
#include "home/UIGameBackgroundView.h"
#include "engine/ui/UiInput.h"
#include "features/UIGetAwardsView.h"
#include "features/UIShopView.h"
#include "features/UIComeBackView.h"
#include "platform/VideoAdReason.h"
#include "home/UIMainView.h"
#include "home/UIRateView.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "board/SceneRoots.h"
#include "core/ScreenAdapter.h"
#include "editor/UIDebugInfoView.h"
#include "editor/UIDebugView.h"
#include "engine/ui/InputField.h"
#include "platform/AdSDKListener.h"
#include "platform/AdStandIn.h"
#include "platform/DeviceStandIn.h"
#include "platform/SelfAdSDK.h"
#include "platform/StoreStandIn.h"
#include "tools/PictureTool.h"
#include "core/RoutineTask.h"
#include "engine/core/Random.h"
#include "features/UIGetAwardsView.h"
#include "features/UISpinView.h"
#include "ui/AwardsSource.h"
#include "ui/UIAwardsView.h"
#include "ui/UIVictoryView.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"
#include "features/UIPiggyBankView.h"
#include "tests/support/ActivityFixture.h"
#include "features/ActivityMgr.h"
#include "features/UICollectActivityClaimView.h"
#include "features/UISeasonView.h"

namespace {

UIMainView* HomeView() {
    UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Main);
    return ctrl ? dynamic_cast<UIMainView*>(ctrl->GetView()) : nullptr;
}

// Stars won on every level below `max`, a few of each count.
void WinUpTo(int max) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    for (int level = data.GetMaxLevel(); level < max; ++level) data.SetLevelStars(level, 1 + (level * 7) % 3);
}

// The home shown again for the current progress, at rest.
void Refresh(UIMainView* view) {
    view->SyncCurrentLevel();
    view->RefreshAll();
    view->RefreshLevelNodes();
    eng::App::Get().StepFrames(90);
}

// Opens a screen, lets its pop settle, saves it and (unless kept) closes it again.
void Shot(PictureTool& tool, UIId id, const std::string& file, bool keep = false) {
    UIMgr::Instance().Open(id);
    eng::App::Get().StepFrames(40);
    tool.Save(file);
    if (!keep) {
        UIMgr::Instance().CloseImmediately(id);
        eng::App::Get().StepFrames(2);
    }
}

// The map back on the shown level.
void LocateHome(UIMainView* view) {
    view->LocateLevel(0);
    eng::App::Get().StepFrames(60);
}

// A popup over the home, settled; closed again after its picture unless `keep`.
void ShowPopup(PictureTool& tool, UIId id, const UIArgs& args, const char* file, bool close = true) {
    UIMgr::Instance().Open(id, args);
    eng::App::Get().StepFrames(60);
    tool.Save(file);
    if (!close) return;
    UIMgr::Instance().Close(id);
    eng::App::Get().StepFrames(30);
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("homeshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 12, 0, 0));
    eng::App& app = eng::App::Get();
    PictureTool::BootGame();
    DeviceStandIn::Install();
    AdStandIn::Install();
    AdSDKListener::CreateSceneObject();
    SelfAdSDK::CreateSceneObject();
    if (!UIViewRoot::CreateSceneObject()) return 1;
    app.StepFrames(2);

    // The gold-level files of the tests, in a working folder of the picture's own.
    namespace fs = std::filesystem;
    const fs::path work = fs::temp_directory_path() / ("homeshots-work-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(work, ec);
    fs::copy(fs::path(eng::build::kDataDir).parent_path() / "tests" / "fixtures" / "goldlevels", work,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    eng::WorkFolder::SetRoot(work);

    // What a first run stores.
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.AddProp(PropType::Coin, 1000, ResourceChangeReason::InitGet);
    data.SetPiggyBankMax(8000);
    data.ShownLevel = data.GetMaxLevel();
    UIMgr::Instance().Open(UIId::Main, MakeUIArgs(false, false));
    app.StepFrames(90);
    UIMainView* view = HomeView();
    if (!view) return 1;
    tool.Save("home_first.png");

    WinUpTo(25);
    data.AddProp(PropType::Coin, 2750, ResourceChangeReason::InitGet);
    data.SetBankCoin(3200);
    Refresh(view);
    tool.Save("home.png");

    // The reward popup, the coin flight and the arrival's fly-ins over this home.
    UIMgr& ui = UIMgr::Instance();
    ui.Open(UIId::GetAward, MakeUIArgs(std::vector<RewardItem>{{PropType::Coin, 500}, {PropType::MatchPropBomb, 2},
                                                               {PropType::MatchPropRocket, 1}},
                                       ResourceChangeReason::SignGet, true));
    app.StepFrames(60);
    tool.Save("award_popup.png");
    if (auto* popup = dynamic_cast<UIGetAwardsView*>(ui.GetCtrl(UIId::GetAward)->GetView())) popup->Claim(false);
    app.StepFrames(120);
    ui.CloseImmediately(UIId::CoinAdd);
    app.StepFrames(2);
    ui.Open(UIId::GetAward, MakeUIArgs(std::vector<RewardItem>{{PropType::Coin, 1500}, {PropType::MatchPropSame, 3}},
                                       ResourceChangeReason::ShopGet, false, true));
    app.StepFrames(60);
    tool.Save("award_credited.png");
    if (auto* popup = dynamic_cast<UIGetAwardsView*>(ui.GetCtrl(UIId::GetAward)->GetView())) popup->Claim(false);
    app.StepFrames(88);
    tool.Save("coins_flying.png");
    app.StepFrames(124);

    data.SetStarCollect(15);
    data.ShownStarCollect = 12;
    view->RefreshStarBox();
    view->PlayMainCollect();
    app.StepFrames(44);
    tool.Save("stars_flying.png");
    app.StepFrames(120);

    // Level 24 just won: its star shows, level 25 lights up.
    data.ShownLevel = data.GetMaxLevel() - 1;
    view->RefreshAll();
    view->RefreshLevelNodes();
    app.StepFrames(2);
    RoutineTask::Get()->Run(UIMainView::_playLevelUnlock(eng::Ref<UIMainView>(view)));
    app.StepFrames(60);
    tool.Save("unlock.png");
    app.StepFrames(180);

    // Gold levels ship with no list; this picture gives level 27 one.
    for (int group : {-1, 1, 2}) ConfigMgr::Instance().SetRefLevelListForTest(group, {27});
    ConfigMgr::Instance().ClearLevelReference();
    WinUpTo(26);
    Refresh(view);
    if (auto* node = view->node()->Find(UIMainView::kLevelSr))
        if (auto* scroll = node->GetComponent<eng::ui::ScrollRect>()) scroll->setVerticalNormalizedPosition(1);
    app.StepFrames(90);
    tool.Save("home_top.png");

    // The free rewards a moment after slot 1 was claimed, with two slot-2 videos watched and
    // slot 3 waiting for its ten minutes.
    LocateHome(view);
    data.OnVideoWatched(VideoAdReason::VideoAward1);
    data.OnVideoWatched(VideoAdReason::VideoAward2);
    data.OnVideoWatched(VideoAdReason::VideoAward2);
    ShowPopup(tool, UIId::VideoAward, {}, "free_rewards.png");
    // Later that day everything is taken: the done marks.
    for (VideoAdReason r : {VideoAdReason::VideoAward2, VideoAdReason::VideoAward2, VideoAdReason::VideoAward2,
                            VideoAdReason::VideoAward3, VideoAdReason::VideoAward4})
        data.OnVideoWatched(r);
    ShowPopup(tool, UIId::VideoAward, {}, "free_rewards_done.png");
    data.SetStarCollect(13);
    data.ShownStarCollect = 13;
    view->RefreshStarBox();
    ShowPopup(tool, UIId::StarBox, {}, "star_box.png");
    ShowPopup(tool, UIId::VideoGift, {}, "video_gift.png");
    ShowPopup(tool, UIId::ComeBack, MakeUIArgs(3), "welcome_back.png", false);
    // Claimed: the bubble flies to the portrait; caught mid-flight, then landed.
    if (auto* ctrl = UIMgr::Instance().GetCtrl(UIId::ComeBack))
        if (auto* come = dynamic_cast<UIComeBackView*>(ctrl->GetView())) come->OnClaimClick();
    app.StepFrames(24);
    tool.Save("comeback_flight.png");
    app.StepFrames(90);
    tool.Save("comeback_badge.png");

    // The shop from the home's coin button.
    if (eng::Node* coins = view->node()->Find(UIMainView::kCoinBtn)) eng::ui::TapNode(coins);
    app.StepFrames(90);
    tool.Save("shop.png");
    UIViewBase* shop = UIMgr::Instance().GetCtrl(UIId::Shop)->GetView();
    if (!shop) return 1;
    eng::ui::TapNode(shop->node()->Find(UIShopView::kMoreItemsBtn));
    app.StepFrames(30);
    tool.Save("shop_full.png");
    if (auto* scroll = shop->node()->Find(UIShopView::kProductsSr)->GetComponent<eng::ui::ScrollRect>()) {
        scroll->setVerticalNormalizedPosition(0.45f);
        app.StepFrames(2);
        tool.Save("shop_full_middle.png");
        scroll->setVerticalNormalizedPosition(0);
        app.StepFrames(2);
        tool.Save("shop_full_end.png");
        scroll->setVerticalNormalizedPosition(1);
        app.StepFrames(2);
    }
    DeviceStandIn::Instance()->Store().ScriptNext(StoreStandIn::Answer::Buy, 2);
    eng::ui::TapNode(shop->node()->Find(std::string(UIShopView::kContentRect) + "/Package1/buy_btn"));
    app.StepFrames(60);
    tool.Save("shop_reward.png");
    if (UIViewBase* popup = UIMgr::Instance().GetCtrl(UIId::GetAward)->GetView())
        eng::ui::TapNode(popup->node()->Find(UIGetAwardsView::kCloseBtn));
    app.StepFrames(240);
    tool.Save("shop_bought.png");
    UIMgr::Instance().Close(UIId::Shop);
    app.StepFrames(10);

    UIMgr::Instance().Open(UIId::RemoveAds);
    app.StepFrames(60);
    tool.Save("remove_ads.png");
    UIMgr::Instance().CloseImmediately(UIId::RemoveAds);
    app.StepFrames(2);
    // The star box's chest dropping, opened with its two rewards; the gift offer; the burst.
    eng::Random::Seed(11);
    ui.Open(UIId::Awards, MakeUIArgs(AwardsSource::StarCollect));
    app.StepFrames(8);
    tool.Save("chest_drop.png");
    app.StepFrames(60);
    if (auto* chest = dynamic_cast<UIAwardsView*>(ui.GetCtrl(UIId::Awards)->GetView())) {
        chest->_onOpenClick();
        app.StepFrames(50);
        tool.Save("chest_open.png");
        chest->_onClaimClick();
        app.StepFrames(240);
    }
    ui.CloseImmediately(UIId::CoinAdd);
    ui.CloseImmediately(UIId::Awards);
    app.StepFrames(2);
    ui.Open(UIId::Gift, MakeUIArgs(2));
    app.StepFrames(40);
    tool.Save("gift.png");
    ui.CloseImmediately(UIId::Gift);
    app.StepFrames(2);
    ui.Open(UIId::ShowCongratulation);
    app.StepFrames(24);
    tool.Save("congratulation.png");
    app.StepFrames(140);

    // The system screens over the home.
    UIMgr& mgr = UIMgr::Instance();
    Shot(tool, UIId::Setting, "settings_en.png", true);
    data.SetCurrentLanguage(static_cast<int>(Language::Japanese));
    LanguageMgr::Instance().WarmUpFont();
    mgr.RefreshAllTexts();
    app.StepFrames(4);
    tool.Save("settings_ja.png");
    data.SetCurrentLanguage(static_cast<int>(tool.language()));
    mgr.RefreshAllTexts();
    app.StepFrames(4);
    Shot(tool, UIId::Language, "language.png");
    mgr.CloseImmediately(UIId::Setting);
    // The developers' panel, with two of its switches on and a level typed in.
    data.SetShowFPS(true);
    data.SetDebugShowSmartHint(true);
    UIDebugInfoView::ReloadSettings();
    mgr.Open(UIId::Debug);
    app.StepFrames(2);
    if (UICtrlBase* debug = mgr.GetCtrl(UIId::Debug))
        if (eng::Node* field = debug->GetView()->node()->Find(UIDebugView::kUnlockLvInput))
            if (auto* input = field->GetComponent<eng::ui::InputField>()) input->SetTextWithoutNotify("25");
    app.StepFrames(30);
    tool.Save("debug_panel.png");
    mgr.CloseImmediately(UIId::Debug);
    data.SetShowFPS(false);
    data.SetDebugShowSmartHint(false);
    UIDebugInfoView::ReloadSettings();
    app.StepFrames(2);
    app.StepFrames(2);
    mgr.Open(UIId::Rate);
    app.StepFrames(40);
    if (UICtrlBase* rate = mgr.GetCtrl(UIId::Rate))
        if (auto* v = dynamic_cast<UIRateView*>(rate->GetView())) v->SetRating(3);
    app.StepFrames(4);
    tool.Save("rate.png");
    mgr.CloseImmediately(UIId::Rate);
    Shot(tool, UIId::ExitAppConfirm, "exit_confirm.png");
    Shot(tool, UIId::PrivacyPolocy, "privacy.png");
    Shot(tool, UIId::Everyday, "everyday.png");
    Shot(tool, UIId::LevelBox, "levelbox.png");
    mgr.Open(UIId::ShowLogo);
    app.StepFrames(50);
    tool.Save("logo.png");
    mgr.CloseImmediately(UIId::ShowLogo);

    // A level over each match background: the home view stays made (closed), so the map's
    // sections pick the pictures by the match's map level. The first map level of each picture
    // is played; past the shipped levels a shipped board stands in under that map level.
    mgr.CloseImmediately(UIId::Main);
    app.StepFrames(2);
    SceneRoots::CreateOrigin();
    ScreenAdapter::Init();
    mgr.Open(UIId::GameBackGround, MakeUIArgs(1));
    mgr.OpenImmediately(UIId::Match);
    MatchLogic& match = MatchLogic::Instance();
    for (int picture = 1, level = 1; picture <= 4 && level < 400; ++level) {
        if (UIGameBackgroundView::PictureNumber(level) != picture) continue;
        match.ClearMatch(false);
        const int count = ConfigMgr::Instance().GetLevelCount();
        const int file = level <= count ? level : 1 + (level - 1) % std::max(1, count);
        if (!match.CreateMatchOfLevel(file, level, {})) continue;
        PlayWithoutStartSequence();
        app.StepFrames(60);
        tool.Save("level_bg" + std::to_string(picture) + ".png");
        ++picture;
    }

    // Over the victory screen of level 4 the level chest flies in from its icon and opens (the
    // progress here is past the chest's, so it is opened as the victory screen opens it).
    data.ShownLevel = data.GetMaxLevel();
    mgr.Open(UIId::Victory, MakeUIArgs(LevelDifficulty::Normal, 4, 2, 9120, false, false));
    app.StepFrames(150);
    eng::Vec2 from{360, 420};
    if (UICtrlBase* victory = mgr.GetCtrl(UIId::Victory))
        if (eng::Node* box = victory->GetView() ? victory->GetView()->node()->Find(UIVictoryView::kBox) : nullptr) {
            const eng::Vec3 w = box->position();
            from = eng::ui::WorldToScreenPoint(nullptr, {w.x, w.y});
        }
    eng::Random::Seed(3);
    mgr.Open(UIId::Awards, MakeUIArgs(AwardsSource::LevelAward, 4, from, eng::Vec3{0.25f, 0.25f, 0.25f}));
    app.StepFrames(70);
    if (auto* chest = dynamic_cast<UIAwardsView*>(mgr.GetCtrl(UIId::Awards)->GetView())) {
        chest->_onOpenClick();
        app.StepFrames(50);
    }
    tool.Save("chest_level.png");
    mgr.CloseImmediately(UIId::Awards);
    mgr.CloseImmediately(UIId::Victory);

    // The activity panels with the fixture tables: a running collect cycle at 30 of 45 towards
    // 300 coins, then at its star box step (the box detail popped in), and the season button.
    match.ClearMatch(false);
    mgr.CloseImmediately(UIId::Match);
    mgr.CloseImmediately(UIId::GameBackGround);
    activityfixture::InstallCollectCycle();
    activityfixture::InstallSeasons();
    WinUpTo(31);
    data.SetActivityCollectState(1);
    data.SetActivityCollectCycle(1);
    data.SetActivityCollectTask(0);
    data.SetActivityCollectCount(30);
    data.SetActivityCollectEndTime(eng::DeviceClock::Now().AddHours(51));
    data.SetSeasonState(SeasonType::Normal, 1);
    data.SetSeasonCycleIndex(SeasonType::Normal, 1);
    data.SetSeasonTaskIndex(SeasonType::Normal, 1);
    data.SetSeasonCollectShowCount(SeasonType::Normal, 25);
    data.SetSeasonEndTime(SeasonType::Normal, eng::DeviceClock::Now().AddDays(12).AddHours(5));
    data.ShownLevel = data.GetMaxLevel();
    data.SetGiftPopTimes(ActivityMgr::kGiftMaxPopsPerDay);  // no offer over the panels
    mgr.OpenImmediately(UIId::Main, MakeUIArgs(false, false));
    app.StepFrames(120);
    if (UIMainView* home = HomeView()) {
        home->RefreshCollectActivity();
        Refresh(home);
        home->RefreshActivityTimers();
        LocateHome(home);
        tool.Save("home_activity.png");
        mgr.Open(UIId::CollectActivityDetail);
        app.StepFrames(60);
        tool.Save("collect_detail.png");
        mgr.CloseImmediately(UIId::CollectActivityDetail);
        app.StepFrames(2);
        data.SetActivityCollectTask(2);
        data.SetActivityCollectCount(12);
        home->RefreshCollectActivity();
        home->OnCollectAwardClick();
        app.StepFrames(30);
        tool.Save("home_activity_box.png");
        // Twelve bubbles won in a level fly into the panel (doubled by the running grant).
        home->_showCollectAwardDetail(false);
        app.StepFrames(20);
        data.AddProp(PropType::LimitDoubleBubble, 30, ResourceChangeReason::None);
        data.SetActivityCollectTypeTmp(static_cast<int>(CollectType::Bubble));
        data.SetActivityCollectCountTmp(12);
        data.SetShouldCheckDoubleCollect(true);
        home->PlayCollectActivityGain();
        app.StepFrames(40);
        tool.Save("collect_flyin.png");
        app.StepFrames(240);
        // The star box step reached: the box has flown out of the panel, then opens on the tap.
        data.SetActivityCollectCount(60);
        home->RefreshCollectActivity();
        mgr.Open(UIId::CollectActivityClaim, MakeUIArgs(true, RewardItem{PropType::StarBox, 1}));
        app.StepFrames(80);
        tool.Save("collect_claim.png");
        if (auto* claim = dynamic_cast<UICollectActivityClaimView*>(mgr.GetCtrl(UIId::CollectActivityClaim)->GetView())) {
            claim->OnOpenClick();
            app.StepFrames(90);
            tool.Save("collect_claim_open.png");
        }
        mgr.CloseImmediately(UIId::CollectActivityClaim);
        app.StepFrames(2);
    }

    // The season pass counting medals into its second task, a box reward's detail bubble, the
    // pass bought with its claim buttons, the reward box fanned out, both introductions and the
    // star rank.
    app.StepFrames(2);
    activityfixture::RunSeasonPass(1, 1, 7);
    data.SetSeasonAwardTaken(SeasonType::Normal, 0, true);
    mgr.Open(UIId::Season, MakeUIArgs(SeasonType::Normal));
    app.StepFrames(40);
    tool.Save("season.png");
    app.StepFrames(120);
    if (auto* season = dynamic_cast<UISeasonView*>(mgr.GetCtrl(UIId::Season)->GetView())) {
        season->OnNodeRewardClick(3, true);
        app.StepFrames(30);
        tool.Save("season_detail.png");
        season->_hideAwardDetail();
        data.SetSeasonTaskIndex(SeasonType::Normal, 4);
        season->OnPremiumBought();
        app.StepFrames(10);
        tool.Save("season_premium.png");
    }
    mgr.Open(UIId::SeasonIntroduce);
    app.StepFrames(150);
    tool.Save("season_introduce.png");
    mgr.CloseImmediately(UIId::SeasonIntroduce);
    mgr.Open(UIId::MedalIntroduce);
    app.StepFrames(40);
    tool.Save("medal_introduce.png");
    mgr.CloseImmediately(UIId::MedalIntroduce);
    mgr.CloseImmediately(UIId::Season);
    app.StepFrames(2);
    mgr.Open(UIId::GetExtendBox, MakeUIArgs(PropType::ExtendBox, std::vector<RewardItem>{{PropType::Coin, 300}, {PropType::MatchPropBomb, 2},
                                                                                         {PropType::MatchPropSame, 2}, {PropType::MatchPropRocket, 2}}));
    app.StepFrames(150);
    tool.Save("extend_box.png");
    mgr.CloseImmediately(UIId::GetExtendBox);
    app.StepFrames(2);
    Shot(tool, UIId::StarRank, "star_rank.png");

    // The piggy bank ready to buy, its explanation, a first win's coin flying into the pig and a
    // full bank's coins bouncing off.
    app.StepFrames(2);
    data.SetPiggyBankMax(8000);
    data.SetBankCoin(6000);
    mgr.Open(UIId::PiggyBank);
    app.StepFrames(40);
    tool.Save("piggy_bank.png");
    if (UICtrlBase* bank = mgr.GetCtrl(UIId::PiggyBank))
        if (bank->GetView()) eng::ui::TapNode(bank->GetView()->node()->Find(UIPiggyBankView::kIntroduceBtn));
    app.StepFrames(50);
    tool.Save("piggy_bank_introduce.png");
    mgr.CloseImmediately(UIId::PiggyBankIntroduce);
    app.StepFrames(2);
    data.SetBankCoin(1200);
    mgr.Open(UIId::GetBankCoin, MakeUIArgs(3));
    app.StepFrames(34);
    tool.Save("piggy_fill.png");
    app.StepFrames(200);
    data.SetBankCoin(8000);
    eng::Random::Seed(5);
    mgr.Open(UIId::GetBankCoin, MakeUIArgs(2));
    app.StepFrames(100);
    tool.Save("piggy_fill_full.png");
    app.StepFrames(200);
    mgr.CloseImmediately(UIId::GetBankCoin);

    // The daily sign-in on day 4 (three days claimed) with today's highlight, and the spin
    // wheel turning with its bulbs lit, then landed, over the home again.
    match.ClearMatch(true);
    mgr.CloseImmediately(UIId::Match);
    mgr.CloseImmediately(UIId::GameBackGround);
    mgr.Open(UIId::Main, MakeUIArgs(false, false));
    app.StepFrames(60);
    for (int i = 0; i < 3; ++i) data.NextSignIndex();
    mgr.Open(UIId::Sign);
    app.StepFrames(62);
    tool.Save("sign_highlight.png");
    app.StepFrames(90);
    tool.Save("sign.png");
    mgr.CloseImmediately(UIId::Sign);
    app.StepFrames(2);
    data.SetFirstTimeSpin(false);
    mgr.Open(UIId::Spin);
    app.StepFrames(40);
    tool.Save("spin.png");
    if (auto* spin = dynamic_cast<UISpinView*>(mgr.GetCtrl(UIId::Spin)->GetView())) {
        eng::Random::Seed(5);
        spin->OnCoinSpinClick();
        app.StepFrames(70);
        tool.Save("spin_turning.png");
        for (int i = 0; i < 900 && spin->Spinning(); ++i) app.StepFrames(1);
        mgr.CloseImmediately(UIId::GetAward);
        mgr.CloseImmediately(UIId::PropAdd);
        mgr.CloseImmediately(UIId::ShowCongratulation);
        mgr.CloseImmediately(UIId::CoinAdd);
        app.StepFrames(2);
        tool.Save("spin_landed.png");
    }
    mgr.CloseImmediately(UIId::Spin);
    fs::remove_all(work, ec);
    return tool.ExitCode();
}
