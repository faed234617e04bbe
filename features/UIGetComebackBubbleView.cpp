/*
 * Flies the comeback bubble to the home portrait and turns it into a stored count at most once per
 * showing. The controller hands the start point and count to SetAward, OnShow marks the award
 * pending and starts _flyRoutine, and _store then runs from the routine or from OnHide, whichever
 * comes first. The _pending flag turns the later call into a no-op, while _epoch, raised on each
 * hide, tells a suspended routine that its showing is over. The arguments must be in place before
 * the showing starts, because the routine reads the start point in its first step.
 */
#include "features/UIGetComebackBubbleView.h"

#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "home/UIMainView.h"
#include "ui/CombackBubbleInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;

BG_UI_COMPONENT(UIGetComebackBubbleView, "UIGetComebackBubbleView");
BG_UI_BINDING(UIGetComebackBubbleViewBinding, "KTV_UI_GET_COMBACK_BUBBLE",
              {{UIGetComebackBubbleViewBinding::kBubbleRootRect, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(GetCombackBubble, UIGetComebackBubbleCtrl);

void UIGetComebackBubbleView::DescribeFields(ui::FieldSet<UIGetComebackBubbleView>& f) {
    f.Field("CombackBubblePrefab", &UIGetComebackBubbleView::CombackBubblePrefab);
}

void UIGetComebackBubbleView::OnInit() {
    UIViewBase::OnInit();
    // With no prefab both references stay empty, and _flyRoutine then stores the count without a
    // flight.
    eng::Node* badge = CombackBubblePrefab ? CombackBubblePrefab.Instantiate(Find(kBubbleRootRect)) : nullptr;
    _bubble = badge ? badge->GetComponent<CombackBubbleInfo>() : nullptr;
    _bubbleRect = badge ? ui::RectTransform::Of(badge) : nullptr;
    if (!_bubble) ZLog::Error("UIGetComebackBubbleView.OnInit failed, no bubble widget");
}

void UIGetComebackBubbleView::SetAward(eng::Vec3 screenStart, int count) {
    _start = screenStart;
    _count = count;
    if (CombackBubbleInfo* b = _bubble.get()) b->SetBubbleCount(count);
}

BezierMoveData UIGetComebackBubbleView::FlightData(eng::Node* widget, eng::Vec2 from, eng::Vec2 to) {
    BezierMoveData data(widget);
    data.startPos = from;
    data.endPos = to;
    // The bow grows with the flight: from (0, 0) to (300, 400) the distance is 500, so the offset
    // is 0.2 * 500 = 100.
    data.curveOffset = kCurveShare * eng::Vec2::Distance(from, to);
    data.duration = kFlightSeconds;
    data.ease = eng::Ease::InSine;
    data.useAnchoredPos = true;
    return data;
}

void UIGetComebackBubbleView::OnShow() {
    _pending = true;
    RoutineTask::Get()->Run(_flyRoutine(eng::Ref<UIGetComebackBubbleView>(this), _epoch));
}

void UIGetComebackBubbleView::OnHide() {
    // Raised before the kill, so the routine finds a different epoch whenever it resumes and ends
    // without closing a later showing.
    ++_epoch;
    if (_sequence.valid()) _sequence.Kill();
    // Hidden before the flight ended (a scene switch): the award is still stored.
    _store();
}

void UIGetComebackBubbleView::_store() {
    if (!_pending) return;
    // Cleared before the claim and the event, so a listener that hides this view while the event
    // runs cannot claim the count twice.
    _pending = false;
    // The claim: the stored pending days go with it.
    PlayerDataMgr::Instance().ClaimComebackBubble(_count);
    ZEventSystem::Dispatch(EventType::OnRefreshMain);
}

eng::Routine UIGetComebackBubbleView::_flyRoutine(eng::Ref<UIGetComebackBubbleView> self, uint64_t epoch) {
    UIGetComebackBubbleView* v = self.get();
    if (!v) co_return;
    ui::RectTransform* space = v->Get<ui::RectTransform>(kBubbleRootRect);
    ui::RectTransform* widget = v->_bubbleRect.get();
    const eng::Camera* cam = UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr;
    eng::Vec2 from{};
    if (space) ui::ScreenPointToLocalPointInRectangle(*space, {v->_start.x, v->_start.y}, cam, from);
    if (widget) {
        // The widget is made once in OnInit and reused, and the last flight left it at the
        // anchor's scale.
        widget->node()->setLocalScale(1.0f);
        widget->setAnchoredPosition(from);
    }

    UICtrlBase* home = UIMgr::Instance().GetCtrl(UIId::Main);
    auto* mainView = home ? dynamic_cast<UIMainView*>(home->GetView()) : nullptr;
    eng::Node* anchor = mainView ? mainView->BubbleAwardPosRect() : nullptr;
    if (!anchor || !widget || !space) {
        // Nowhere to fly: stored at once, closed once the open has finished.
        v->_store();
    } else {
        const eng::Vec3 w = anchor->position();
        eng::Vec2 to{};
        ui::ScreenPointToLocalPointInRectangle(*space, ui::WorldToScreenPoint(cam, {w.x, w.y}), cam, to);
        // Grows or shrinks to the anchor's size on the portrait.
        float scale = anchor->localScale().x;
        ui::RectTransform* anchorRect = ui::RectTransform::Of(anchor);
        // With anchor scale 0.8, anchor width 60 and widget width 120 the end scale is 0.8 * 60 /
        // 120 = 0.4. A widget of width 0 skips the division and takes the anchor's scale alone.
        if (anchorRect && widget->rect().w > 0) scale *= anchorRect->rect().w / widget->rect().w;
        eng::Sequence seq = tw::NewSequence();
        seq.Append(GameUtil::BezierMoveTween(FlightData(widget->node(), from, to)));
        seq.Join(tw::Scale(widget->node(), scale, kFlightSeconds));
        seq.SetEase(eng::Ease::Linear);
        v->_sequence = seq;
        co_await seq;
    }
    co_await eng::NextFrame();
    // The view may have been destroyed or hidden during the waits, so the pointer is fetched again
    // and the epoch compared before either is used.
    v = self.get();
    if (!v || v->_epoch != epoch) co_return;
    UIMgr::Instance().Close(UIId::GetCombackBubble);
    v->_store();
}

void UIGetComebackBubbleCtrl::SetArgs(const UIArgs& args) {
    UIGetComebackBubbleView* v = View();
    if (!v || args.size() < 2) return;
    v->SetAward(UIArg<eng::Vec3>(Id(), args, 0, {}), UIArg<int>(Id(), args, 1, 0));
}
