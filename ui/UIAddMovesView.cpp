/*
 * Runs the offer to go on once the moves are spent, from picking the buttons to adding moves or
 * ending the level. The controller passes the open arguments to the view and listens for payment
 * and video events, since those rewards arrive after the tap that asked for them. OnShow chooses
 * the buttons from the revive count, so the count must be set before it runs. The ways to continue
 * meet in _continueGame, while closing goes through _loseWarningRoutine or _declineRoutine. The
 * routines behind both are static, because the screen may close while they run.
 */
#include "ui/UIAddMovesView.h"

#include <algorithm>

#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "platform/AdjustMgr.h"
#include "platform/AndroidBridge.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/SDKInterface.h"
#include "platform/StorePackage.h"
#include "platform/VideoAdReason.h"
#include "ui/PopupSkin.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIAddMovesViewBinding;

BG_UI_COMPONENT(UIAddMovesView, "UIAddMovesView");
// Pairs node paths with the component kind expected there; the Get calls below ask for the same
// kinds, so change both together.
BG_UI_BINDING(UIAddMovesViewBinding, "KTV_UI_ADDMOVES",
              {{B::kUiBg, ui::Kind<ui::Image>()},
               {B::kMain, ui::Kind<ui::RectTransform>()},
               {B::kBg, ui::Kind<ui::Image>()},
               {B::kInnerBg, ui::Kind<ui::Image>()},
               {B::kTitleBg, ui::Kind<ui::Image>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kClose, ui::Kind<ui::Button>()},
               {B::kCloseBg, ui::Kind<ui::Image>()},
               {B::kNormalContent, ui::Kind<ui::RectTransform>()},
               {B::kGoalDesc, ui::Kind<ui::Text>()},
               {B::kKill, ui::Kind<eng::Node>()},
               {B::kCollectContent, ui::Kind<ui::RectTransform>()},
               {B::kCollectDesc, ui::Kind<ui::Text>()},
               {B::kCollectImg, ui::Kind<ui::Image>()},
               {B::kCollectCount, ui::Kind<ui::Text>()},
               {B::kFreeBtn, ui::Kind<ui::Button>()},
               {B::kFreeAward, ui::Kind<ui::RectTransform>()},
               {B::kFreeTxt, ui::Kind<ui::Text>()},
               {B::kCoinBtn, ui::Kind<ui::Button>()},
               {B::kCoinAward, ui::Kind<ui::RectTransform>()},
               {B::kCoinTxt, ui::Kind<ui::Text>()},
               {B::kPrice, ui::Kind<ui::Text>()},
               {B::kAdBtn, ui::Kind<ui::Button>()},
               {B::kAdAward, ui::Kind<ui::RectTransform>()},
               {B::kAdTxt, ui::Kind<ui::Text>()},
               {B::kAdFreeTxt, ui::Kind<ui::Text>()},
               {B::kPayBtn, ui::Kind<ui::Button>()},
               {B::kPayAward, ui::Kind<ui::RectTransform>()},
               {B::kPayTxt, ui::Kind<ui::Text>()},
               {B::kBottom, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(AddMoves, UIAddMovesCtrl);

void UIAddMovesView::DescribeFields(ui::FieldSet<UIAddMovesView>& f) {
    f.Field("PropPrefab", &UIAddMovesView::PropPrefab)
        .Field("AwardPrefab", &UIAddMovesView::AwardPrefab)
        .Field("Gift1Bg", &UIAddMovesView::Gift1Bg)
        .Field("Gift2Bg", &UIAddMovesView::Gift2Bg)
        .Field("Gift3Bg", &UIAddMovesView::Gift3Bg)
        .Field("Gift1CoinBg", &UIAddMovesView::Gift1CoinBg)
        .Field("Gift2CoinBg", &UIAddMovesView::Gift2CoinBg)
        .Field("Gift3CoinBg", &UIAddMovesView::Gift3CoinBg);
    PopupSkin::Fields(f, &UIAddMovesView::Skin);
}

// ---- Controller ----

void UIAddMovesCtrl::SetArgs(const UIArgs& args) {
    // Argument 0 is the difficulty and argument 1 the revive count; both go straight into the
    // view, so without a view there is nothing to do.
    UIAddMovesView* v = View();
    if (!v) return;
    v->SetTheme(UIArg<LevelDifficulty>(Id(), args, 0, LevelDifficulty::Normal));
    v->SetReviveCount(args.size() < 2 ? 0 : UIArg<int>(Id(), args, 1, 0));
}

void UIAddMovesCtrl::OnOpen() {
    // The handlers are filed under this controller, and OnClose removes them by the same key, so
    // the two lists of events must stay matched.
    ZEventSystem::Regist(EventType::OnPaySuccess, this, ZeventHandler(this, [this](const EventArgs& a) { _onPaySuccess(a); }));
    ZEventSystem::Regist(EventType::OnVideoAdOver, this, ZeventHandler(this, [this](const EventArgs& a) { _onVideoAdOver(a); }));
}

void UIAddMovesCtrl::OnClose() {
    ZEventSystem::Unregist(EventType::OnPaySuccess, this);
    ZEventSystem::Unregist(EventType::OnVideoAdOver, this);
}

// The claim is tried only after the pack proves to be Revive, because && stops early; a payment
// for another pack is left unclaimed here. The moves are granted only if the claim succeeds.
void UIAddMovesCtrl::_onPaySuccess(const EventArgs& args) {
    if (args.empty() || !View()) return;
    // Gift packs come only from the gift panel, which this offer never shows.
    if (EventArg<StorePackage>(args, 0) == StorePackage::Revive && SDKInterface::ClaimPurchase(StorePackage::Revive))
        View()->OnRevivePaid();
}

void UIAddMovesCtrl::_onVideoAdOver(const EventArgs& args) {
    if (args.empty() || !View()) return;
    // The event's first argument is the reason the video was played for; a video for another
    // reason gives nothing here.
    if (EventArg<VideoAdReason>(args, 0) == VideoAdReason::AddMoves) View()->OnVideoReward();
}

// ---- View ----

void UIAddMovesView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kClose, [this] { _onCloseClick(); });
    BindClick(kFreeBtn, [this] { _onFreeContinueClick(); });
    BindClick(kCoinBtn, [this] { _onCoinContinueClick(); });
    BindClick(kAdBtn, [this] { _onVideoClick(); });
    BindClick(kPayBtn, [this] { _onPayClick(); });
    // This label holds a currency code and a price, so its length varies from one store to the
    // next.
    ExtensionUtil::EnableBestFit(Get<ui::Text>(kPayTxt));
}

void UIAddMovesView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTitle), "OutOfMoves");
    lang.SetText(Get<ui::Text>(kCoinTxt), "Continue");
    lang.SetText(Get<ui::Text>(kAdTxt), "Watch");
    lang.SetText(Get<ui::Text>(kAdFreeTxt), "Free");
    lang.SetText(Get<ui::Text>(kFreeTxt), "Continue");
    lang.SetText(Get<ui::Text>(kCollectDesc), "YouWillLose");
    // Goal and price are put together from current values rather than one fixed key, so a text
    // refresh has to rebuild them as well.
    _refreshGoalAndPrice();
}

