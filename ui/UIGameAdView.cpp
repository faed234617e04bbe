/*
 * Offers a rewarded video in exchange for a booster. The controller hands the view the booster
 * from its arguments and, from OnOpen to OnClose, listens for finished videos. The watch button
 * merely starts one; the reward comes back through that event to OnVideoReward, which stores the
 * booster in the match and closes the popup. Two tween sequences run the look: one for the
 * entrance, and an endless one for the icons that has to be killed by hand.
 */
#include "ui/UIGameAdView.h"

#include "core/ExtensionUtil.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "match/MatchLogic.h"
#include "platform/AdjustMgr.h"
#include "platform/SDKInterface.h"
#include "platform/VideoAdReason.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIGameAdViewBinding;

BG_UI_COMPONENT(UIGameAdView, "UIGameAdView");
BG_UI_BINDING(UIGameAdViewBinding, "KTV_UI_GAME_AD",
              {{B::kGift, ui::Kind<ui::RectTransform>()},
               {B::kHor, ui::Kind<ui::RectTransform>()},
               {B::kRocket, ui::Kind<ui::RectTransform>()},
               {B::kSame, ui::Kind<ui::RectTransform>()},
               {B::kBomb, ui::Kind<ui::RectTransform>()},
               {B::kDesc, ui::Kind<ui::Text>()},
               {B::kWatch, ui::Kind<ui::Button>()},
               {B::kWatchTxt, ui::Kind<ui::Text>()},
               {B::kNoWatch, ui::Kind<ui::Button>()},
               {B::kNoWatchTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(GameAd, UIGameAdCtrl);

namespace {
// The index here is also the index into _iconPositions, which holds four places: a fifth icon
// needs a longer array.
constexpr const char* kIcons[] = {B::kHor, B::kRocket, B::kSame, B::kBomb};
}  // namespace

// ---- Controller ----

void UIGameAdCtrl::SetArgs(const UIArgs& args) {
    // Without a booster the offer grants Coin, which the match takes for nothing.
    if (UIGameAdView* v = View()) v->SetPropKind(UIArg<PropType>(Id(), args, 0, PropType::Coin));
}

void UIGameAdCtrl::OnOpen() {
    ZEventSystem::Regist(EventType::OnVideoAdOver, this, ZeventHandler(this, [this](const EventArgs& a) { _onVideoAdOver(a); }));
}

void UIGameAdCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnVideoAdOver, this); }

// A video played for another reason must not pay out here, so the reason is compared first. An
// event without arguments, or one that finds no view, is dropped.
void UIGameAdCtrl::_onVideoAdOver(const EventArgs& args) {
    if (args.empty() || !View()) return;
    if (EventArg<VideoAdReason>(args, 0) == VideoAdReason::GamingAward) View()->OnVideoReward();
}

// ---- View ----

void UIGameAdView::OnInit() {
    UIViewBase::OnInit();
    // The icons' places are read once, before a tween has moved them; read later, they could be
    // caught in mid-float and drift further with each show.
    for (size_t i = 0; i < std::size(kIcons); ++i) _iconPositions[i] = ExtensionUtil::GetAnchoredPos(Find(kIcons[i]));
    _watchBtnRect = Get<ui::RectTransform>(kWatch);
    _noWatchBtnRect = Get<ui::RectTransform>(kNoWatch);
    BindClick(kWatch, [this] { _onWatchClick(); });
    BindClick(kNoWatch, [this] { _onNoThanksClick(); });
}

void UIGameAdView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kDesc), "WatchVideoGetProp");
    lang.SetText(Get<ui::Text>(kWatchTxt), "Watch");
    lang.SetText(Get<ui::Text>(kNoWatchTxt), "NoThanks");
}

void UIGameAdView::OnShow() {
    _playShowAnim();
    AdjustMgr::Instance().LogEvent("2_failed_retry_video_button_imp");
}

void UIGameAdView::OnHide() { _killTweens(); }

