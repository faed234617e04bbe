#pragma once
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the everyday popup's template (KTV_UI_EVERYDAY).
class UIEverdayViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kIconImg = "main_rect/light/icon_img";
    static constexpr const char* kDescTxt = "main_rect/desc_txt";
    static constexpr const char* kAwardImg = "main_rect/awardbg/award_img";
    static constexpr const char* kAwardTxt = "main_rect/awardbg/award_txt";
    static constexpr const char* kTimeLeftTxt = "main_rect/awardbg/time_left/time_left_txt";
    static constexpr const char* kCollectPro = "main_rect/collect_pro_bg/collect_pro";
    static constexpr const char* kIconProImg = "main_rect/collect_pro_bg/icon_pro_img";
    static constexpr const char* kCollectProTxt = "main_rect/collect_pro_bg/collect_pro_txt";
};

// An information popup of the home screen (UIId Everyday): the daily task card shows what its
// template holds; the popup reads nothing, grants nothing and closes on its close button.
class UIEverdayView : public UIEverdayViewBinding {
public:
    void OnInit() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;
};

class UIEverdayCtrl : public UICtrl<UIEverdayView> {};
