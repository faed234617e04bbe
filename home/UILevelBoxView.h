#pragma once
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the level box popup's template (KTV_UI_LEVELBOX).
class UILevelBoxViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kCoinTxt = "main_rect/awards/coin_txt";
    static constexpr const char* kTimeleftTxt = "main_rect/awards/timeleft/timeleft_txt";
    static constexpr const char* kDescTxt = "main_rect/desc_txt";
    static constexpr const char* kContinueBtn = "main_rect/continue_btn";
    static constexpr const char* kContinueTxt = "main_rect/continue_btn/continue_txt";
};

// An information popup of the home screen (UIId LevelBox) about the chest for passing ten
// levels: its title, description and button text by key, the rewards as the template shows
// them; it reads nothing, grants nothing and closes on either button.
class UILevelBoxView : public UILevelBoxViewBinding {
public:
    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;
};

class UILevelBoxCtrl : public UICtrl<UILevelBoxView> {};
