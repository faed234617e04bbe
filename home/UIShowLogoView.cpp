/*
 * Plays the logo animation each time the screen is shown and closes the screen after the wait,
 * provided that showing is still the current one. OnShow and OnHide both advance _showing, so a
 * hide during the wait also makes the older routine end without closing anything.
 */
#include "home/UIShowLogoView.h"

#include "core/RoutineTask.h"
#include "engine/core/Node.h"
#include "engine/fx/Skeleton.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIShowLogoViewBinding;

BG_UI_COMPONENT(UIShowLogoView, "UIShowLogoView");
BG_UI_BINDING(UIShowLogoViewBinding, "KTV_UI_SHOW_LOGO",
              {{B::kMainRect, ui::Kind<ui::RectTransform>()}, {B::kLogoSg, ui::Kind<ui::SkeletonGraphic>()}});
BG_UI_SCREEN(ShowLogo, UIShowLogoCtrl);

void UIShowLogoView::OnShow() { RoutineTask::Get()->Run(_playLogo(eng::Ref<UIShowLogoView>(this), ++_showing)); }

void UIShowLogoView::OnHide() { ++_showing; }

eng::Routine UIShowLogoView::_playLogo(eng::Ref<UIShowLogoView> self, uint64_t showing) {
    if (ui::SkeletonGraphic* logo = self->Get<ui::SkeletonGraphic>(kLogoSg))
        if (eng::SkeletonAnimation* skeleton = logo->skeleton()) {
            skeleton->ClearTracks();
            skeleton->AddAnimation(0, kAnimation, false, 0);
        }
    co_await eng::WaitSeconds(kShowSeconds);
    // The view may be gone after the wait, so self is tested before _showing is read.
    if (self && self->_showing == showing) UIMgr::Instance().Close(UIId::ShowLogo);
}