void UIAddMovesView::SetTheme(LevelDifficulty difficulty) {
    // Each difficulty other than Normal gets the same hard skin and title outline.
    const bool hard = difficulty != LevelDifficulty::Normal;
    PopupSkin::Apply(Skin, hard,
                     {Get<ui::Image>(kBg), Get<ui::Image>(kInnerBg), Get<ui::Image>(kTitleBg), Get<ui::Image>(kCloseBg)});
    PopupSkin::SetOutlineColor(Find(kTitle), hard ? 0x602CBF : 0x0057C5);
}

void UIAddMovesView::_refreshGoalAndPrice() {
    MatchLogic& match = MatchLogic::Instance();
    auto& lang = LanguageMgr::Instance();
    const int left = match.TargetLeft();
    // Up to five remaining targets are counted in the text: 5 left passes the number, 6 left uses
    // the general goal line without one.
    if (left < 6) lang.SetGoalTextFormat(Get<ui::Text>(kGoalDesc), match.GoalKind(), true, left);
    else lang.SetGoalText(Get<ui::Text>(kGoalDesc), match.GoalKind(), false);
    const CommodityInfoMgr& prices = CommodityInfoMgr::Instance();
    if (ui::Text* t = Get<ui::Text>(kPayTxt))
        t->setText(Fmt("{0} {1}", prices.GetCurrencyCode(StorePackage::Revive), prices.GetPriceStr(StorePackage::Revive)));
}