void UIGameAdView::OnViewDestroy() {
    _killTweens();
    UIViewBase::OnViewDestroy();
}

void UIGameAdView::_playShowAnim() {
    // An earlier show may still have sequences alive; left running, they would drive the same
    // nodes as the new ones.
    _killTweens();
    eng::Node* gift = Find(kGift);
    eng::Node* watch = _watchBtnRect ? _watchBtnRect->node() : nullptr;
    eng::Node* noWatch = _noWatchBtnRect ? _noWatchBtnRect->node() : nullptr;
    for (eng::Node* n : {gift, watch, noWatch})
        if (n) n->setLocalScale(0.0f);
    // The panel pops, its icons start to float, the watch button pops, and the decline button
    // shows a second later: 1.6 s after the show.
    const eng::Ref<UIGameAdView> self(this);
    _showSeq = tw::NewSequence();
    _showSeq.Append(tw::Scale(gift, 1.0f, 0.3f).SetEase(eng::Ease::OutBack));
    // Fires just as the panel's 0.3 s pop ends. It tests the Ref before using the view, which may
    // be gone by then.
    _showSeq.InsertCallback(0.3f, [self] {
        if (UIGameAdView* v = self.get()) v->_startFloatLoop();
    });
    _showSeq.Append(tw::Scale(watch, 1.0f, 0.3f).SetEase(eng::Ease::OutBack));
    _showSeq.AppendInterval(1.0f);
    _showSeq.Append(tw::Scale(noWatch, 1.0f, 0.0f));
}

void UIGameAdView::_startFloatLoop() {
    if (_floatSeq.valid()) _floatSeq.Kill();
    _floatSeq = tw::NewSequence();
    for (size_t i = 0; i < std::size(kIcons); ++i) {
        eng::Node* icon = Find(kIcons[i]);
        if (!icon) continue;
        // Back to the start pose first, so a restarted loop does not begin in mid-swing. An icon
        // placed at (100, 50) goes to (100, 70) and 20 degrees in 2 s, then back in the next 2 s.
        ExtensionUtil::SetAnchoredPos(icon, _iconPositions[i]);
        icon->setLocalEuler({0, 0, 0});
        _floatSeq.Insert(0.0f, tw::AnchorMove(ui::RectTransform::Of(icon), _iconPositions[i] + eng::Vec2{0, 20}, 2.0f)
                                   .SetEase(eng::Ease::Linear));
        _floatSeq.Insert(0.0f, tw::LocalRotateZ(icon, 20.0f, 2.0f));
    }
    _floatSeq.SetLoops(-1, eng::LoopType::Yoyo);
}

// The handles are replaced with empty ones, so a second call, as from OnHide and then
// OnViewDestroy, finds nothing to kill.
void UIGameAdView::_killTweens() {
    if (_showSeq.valid()) _showSeq.Kill();
    if (_floatSeq.valid()) _floatSeq.Kill();
    _showSeq = eng::Sequence();
    _floatSeq = eng::Sequence();
}

void UIGameAdView::_onWatchClick() {
    AdjustMgr::Instance().LogEvent("2_failed_retry_video_button_click");
    SDKInterface::TrackTA("ad_click_button",
                          TAProperties{{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::GamingAward)}});
    // The popup is not closed here: it stays up until the reward event arrives or the player
    // declines.
    SDKInterface::PlayVideo(VideoAdReason::GamingAward);
}

void UIGameAdView::OnVideoReward() {
    MatchLogic& match = MatchLogic::Instance();
    // Stored before the popup closes, because the start sequence picks the booster up after that.
    match.GameAdProp = _propKind;
    UIMgr::Instance().Close(UIId::GameAd);
    match.Counters.PropVideoTaken = true;
}

// The start sequence reset GameAdProp to Coin before it opened the offer: declining grants nothing.
void UIGameAdView::_onNoThanksClick() { UIMgr::Instance().Close(UIId::GameAd); }
