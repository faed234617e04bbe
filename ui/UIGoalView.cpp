/*
 * Slides a banner with the level's goal across the screen and keeps the shooter paused from OnShow
 * to OnHide. The controller picks the skin from the open arguments and, between OnOpen and
 * OnClose, turns a finished AddMove5 video into a call to OnVideoReward. OnShow fills the icon and
 * text, decides whether the offer is visible and starts a timed sequence that ends by closing the
 * screen through UIMgr. A tap or a reward replaces that sequence with a faster exit, which closes
 * the screen the same way. Both animations move the same rect, so one has to be stopped before the
 * other starts.
 */
#include "ui/UIGoalView.h"

#include "board/LevelDifficulty.h"
#include "core/ConfigMgr.h"
#include "core/ExtensionUtil.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "core/ZEventListener.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "platform/AdjustMgr.h"
#include "platform/SDKInterface.h"
#include "platform/VideoAdReason.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIGoalViewBinding;

BG_UI_COMPONENT(UIGoalView, "UIGoalView");
BG_UI_BINDING(UIGoalViewBinding, "KTV_UI_GOAL",
              {{B::kSkipBtn, ui::Kind<ui::Button>()},
               {B::kMain, ui::Kind<ui::RectTransform>()},
               {B::kMainBg, ui::Kind<ui::Image>()},
               {B::kGoalDesc, ui::Kind<ui::Text>()},
               {B::kIcon, ui::Kind<ui::Image>()},
               {B::kBtnBg, ui::Kind<ui::Image>()},
               {B::kAdBtn, ui::Kind<ui::Button>()},
               {B::kAdDesc, ui::Kind<ui::Text>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kOffer, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(Goal, UIGoalCtrl);

void UIGoalView::DescribeFields(ui::FieldSet<UIGoalView>& f) {
    f.Field("NormalBg", &UIGoalView::NormalBg)
        .Field("HardBg", &UIGoalView::HardBg)
        .Field("NormalBtnBg", &UIGoalView::NormalBtnBg)
        .Field("HardBtnBg", &UIGoalView::HardBtnBg);
}

namespace {
// Leaves the current sprite in place when the image or the new sprite is null, so an unset skin
// field keeps what is already shown.
void SetSprite(ui::Image* img, const eng::SpritePtr& s) {
    if (img && s) img->setSprite(s);
}
}  // namespace

void UIGoalView::OnInit() {
    UIViewBase::OnInit();
    ui::RectTransform* front = UIViewRoot::Instance ? UIViewRoot::Instance->GetFrontRoot() : nullptr;
    // How far left or right of the centre the banner parks off screen; without a front root the
    // design width stands in.
    _width = front ? front->rect().w : UIViewRoot::DesignWidth;
    // Read once here, before any slide has moved the rect; the slides keep this y and change only
    // x.
    _baseY = ExtensionUtil::GetAnchoredPos(Find(kMain)).y;
    BindClick(kAdBtn, [this] { _onVideo(); });
    // The skip is a tap on the empty screen: no button sound.
    if (ZEventListener* skip = ZEventListener::Get(Find(kSkipBtn))) skip->OnClick = [this] { SlideOut(); };
    if (ui::RectTransform* rt = ui::RectTransform::Of(node()); rt && UIViewRoot::Instance) {
        // Lowers the top edge by the safe area: an offset of 0 with an area of 44 becomes -44. The
        // change is relative to the current offset, so a second run on the same instance would
        // lower the edge again.
        const eng::Vec2 max = rt->offsetMax();
        rt->setOffsetMax({max.x, max.y - UIViewRoot::Instance->GetSafeAreaTop()});
    }
}

void UIGoalView::OnRefreshText() {
    LanguageMgr& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kAdDesc), "Free");
    lang.SetText(Get<ui::Text>(kTitle), "GOAL");
    lang.SetText(Get<ui::Text>(kOffer), "PropPreMove3");
    lang.SetGoalText(Get<ui::Text>(kGoalDesc), MatchLogic::Instance().GoalKind(), false);
}

void UIGoalView::OnShow() {
    MatchLogic& match = MatchLogic::Instance();
    if (ui::Image* icon = Get<ui::Image>(kIcon)) {
        icon->setSprite(ResRef::GetGoalSprite(match.GoalKind()));
        // With no sprite for this goal the image is switched off instead of drawing an empty one.
        icon->setEnabled(icon->sprite() != nullptr);
    }
    LanguageMgr::Instance().SetGoalText(Get<ui::Text>(kGoalDesc), match.GoalKind(), false);
    // The pause is held per reason, so OnHide has to clear this same reason to let the shooter go.
    ShootManager::Instance().IsPaused.Set(PauseReason::GoalBanner, true);
    const bool ready = SDKInterface::IsVideoReady(VideoAdReason::AddMove5);
    // The offer needs a ready video, a level set other than 3 and no replay. The ad button and its
    // texts are children of this node, so they appear and vanish with it.
    if (eng::Node* offer = Find(kBtnBg)) offer->SetActive(ready && ConfigMgr::GetLevelSet(match.Level()) != 3 && !match.IsReplaying);
    AdjustMgr::Instance().LogEvent("2_star_page_imp");
    if (ready) {
        AdjustMgr::Instance().LogEvent("2_starpage_add5ballvideo_button_imp");
        SDKInterface::TrackTA("ad_show_button",
                              TAProperties{{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::AddMove5)}});
    }
    _slideIn();
}