void UIAddMovesView::OnShow() {
    // An earlier showing may have ended on the warning panel, with the normal content slid off to
    // the left and hidden, so both panels and the flag go back to their start.
    _warningShown = false;
    PopupSkin::Show(Find(kCollectContent), false);
    eng::Node* normal = Find(kNormalContent);
    ExtensionUtil::SetAnchoredPos(normal, {0, 0});
    PopupSkin::Show(normal, true);

    const bool video = SDKInterface::IsVideoReady(VideoAdReason::AddMoves);
    if (video) {
        AdjustMgr::Instance().LogEvent("2_revive_video_button_imp");
        SDKInterface::TrackTA("ad_show_button", {{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::AddMoves)}});
    }
    // Picks its prefab by _reviveCount, so it belongs here, after SetReviveCount, and not in
    // OnInit.
    _buildAwardNodes();

    const int state = _getFreeReviveState();
    // Kept for the tap: _onFreeContinueClick spends a ticket only when this is false, so a grant
    // that ends while the offer is open still counts.
    _freeRevive = state == 1;
    // State 0 or 1 leaves the free button alone on the screen; -1 shows coins plus either the
    // video or the pack.
    if (state >= 0) {
        PopupSkin::Show(Find(kFreeBtn), true);
        PopupSkin::Show(Find(kCoinBtn), false);
        PopupSkin::Show(Find(kAdBtn), false);
        PopupSkin::Show(Find(kPayBtn), false);
    } else {
        const int maxLevel = PlayerDataMgr::Instance().GetMaxLevel();
        // Below level 10 the video button shows at the first revive even with no video ready, as
        // its tap plays none. At level 30 with no video ready, or at a second revive, the pack
        // takes its place.
        const bool videoChoice = (video || maxLevel < 10) && _reviveCount == 1;
        PopupSkin::Show(Find(kFreeBtn), false);
        PopupSkin::Show(Find(kCoinBtn), true);
        PopupSkin::Show(Find(kAdBtn), videoChoice);
        PopupSkin::Show(Find(kPayBtn), !videoChoice);
        if (videoChoice) {
            // Exactly one of the two labels is on: at level 9 the free one, at level 10 the watch
            // one.
            PopupSkin::Show(Find(kAdFreeTxt), maxLevel < 10);
            PopupSkin::Show(Find(kAdTxt), maxLevel >= 10);
        }
    }
    // The price climbs by 1000 with each revive: 900 for the first, 1900 for the second, 2900 for
    // the third. The coin tap charges this stored value, so it matches the number shown.
    _coinPrice = _reviveCount * 1000 - 100;
    if (ui::Text* t = Get<ui::Text>(kPrice)) t->setText(std::to_string(_coinPrice));
    _refreshGoalAndPrice();
    _giftPanelShown = false;
    _giftBought = false;
    PopupSkin::Show(Find(kBottom), false);
}

void UIAddMovesView::OnHide() {
    if (BoardCamera::Instance().BannerShown) AndroidBridge::ShowBanner();
}

eng::Routine UIAddMovesView::OpenAnim() {
    // The offer takes taps a frame after it opens while the pop plays on.
    eng::Sequence pop = GameUtil::PopScaleSequence(Find(kMain));
    (void)pop;
    co_await eng::NextFrame();
}

eng::Routine UIAddMovesView::CloseAnim() { co_await eng::NextFrame(); }

void UIAddMovesView::_buildAwardNodes() {
    // Each show builds new copies under the same buttons, so the old ones go first or they would
    // pile up; empty references are passed over.
    for (auto& n : _awardNodes)
        if (eng::Node* node = n.get()) eng::Node::Destroy(node);
    _awardNodes.clear();
    if (AwardPrefab.empty()) return;
    // Later revives reuse the last prefab: with three prefabs, revive 2 takes index 1 and revive 5
    // stays at index 2. The empty check above keeps the upper bound from falling to -1.
    const int index = std::clamp(_reviveCount - 1, 0, static_cast<int>(AwardPrefab.size()) - 1);
    const ui::TemplateRef& tpl = AwardPrefab[index];
    if (!tpl) return;
    // The list holds the binding constants themselves, which is why the pointer comparison with
    // kAdAward in the loop works; paths built at run time would need a text comparison.
    for (const char* parent : {kCoinAward, kAdAward, kPayAward, kFreeAward}) {
        eng::Node* at = Find(parent);
        if (!at) continue;
        eng::Node* copy = tpl.Instantiate(at);
        if (!copy) continue;
        _awardNodes.emplace_back(copy);
        // The video gives three moves, not five.
        if (parent == kAdAward)
            if (eng::Node* icon = copy->Find("addmove"))
                if (auto* img = icon->GetComponent<ui::Image>()) img->setSprite(ResRef::GetPropSprite(PropType::PropPreMove3));
    }
}

int UIAddMovesView::_getFreeReviveState() const {
    // Answers 1 for a running grant, 0 for a ticket and -1 for neither. Only the first revive can
    // be free.
    if (_reviveCount != 1) return -1;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // The grant is tested before the ticket, so no ticket is spent while a grant still runs.
    if (!data.IsLimitOver(PropType::LimitRevive)) return 1;
    if (data.GetPropCount(PropType::ReviveTicket) > 0) return 0;
    return -1;
}

