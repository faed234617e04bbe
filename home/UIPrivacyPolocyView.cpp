/*
 * Shows the consent text and keeps the player on it until the accept button is pressed. OnInit
 * wires the two text links and the accept button and hides the close button, so OnAcceptClick is
 * the one handler here that closes the screen. The links hand over to PolicyPages and do not touch
 * the consent. Accepting writes the preference, tells the native layer, then closes through UIMgr.
 */
#include "home/UIPrivacyPolocyView.h"

#include "core/LanguageMgr.h"
#include "core/PlayerDataKey.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "home/PolicyPages.h"
#include "platform/AndroidBridge.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIPrivacyPolocyViewBinding;

BG_UI_COMPONENT(UIPrivacyPolocyView, "UIPrivacyPolocyView");
BG_UI_BINDING(UIPrivacyPolocyViewBinding, "KTV_UI_PRIVACY_POLOCY",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kContentRect, ui::Kind<ui::RectTransform>()},
               {B::kContentTxt, ui::Kind<ui::Text>()},
               {B::kPrivacyPolocyTxt, ui::Kind<ui::Text>()},
               {B::kTermConditionsTxt, ui::Kind<ui::Text>()},
               {B::kAcceptBtn, ui::Kind<ui::Button>()},
               {B::kAcceptTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(PrivacyPolocy, UIPrivacyPolocyCtrl);

void UIPrivacyPolocyView::OnInit() {
    UIViewBase::OnInit();
    // The two links are bound as Text nodes rather than Buttons, yet take their clicks through the
    // same BindClick.
    BindClick(kPrivacyPolocyTxt, [this] { OnPrivacyClick(); });
    BindClick(kTermConditionsTxt, [this] { OnTermsClick(); });
    BindClick(kAcceptBtn, [this] { OnAcceptClick(); });
    // Only accepting leaves the screen.
    if (eng::Node* close = Find(kCloseBtn)) close->SetActive(false);
}

void UIPrivacyPolocyView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "PrivacyPolicy");
    // The link shares its key with the title, so a change to that entry shows in both places.
    lang.SetText(Get<ui::Text>(kPrivacyPolocyTxt), "PrivacyPolicy");
    lang.SetText(Get<ui::Text>(kTermConditionsTxt), "TermsConditions");
    lang.SetText(Get<ui::Text>(kContentTxt), "PrivacyContent");
    lang.SetText(Get<ui::Text>(kAcceptTxt), "Accept");
}

eng::Routine UIPrivacyPolocyView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIPrivacyPolocyView::CloseAnim() { return EmptyAnim(); }

void UIPrivacyPolocyView::OnPrivacyClick() { PolicyPages::OpenPrivacyPolicy(); }

void UIPrivacyPolocyView::OnTermsClick() { PolicyPages::OpenTermsOfService(); }

// The consent goes into the store as it is, outside the player data's operations.
void UIPrivacyPolocyView::OnAcceptClick() {
    // The store and the native layer are both told before the close, so the consent is already
    // passed on when the screen is asked to go.
    eng::PrefStore::Get().SetInt(ToString(PlayerDataKey::AcceptPrivacyPolocy), 1);
    AndroidBridge::SetPolicyResult(true);
    UIMgr::Instance().Close(UIId::PrivacyPolocy);
}
