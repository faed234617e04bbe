#pragma once
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the exit confirmation's template (KTV_UI_EXIT_APP_CONFIRM).
class UIExitAppConfirmViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kMainBgImg = "main_rect/main_bg_img";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kDescTxt = "main_rect/contentbg/desc_txt";
    static constexpr const char* kCancelBtn = "main_rect/cancel_btn";
    static constexpr const char* kCancelTxt = "main_rect/cancel_btn/cancel_txt";
    static constexpr const char* kQuitBtn = "main_rect/quit_btn";
    static constexpr const char* kQuitTxt = "main_rect/quit_btn/quit_txt";
};

// Asks before leaving the app (UIId ExitAppConfirm), opened by the back key on the bare home
// screen. Quitting is the native layer's: the view stays open while it ends the app.
class UIExitAppConfirmView : public UIExitAppConfirmViewBinding {
public:
    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void OnQuitClick();
    void OnCancelClick();
};

class UIExitAppConfirmCtrl : public UICtrl<UIExitAppConfirmView> {};
