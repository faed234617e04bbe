/*
 * Registers the popup's component, template binding and screen, then wires its close button and
 * animations. The click goes to UIMgr by screen id, so the view never tears itself down.
 */
#include "home/UIEverdayView.h"

#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIEverdayViewBinding;

BG_UI_COMPONENT(UIEverdayView, "UIEverdayView");
// Pairs each path with the component kind expected there; a path or kind changed in the template
// must change here too.
BG_UI_BINDING(UIEverdayViewBinding, "KTV_UI_EVERYDAY",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kIconImg, ui::Kind<ui::Image>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kAwardImg, ui::Kind<ui::Image>()},
               {B::kAwardTxt, ui::Kind<ui::Text>()},
               {B::kTimeLeftTxt, ui::Kind<ui::Text>()},
               {B::kCollectPro, ui::Kind<ui::Image>()},
               {B::kIconProImg, ui::Kind<ui::Image>()},
               {B::kCollectProTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(Everyday, UIEverdayCtrl);

void UIEverdayView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kCloseBtn, [] { UIMgr::Instance().Close(UIId::Everyday); });
}

// Only main_rect pops; bg_img lies outside it and keeps its size. Closing plays the empty
// animation.
eng::Routine UIEverdayView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIEverdayView::CloseAnim() { return EmptyAnim(); }
