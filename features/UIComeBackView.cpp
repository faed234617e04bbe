/*
 * Shows the welcome-back reward and hands it on when claimed. The controller's SetArgs puts the
 * count into the view, OnShow writes it to the description and the badge, and OnClaimClick passes
 * it with a screen position to the GetCombackBubble popup. The count therefore has to be set
 * before OnShow runs.
 */
#include "features/UIComeBackView.h"

#include "core/LanguageMgr.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/CombackBubbleInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
using B = UIComeBackViewBinding;

BG_UI_COMPONENT(UIComeBackView, "UIComeBackView");
BG_UI_BINDING(UIComeBackViewBinding, "KTV_UI_COME_BACK",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kAwardRect, ui::Kind<ui::RectTransform>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kClaimBtn, ui::Kind<ui::Button>()},
               {B::kClaimTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(ComeBack, UIComeBackCtrl);

void UIComeBackView::DescribeFields(ui::FieldSet<UIComeBackView>& f) {
    f.Field("CombackBubblePreafab", &UIComeBackView::CombackBubblePreafab);
}

void UIComeBackView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kClaimBtn, [this] { OnClaimClick(); });
    eng::Node* badge = CombackBubblePreafab ? CombackBubblePreafab.Instantiate(Find(kAwardRect)) : nullptr;
    _bubble = badge ? badge->GetComponent<CombackBubbleInfo>() : nullptr;
    // A missing badge is logged and nothing more: OnShow skips it, and the claim works from _count
    // alone.
    if (!_bubble) ZLog::Error("UIComeBackView.OnInit failed, no bubble widget");
}

void UIComeBackView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "WelcomBack");
    lang.SetText(Get<ui::Text>(kClaimTxt), "Claim");
}

void UIComeBackView::OnShow() {
    // This text carries the count, so it is written at each show and not among the fixed labels of
    // OnRefreshText.
    LanguageMgr::Instance().SetTextFormat(Get<ui::Text>(kDescTxt), "BackAward", _count);
    if (CombackBubbleInfo* b = _bubble.get()) b->SetBubbleCount(_count);
}

eng::Routine UIComeBackView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIComeBackView::CloseAnim() { return EmptyAnim(); }

void UIComeBackView::OnClaimClick() {
    // The flight starts at the award's place on screen, or at the screen centre if that node is
    // not found. It is measured before Close, while the popup still stands in its place.
    eng::Vec3 start = UIViewRoot::ScreenCenter;
    if (eng::Node* rect = Find(kAwardRect)) {
        const eng::Vec3 w = rect->position();
        const eng::Vec2 p = ui::WorldToScreenPoint(UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr, {w.x, w.y});
        start = {p.x, p.y, 0};
    }
    UIMgr& mgr = UIMgr::Instance();
    mgr.Close(UIId::ComeBack);
    mgr.Open(UIId::GetCombackBubble, MakeUIArgs(start, _count));
}

void UIComeBackCtrl::SetArgs(const UIArgs& args) {
    UIComeBackView* v = View();
    // An empty list leaves the count alone. Otherwise the current count is handed to UIArg as the
    // fallback for the first argument.
    if (!v || args.empty()) return;
    v->SetCount(UIArg<int>(Id(), args, 0, v->Count()));
}
