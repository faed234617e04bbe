#pragma once
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the privacy consent screen's template (KTV_UI_PRIVACY_POLOCY).
class UIPrivacyPolocyViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kContentRect = "main_rect/content_rect";
    static constexpr const char* kContentTxt = "main_rect/content_rect/content_txt";
    static constexpr const char* kPrivacyPolocyTxt = "main_rect/content_rect/privacy_polocy_txt";
    static constexpr const char* kTermConditionsTxt = "main_rect/content_rect/term_conditions_txt";
    static constexpr const char* kAcceptBtn = "main_rect/accept_btn";
    static constexpr const char* kAcceptTxt = "main_rect/accept_btn/accept_txt";
};

// The privacy consent (UIId PrivacyPolocy): the privacy text with links to the privacy policy and
// the terms of service, left only by accepting. Acceptance is stored straight in the preference
// store (AcceptPrivacyPolocy = 1) and passed to the native layer. Nothing in the game opens it.
class UIPrivacyPolocyView : public UIPrivacyPolocyViewBinding {
public:
    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void OnPrivacyClick();
    void OnTermsClick();
    void OnAcceptClick();
};

class UIPrivacyPolocyCtrl : public UICtrl<UIPrivacyPolocyView> {};
