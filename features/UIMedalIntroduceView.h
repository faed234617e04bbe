#pragma once
#include "engine/core/Routine.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the medal introduction (KTV_UI_MEDAL_INTRODUCE).
class UIMedalIntroduceViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittlebg/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kDescTxt = "main_rect/content/desc_txt";
    static constexpr const char* kFirstTryTxt = "main_rect/content/first_try_txt";
    static constexpr const char* kSecondTryTxt = "main_rect/content/second_try_txt";
    static constexpr const char* kHardDescTxt = "main_rect/hard_desc_txt";
};

// The medal introduction (UIId MedalIntroduce), opened by a tap on the season pass's progress:
// how medals are earned (first try, second try, hard levels). Only its close button closes it.
class UIMedalIntroduceView : public UIMedalIntroduceViewBinding {
public:
    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void OnCloseClick();
};

class UIMedalIntroduceCtrl : public UICtrl<UIMedalIntroduceView> {};
