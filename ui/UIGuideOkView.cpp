/*
 * Lays tappable holes, arrows, a text bubble and a hand over the screen for one tutorial step, and
 * pauses the shooter while shown. The controller unpacks the open arguments into the view's
 * SetArgs, which clears the previous step and builds the new one. OnShow then pauses the shooter
 * and starts the hand's pulse; OnHide undoes both and destroys the holes and arrows. The masks,
 * arrows and their endless tweens are kept in lists because _clearHoles has to stop and remove
 * them by hand.
 */
#include "ui/UIGuideOkView.h"

#include <algorithm>
#include <cmath>

#include "core/LanguageMgr.h"
#include "core/PauseFlags.h"
#include "core/ZEventListener.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "match/ShootManager.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIGuideOkViewBinding;

BG_UI_COMPONENT(UIGuideOkView, "UIGuideOkView");
BG_UI_BINDING(UIGuideOkViewBinding, "KTV_UI_GUIDE_OK",
              {{B::kReverseMask, ui::Kind<ui::RectTransform>()},
               {B::kArrowRect, ui::Kind<ui::RectTransform>()},
               {B::kShow, ui::Kind<ui::RectTransform>()},
               {B::kGuideTxt, ui::Kind<ui::Text>()},
               {B::kOkBtn, ui::Kind<ui::Button>()},
               {B::kOkTxt, ui::Kind<ui::Text>()},
               {B::kRoleImg, ui::Kind<ui::Image>()},
               {B::kHand, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(GuideOk, UIGuideOkCtrl);

void UIGuideOkView::DescribeFields(ui::FieldSet<UIGuideOkView>& f) {
    f.Field("GuideMaskPrefab", &UIGuideOkView::GuideMaskPrefab)
        .Field("GuideMaskQuadPrefab", &UIGuideOkView::GuideMaskQuadPrefab)
        .Field("ArrowPrefab", &UIGuideOkView::ArrowPrefab);
}

void UIGuideOkView::OnInit() {
    UIViewBase::OnInit();
    _root = ui::RectTransform::Of(node());
    BindClick(kOkBtn, [this] { _onOkClick(); });
}

void UIGuideOkView::OnRefreshText() {
    LanguageMgr& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kGuideTxt), _textKey);
    lang.SetText(Get<ui::Text>(kOkTxt), "Play");
}

void UIGuideOkView::SetArgs(const std::string& key, eng::Vec2 bubblePos, const std::vector<GuideHole>& holes,
                            bool showHand, eng::Vec2 handPos, bool hideOk) {
    // An opening replaces whatever a previous one left behind.
    _clearHoles();
    _textKey = key;
    // The bubble position is already in the layer's own coordinates, while hole and hand positions
    // arrive as screen points and are converted below.
    if (auto* bubble = Get<ui::RectTransform>(kShow)) bubble->setAnchoredPosition(bubblePos);
    const eng::Camera* uiCam = UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr;
    auto* maskLayer = Get<ui::RectTransform>(kReverseMask);
    auto* arrowLayer = Get<ui::RectTransform>(kArrowRect);
    for (const GuideHole& hole : holes) {
        const ui::TemplateRef& prefab = hole.Shape == GuideMaskShape::Quad ? GuideMaskQuadPrefab : GuideMaskPrefab;
        eng::Node* mask = maskLayer ? prefab.Instantiate(maskLayer->node()) : nullptr;
        ui::RectTransform* rt = mask ? ui::RectTransform::Of(mask) : nullptr;
        if (rt) {
            eng::Vec2 local{};
            // The point is converted relative to the mask layer because the new mask is a child of
            // it.
            ui::ScreenPointToLocalPointInRectangle(*maskLayer, hole.ScreenPos, uiCam, local);
            rt->setAnchoredPosition(local);
            rt->setSizeDelta(hole.Size);
            // A hole without an action takes the tap and does nothing.
            if (ZEventListener* listener = ZEventListener::Get(mask)) {
                // Copied out of the hole, since the listener outlives the caller's list that the
                // reference points into.
                std::function<void()> action = hole.OnClick;
                listener->OnClick = [action] {
                    if (action) action();
                };
            }
            _masks.emplace_back(rt);
        }
        // The arrow does not depend on the mask: it is still made when the mask could not be.
        if (!hole.HasArrow || !arrowLayer) continue;
        eng::Node* arrow = ArrowPrefab.Instantiate(arrowLayer->node());
        ui::RectTransform* art = arrow ? ui::RectTransform::Of(arrow) : nullptr;
        if (!art) continue;
        art->setAnchoredPosition(hole.ArrowPos);
        // Moves between the given position and 15 units above it, half a second each way: an arrow
        // at y 200 swings between 200 and 215. It loops without end until _clearHoles kills it.
        eng::Tween bounce = tw::AnchorMove(art, hole.ArrowPos + eng::Vec2{0, kArrowBounce}, kArrowSeconds);
        bounce.SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
        _arrowTweens.push_back(bounce);
        _arrows.emplace_back(art);
    }
    // Has to follow the loop, because it reads the positions and sizes of the masks just built.
    _keepBubbleOffHoles();
    if (auto* hand = Get<ui::RectTransform>(kHand)) {
        if (showHand) {
            eng::Vec2 local{};
            if (_root.get()) ui::ScreenPointToLocalPointInRectangle(*_root.get(), handPos, uiCam, local);
            hand->setAnchoredPosition(local);
        }
        hand->node()->SetActive(showHand);
    }
    // Set both ways, so an opening that wants OK gets it back after one that hid it.
    if (eng::Node* ok = Find(kOkBtn)) ok->SetActive(!hideOk);
}

void UIGuideOkView::_keepBubbleOffHoles() {
    auto* bubble = Get<ui::RectTransform>(kShow);
    if (!bubble) return;
    // The bubble stands where its caller put it unless it would cover a hole the player must
    // tap (a hole is drawn below it): then it moves off the hole to the side it stands on, clear
    // of the hole and its halo, and no further than the screen's edge.
    const eng::Vec2 size = bubble->sizeDelta();
    eng::Vec2 at = bubble->anchoredPosition();
    for (const auto& mask : _masks) {
        ui::RectTransform* hole = mask.get();
        if (!hole) continue;
        const eng::Vec2 c = hole->anchoredPosition();
        // Half the hole plus the margin on each side: a hole of 100 by 100 gives 74 by 74.
        const eng::Vec2 half = hole->sizeDelta() * 0.5f + eng::Vec2{kHoleMargin, kHoleMargin};
        // The two rectangles are clear of each other as soon as they are apart on one axis;
        // touching edges count as apart.
        const bool apart = std::fabs(at.x - c.x) >= size.x * 0.5f + half.x || std::fabs(at.y - c.y) >= size.y * 0.5f + half.y;
        if (apart) continue;
        // Only y changes. A bubble 200 high at y 0 and a 100-high hole at y 60 in the same column
        // are 60 apart where 174 is needed; the bubble is lower, so it goes to 60 - 74 - 100 =
        // -114. At equal heights it goes below.
        at.y = at.y <= c.y ? c.y - half.y - size.y * 0.5f : c.y + half.y + size.y * 0.5f;
    }
    if (ui::RectTransform* root = _root.get()) {
        // How far the bubble's centre may leave the middle: a root 1280 high and a bubble 200 high
        // give 540. The floor of zero keeps the clamp's lower bound from passing its upper one
        // when the bubble is taller than the root.
        const float room = std::max(0.0f, (root->rect().h - size.y) * 0.5f);
        at.y = std::clamp(at.y, -room, room);
    }
    bubble->setAnchoredPosition(at);
}

void UIGuideOkView::OnShow() {
    ShootManager::Instance().IsPaused.Set(PauseReason::GuideConfirm, true);
    _startHandPulse();
}

void UIGuideOkView::OnHide() {
    _clearHoles();
    // Clears the same reason that OnShow set; pauses held for other reasons are left alone.
    ShootManager::Instance().IsPaused.Set(PauseReason::GuideConfirm, false);
    if (_handTween.valid()) _handTween.Kill();
    _handTween = {};
    // The pulse can be killed anywhere between 0.8 and full size, so the scale is put back.
    if (auto* hand = Get<ui::RectTransform>(kHand)) hand->node()->setLocalScale(1.0f);
}

void UIGuideOkView::_clearHoles() {
    for (auto& mask : _masks)
        if (ui::RectTransform* rt = mask.get()) {
            // Switched off before the destroy, so the hole stops showing and taking taps even if
            // the node is removed later.
            rt->node()->SetActive(false);
            eng::Node::Destroy(rt->node());
        }
    _masks.clear();
    // The endless bounces are stopped before their arrows are destroyed, so none is left moving a
    // rect that is gone.
    for (eng::Tween& t : _arrowTweens)
        if (t.valid()) t.Kill();
    _arrowTweens.clear();
    for (auto& arrow : _arrows)
        if (ui::RectTransform* rt = arrow.get()) {
            rt->node()->SetActive(false);
            eng::Node::Destroy(rt->node());
        }
    _arrows.clear();
}

void UIGuideOkView::_startHandPulse() {
    // Stops a pulse still running from an earlier show, so two never scale the hand at once; the
    // reset below makes the new one start from full size.
    if (_handTween.valid()) _handTween.Kill();
    _handTween = {};
    auto* hand = Get<ui::RectTransform>(kHand);
    if (!hand) return;
    hand->node()->setLocalScale(1.0f);
    _handTween = tw::Scale(hand->node(), kHandPulseScale, kHandPulseSeconds);
    _handTween.SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
}

void UIGuideOkView::_onOkClick() { UIMgr::Instance().Close(UIId::GuideOk); }

void UIGuideOkCtrl::SetArgs(const UIArgs& args) {
    // Fewer than six entries: the previous text, hand and OK state stay; no holes.
    if (args.size() < 6) return;
    UIGuideOkView* v = View();
    if (!v) return;
    v->SetArgs(UIArg<std::string>(Id(), args, 0), UIArg<eng::Vec2>(Id(), args, 1),
               UIArg<std::vector<GuideHole>>(Id(), args, 2), UIArg<bool>(Id(), args, 3, false),
               UIArg<eng::Vec2>(Id(), args, 4), UIArg<bool>(Id(), args, 5, false));
}
