/*
 * Shows a static page of explanatory text with one close button. The registrations tie the
 * component, the node paths and the screen id together; after that the view binds its click in
 * OnInit, takes its wording from LanguageMgr in OnRefreshText and closes itself through UIMgr. It
 * keeps no state of its own, so nothing has to be reset between openings.
 */
#include "features/UIMedalIntroduceView.h"

#include "core/LanguageMgr.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIMedalIntroduceViewBinding;

BG_UI_COMPONENT(UIMedalIntroduceView, "UIMedalIntroduceView");
BG_UI_BINDING(UIMedalIntroduceViewBinding, "KTV_UI_MEDAL_INTRODUCE",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kFirstTryTxt, ui::Kind<ui::Text>()},
               {B::kSecondTryTxt, ui::Kind<ui::Text>()},
               {B::kHardDescTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(MedalIntroduce, UIMedalIntroduceCtrl);

void UIMedalIntroduceView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
}

// The wording is set here and not in OnInit, so a further call reads it again from LanguageMgr.
void UIMedalIntroduceView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "MedalIntroTittle");
    lang.SetText(Get<ui::Text>(kDescTxt), "MedalIntroDesc");
    lang.SetText(Get<ui::Text>(kFirstTryTxt), "FirstTry");
    lang.SetText(Get<ui::Text>(kSecondTryTxt), "SecondTry");
    lang.SetText(Get<ui::Text>(kHardDescTxt), "MedealHardDesc");
}

// Only main_rect is animated; bg_img is its sibling and so keeps out of the pop.
eng::Routine UIMedalIntroduceView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIMedalIntroduceView::CloseAnim() { return EmptyAnim(); }

void UIMedalIntroduceView::OnCloseClick() { UIMgr::Instance().Close(UIId::MedalIntroduce); }
