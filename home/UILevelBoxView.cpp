/*
 * Registers the level box popup, sets its three translated texts and closes it from either button.
 * The open animation scales main_rect, and closing plays the empty one.
 */
#include "home/UILevelBoxView.h"

#include "core/LanguageMgr.h"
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
using B = UILevelBoxViewBinding;

BG_UI_COMPONENT(UILevelBoxView, "UILevelBoxView");
// coin_txt and timeleft_txt are bound like the rest, but nothing here writes to them, so a change
// of the rewards shown belongs in the template.
BG_UI_BINDING(UILevelBoxViewBinding, "KTV_UI_LEVELBOX",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kCoinTxt, ui::Kind<ui::Text>()},
               {B::kTimeleftTxt, ui::Kind<ui::Text>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kContinueBtn, ui::Kind<ui::Button>()},
               {B::kContinueTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(LevelBox, UILevelBoxCtrl);

void UILevelBoxView::OnInit() {
    UIViewBase::OnInit();
    // One handler serves both buttons, so continuing does nothing beyond closing. It captures
    // nothing and can be copied freely.
    auto close = [] { UIMgr::Instance().Close(UIId::LevelBox); };
    BindClick(kCloseBtn, close);
    BindClick(kContinueBtn, close);
}

// A new translated label needs its path in the binding and a line here.
void UILevelBoxView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "PassLevels");
    lang.SetText(Get<ui::Text>(kDescTxt), "Pass10GetAward");
    lang.SetText(Get<ui::Text>(kContinueTxt), "Continue");
}

eng::Routine UILevelBoxView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UILevelBoxView::CloseAnim() { return EmptyAnim(); }