// ---- Continues ----

void UIAddMovesView::_continueGame(int moves, int amount, int kind) {
    // The kind goes to TrackRevive: 0 is the paid pack, 1 coins, 2 a free revive, 3 the ad button
    // below level 10 and -1 a watched video. The revive count is copied in because the routine has
    // no view to ask later.
    RoutineTask::Get()->Run(_continueRoutine(moves, amount, kind, _reviveCount));
    UIMgr::Instance().Close(UIId::AddMoves);
}

eng::Routine UIAddMovesView::_continueRoutine(int moves, int amount, int kind, int reviveCount) {
    SoundMgr::Instance().PauseMusic(false);
    // A negative cost adds moves: 5 passes -5.
    MatchLogic::Instance().CostMoves(-moves, true);
    // Boosters wait until the offer has closed, so they do not go off behind it.
    co_await GameUtil::WaitUIClosed(UIId::AddMoves);
    ShootManager& shooter = ShootManager::Instance();
    // Leftovers from earlier are dropped, then the second revive queues a Bomb and the third or
    // later a Bomb followed by a Rocket; the first queues nothing.
    shooter.QueuedProps.clear();
    if (reviveCount >= 2) shooter.QueuedProps.push_back(MatchPropKind::Bomb);
    if (reviveCount >= 3) shooter.QueuedProps.push_back(MatchPropKind::Rocket);
    while (shooter.IsQueueBusy()) co_await eng::NextFrame();
    // Runs only after the wait above sees the queue idle, so the new boosters do not cut into one
    // still at work.
    shooter.UseNextQueuedProp();
    MatchLogic::Instance().TrackRevive(amount, kind);
}

void UIAddMovesView::_onFreeContinueClick() {
    // A ticket is taken only when no grant covers the revive; the amount tracked below is then 1
    // instead of 0.
    if (!_freeRevive) PlayerDataMgr::Instance().AddProp(PropType::ReviveTicket, -1, ResourceChangeReason::None);
    MatchLogic::Instance().Counters.RevivedFree = true;
    _continueGame(5, _freeRevive ? 0 : 1, 2);
}

void UIAddMovesView::_onCoinContinueClick() {
    // AddProp both charges the coins and tells whether it could. On false the shop opens while
    // this offer stays open, and no revive is logged or counted.
    if (!PlayerDataMgr::Instance().AddProp(PropType::Coin, -_coinPrice, ResourceChangeReason::CoinReviveCost)) {
        UIMgr::Instance().Open(UIId::Shop, MakeUIArgs(std::string("G0"), std::string("Revive")));
        return;
    }
    AdjustMgr::Instance().LogEventOnce("1_revive_usecoin_buy");
    AdjustMgr::Instance().LogEvent("2_revive_usecoin_buy");
    MatchLogic::Instance().Counters.RevivedByCoins = true;
    _continueGame(5, _coinPrice, 1);
}

void UIAddMovesView::_onVideoClick() {
    // The same border as in OnShow: up to level 9 the three moves come at once with no video, from
    // level 10 a video must be watched first.
    if (PlayerDataMgr::Instance().GetMaxLevel() <= 9) {
        _continueGame(3, 0, 3);
        return;
    }
    AdjustMgr::Instance().LogEvent("2_revive_video_button_click");
    SDKInterface::TrackTA("ad_click_button", {{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::AddMoves)}});
    // Nothing is granted here; the reward comes through the controller's OnVideoAdOver handler,
    // which calls OnVideoReward.
    SDKInterface::PlayVideo(VideoAdReason::AddMoves);
}

void UIAddMovesView::OnVideoReward() {
    MatchLogic& match = MatchLogic::Instance();
    match.Counters.RevivedByVideo = true;
    _continueGame(3, 0, -1);
}

// Only starts the payment; the moves follow in OnRevivePaid once the controller has claimed the
// purchase.
void UIAddMovesView::_onPayClick() { SDKInterface::Pay(StorePackage::Revive, "G"); }

void UIAddMovesView::OnRevivePaid() {
    MatchLogic::Instance().Counters.RevivedByPurchase = true;
    AdjustMgr::Instance().LogEventOnce("1_revive_iap_pay");
    AdjustMgr::Instance().LogEvent("2_revive_iap_pay");
    _continueGame(5, 0, 0);
}

// ---- Declining ----

