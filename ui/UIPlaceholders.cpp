#include "ui/UIPlaceholders.h"

#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/ShootManager.h"
#include "ui/UIMgr.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(UIPlaceholderView, "UIPlaceholderView");
BG_UI_COMPONENT(UIPlaceholderSceneView, "UIPlaceholderSceneView");

BG_UI_BINDING(UIPlaceholderViewBinding, "UI_PLACEHOLDER_POPUP",
              {{UIPlaceholderViewBinding::kBg, ui::Kind<ui::Image>()},
               {UIPlaceholderViewBinding::kPanel, ui::Kind<ui::RectTransform>()},
               {UIPlaceholderViewBinding::kTitle, ui::Kind<ui::Text>()},
               {UIPlaceholderViewBinding::kClose, ui::Kind<ui::Button>()},
               {UIPlaceholderViewBinding::kOk, ui::Kind<ui::Button>()}});
BG_UI_BINDING(UIPlaceholderSceneView, "UI_PLACEHOLDER_SCENE", {{UIPlaceholderSceneView::kBg, ui::Kind<ui::Graphic>()}});

// ---- Views ----

void UIPlaceholderView::OnInit() {
    UIViewBase::OnInit();
    auto close = [this] {
        if (OnCloseClick) OnCloseClick();
    };
    // The lambda looks up OnCloseClick at the moment of the click, so it can be bound here before
    // the controller has set the slot; while the slot is empty a click does nothing.
    BindClick(kClose, close);
    BindClick(kOk, close);
}

eng::Routine UIPlaceholderView::OpenAnim() { return PopScaleAnim(Find(kPanel)); }
eng::Routine UIPlaceholderView::CloseAnim() { return EmptyAnim(); }

// ---- Controllers ----

void UIPlaceholderCtrl::OnOpen() {
    // Assigning replaces the handler of an earlier opening, so reopening does not add up close
    // calls.
    if (UIPlaceholderView* view = View()) view->OnCloseClick = [this] { _onCloseClick(); };
}

void UIPlaceholderCtrl::_onCloseClick() { UIMgr::Instance().Close(Id()); }

namespace {

class UIPlaceholderSceneCtrl : public UICtrl<UIPlaceholderSceneView> {};

}  // namespace

std::unique_ptr<UICtrlBase> UIPlaceholders::MakeCtrl(UIId id) {
    switch (id) {
        default: return std::make_unique<UIPlaceholderCtrl>();
    }
}