void UIGoalView::OnHide() {
    ShootManager::Instance().IsPaused.Set(PauseReason::GoalBanner, false);
    // A banner closed from outside (a scene switch) must not close a later one when its
    // slide would have ended.
    _killSlides();
}

void UIGoalView::SetHardSkin(int difficulty) {
    const bool hard = difficulty != static_cast<int>(LevelDifficulty::Normal);
    SetSprite(Get<ui::Image>(kMainBg), hard ? HardBg : NormalBg);
    SetSprite(Get<ui::Image>(kBtnBg), hard ? HardBtnBg : NormalBtnBg);
}

bool UIGoalView::IsOfferShown() {
    eng::Node* offer = Find(kBtnBg);
    return offer && offer->activeSelf();
}

// The prop and the counter are set before SlideOut, so the moves are granted even when the banner
// is already leaving and SlideOut returns early.
void UIGoalView::OnVideoReward() {
    MatchLogic& match = MatchLogic::Instance();
    match.AddPreProp(PreGameProp::Move3);
    match.Counters.GoalVideoTaken = true;
    SlideOut();
}

// The handles are emptied after the kill, so a later valid() test finds nothing left to stop.
void UIGoalView::_killSlides() {
    if (_sequence.valid()) _sequence.Kill();
    _sequence = {};
    if (_slideOut.valid()) _slideOut.Kill();
    _slideOut = {};
}

// Plays entry, stay and exit as one sequence: 0.6 + 2.0 + 0.5 = 3.1 seconds, after which its
// completion closes the screen.
void UIGoalView::_slideIn() {
    _killSlides();
    auto* main = Get<ui::RectTransform>(kMain);
    if (!main) return;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_DIALOG_IN, 0.01f, 1.0f);
    main->setAnchoredPosition({-_width, _baseY});
    _sequence = tw::NewSequence();
    eng::Tween in = tw::AnchorMove(main, {0, _baseY}, kSlideInSeconds);
    in.SetEase(eng::Ease::OutBack, 1.1f);
    eng::Tween out = tw::AnchorMove(main, {_width, _baseY}, kSlideOutSeconds);
    out.SetEase(eng::Ease::InBack, 1.1f);
    const float baseY = _baseY;
    // The callback runs seconds later, so it holds a Ref it can test and a copied y instead of the
    // raw pointer.
    eng::Ref<ui::RectTransform> rect(main);
    _sequence.Append(in)
        .AppendInterval(kStaySeconds)
        .AppendCallback([rect, baseY] {
            SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_DIALOG_OUT, 0.01f, 1.0f);
            if (rect) rect->setAnchoredPosition({0, baseY});
        })
        .Append(out);
    _sequence.OnComplete([] { UIMgr::Instance().Close(UIId::Goal); });
}

void UIGoalView::SlideOut() {
    auto* main = Get<ui::RectTransform>(kMain);
    // Once leaving, a second tap or a late reward changes nothing.
    if (!main || (_slideOut.valid() && _slideOut.IsActive())) return;
    // The timed sequence must stop first, or it would keep moving the same rect and issue its own
    // close.
    if (_sequence.valid()) _sequence.Kill();
    _sequence = {};
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_DIALOG_OUT, 0.01f, 1.0f);
    // With a speed-based tween this value is units per second, not a duration. At five widths per
    // second the way out takes 0.2 seconds from the centre, and up to 0.4 when the banner is still
    // at its start on the left.
    _slideOut = tw::AnchorMove(main, {_width, _baseY}, 5 * _width);
    _slideOut.SetSpeedBased().SetEase(eng::Ease::Linear);
    _slideOut.OnComplete([] { UIMgr::Instance().Close(UIId::Goal); });
}

// Only starts the video. The reward comes back through OnVideoAdOver, where the controller
// compares the reason, so both places must use the same one.
void UIGoalView::_onVideo() {
    AdjustMgr::Instance().LogEvent("2_starpage_add5ballvideo_button_click");
    SDKInterface::TrackTA("ad_click_button",
                          TAProperties{{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::AddMove5)}});
    SDKInterface::PlayVideo(VideoAdReason::AddMove5);
}

// ---- Controller ----

void UIGoalCtrl::SetArgs(const UIArgs& args) {
    // An opening without arguments keeps the skin set before.
    if (args.empty()) return;
    if (UIGoalView* v = View()) v->SetHardSkin(static_cast<int>(UIArg<LevelDifficulty>(Id(), args, 0, LevelDifficulty::Normal)));
}

void UIGoalCtrl::OnOpen() {
    ZEventSystem::Regist(EventType::OnVideoAdOver, this, ZeventHandler(this, [this](const EventArgs& args) {
                             // The event carries the reason of the video that ended; other videos
                             // must not pay out these moves.
                             if (args.empty() || EventArg<VideoAdReason>(args, 0) != VideoAdReason::AddMove5) return;
                             if (UIGoalView* v = View()) v->OnVideoReward();
                         }));
}

void UIGoalCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnVideoAdOver, this); }