void UIAddMovesView::_onCloseClick() {
    MatchLogic& match = MatchLogic::Instance();
    // The warning needs activity state 1, at least one collected item and no earlier warning in
    // this showing; otherwise the tap declines right away.
    if (PlayerDataMgr::Instance().GetActivityCollectState() == 1 && match.ActivityCount() >= 1 && !_warningShown)
        RoutineTask::Get()->Run(_loseWarningRoutine(eng::Ref<UIAddMovesView>(this)));
    else RoutineTask::Get()->Run(_declineRoutine());
}

eng::Routine UIAddMovesView::_loseWarningRoutine(eng::Ref<UIAddMovesView> self) {
    // The view is held through a Ref because it may be gone by the time the slide ends.
    UIAddMovesView* v = self.get();
    if (!v) co_return;
    MatchLogic& match = MatchLogic::Instance();
    if (ui::Image* img = v->Get<ui::Image>(kCollectImg)) img->setSprite(ResRef::GetCollectGoalSprite(match.ActivityKind()));
    if (ui::Text* t = v->Get<ui::Text>(kCollectCount)) t->setText(std::to_string(match.ActivityCount()));
    ui::RectTransform* front = UIViewRoot::Instance ? UIViewRoot::Instance->GetFrontRoot() : nullptr;
    // The width of the front root is the slide distance, with the design width as a fallback when
    // there is no root.
    const float w = front ? front->rect().w : UIViewRoot::DesignWidth;
    eng::Node* normal = v->Find(kNormalContent);
    eng::Node* collect = v->Find(kCollectContent);
    ExtensionUtil::SetAnchoredPos(normal, {0, 0});
    // The warning waits one full width to the right before it is shown, so it does not flash over
    // the normal content. With a width of 1080 it travels from 1080 to 0 while the normal content
    // ends at -1080.
    ExtensionUtil::SetAnchoredPos(collect, {w, 0});
    PopupSkin::Show(collect, true);
    eng::Sequence slide = tw::NewSequence();
    slide.Append(tw::AnchorMove(ui::RectTransform::Of(normal), {-w, 0}, 0.3f).SetEase(eng::Ease::InSine));
    slide.Append(tw::AnchorMove(ui::RectTransform::Of(collect), {0, 0}, 0.3f).SetEase(eng::Ease::InSine));
    co_await slide;
    // Read again after the wait; the pointer from before the slide must not be used here.
    v = self.get();
    if (!v) co_return;
    PopupSkin::Show(v->Find(kNormalContent), false);
    // Set only once the warning is fully in place; from then on the next close tap declines.
    v->_warningShown = true;
}

eng::Routine UIAddMovesView::_declineRoutine() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // Both counters rise with each decline, but only the refusal count is set back when the next
    // offer is made.
    data.SetRefuseAddMoveTimes(data.GetRefuseAddMoveTimes() + 1);
    data.SetCloseAddMoveTimes(data.GetCloseAddMoveTimes() + 1);
    const int refused = data.GetRefuseAddMoveTimes();
    bool offer = false;
    if (data.GetDontGiveUpUnlock()) {
        const double minutes = eng::DeviceClock::Now().SecondsSince(data.GetPopGiftTime()) / 60.0;
        // Once unlocked, the offer needs three refusals since the last one, at least ten minutes
        // and a pop count of at most 4. With 3 refusals, 540 seconds give 9 minutes and no offer,
        // while 600 seconds give 10 and pass.
        offer = refused >= 3 && data.GetPopDontGiveUpTimes() <= 4 && minutes >= 10;
    } else if (refused >= 2) {
        // Before the unlock two refusals are enough, and neither the time nor the pop count is
        // looked at.
        offer = true;
        data.SetDontGiveUpUnlock(true);
    }
    if (offer) {
        // The level is not ended on this path: the routine returns before _gameOverRoutine, with
        // the revive offer still open.
        UIMgr::Instance().Open(UIId::DontGiveUp, MakeUIArgs(MatchLogic::Instance().Difficulty()));
        data.SetPopDontGiveUpTimes(data.GetPopDontGiveUpTimes() + 1);
        data.SetRefuseAddMoveTimes(0);
        data.MarkPopGift();
        co_return;
    }
    co_await _gameOverRoutine();
}

eng::Routine UIAddMovesView::_gameOverRoutine() {
    UIMgr::Instance().Close(UIId::AddMoves);
    // GameOver waits until the controller reports the screen closed; with no controller it follows
    // at once.
    UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::AddMoves);
    while (ctrl && ctrl->IsOpen) co_await eng::NextFrame();
    MatchLogic::Instance().GameOver();
}
