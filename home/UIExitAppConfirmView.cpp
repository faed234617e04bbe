/*
 * Registers the exit popup and connects its three buttons to two outcomes. The cross and the
 * cancel button both end in OnCancelClick, which closes the screen through UIMgr, while the quit
 * button hands over to AndroidBridge. Texts are set by key in OnRefreshText, apart from the click
 * wiring, so they can be set again without binding the buttons twice.
 */
#include "home/UIExitAppConfirmView.h"

#include "core/LanguageMgr.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/AndroidBridge.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIExitAppConfirmViewBinding;

BG_UI_COMPONENT(UIExitAppConfirmView, "UIExitAppConfirmView");
BG_UI_BINDING(UIExitAppConfirmViewBinding, "KTV_UI_EXIT_APP_CONFIRM",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kMainBgImg, ui::Kind<ui::Image>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kCancelBtn, ui::Kind<ui::Button>()},
               {B::kCancelTxt, ui::Kind<ui::Text>()},
               {B::kQuitBtn, ui::Kind<ui::Button>()},
               {B::kQuitTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(ExitAppConfirm, UIExitAppConfirmCtrl);

void UIExitAppConfirmView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kCloseBtn, [this] { OnCancelClick(); });
    BindClick(kCancelBtn, [this] { OnCancelClick(); });
    BindClick(kQuitBtn, [this] { OnQuitClick(); });
}

void UIExitAppConfirmView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    // The title and the quit button share the key "Quit", so a changed translation alters both.
    lang.SetText(Get<ui::Text>(kTittleTxt), "Quit");
    lang.SetText(Get<ui::Text>(kQuitTxt), "Quit");
    lang.SetText(Get<ui::Text>(kDescTxt), "WillExitApp");
    lang.SetText(Get<ui::Text>(kCancelTxt), "Cancel");
}

// Pops main_rect alone; the backdrop bg_img is its sibling and does not scale.
eng::Routine UIExitAppConfirmView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIExitAppConfirmView::CloseAnim() { return EmptyAnim(); }

// Does not close the screen, unlike OnCancelClick.
void UIExitAppConfirmView::OnQuitClick() { AndroidBridge::OnExit(); }

void UIExitAppConfirmView::OnCancelClick() { UIMgr::Instance().Close(UIId::ExitAppConfirm); }
