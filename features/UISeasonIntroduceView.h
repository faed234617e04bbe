#pragma once
#include "engine/core/Routine.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the season introduction (KTV_UI_SEASON_INTRODUCE).
class UISeasonIntroduceViewBinding : public UIViewBase {
public:
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kBubbleRect = "main_rect/bubble_rect";
    static constexpr const char* kBubbleDescTxt = "main_rect/bubble_desc_txt";
    static constexpr const char* kArrow1Rect = "main_rect/arrow1_rect";
    static constexpr const char* kProRect = "main_rect/pro_rect";
    static constexpr const char* kProDescTxt = "main_rect/pro_desc_txt";
    static constexpr const char* kArrow2Rect = "main_rect/arrow2_rect";
    static constexpr const char* kAwardRect = "main_rect/award_rect";
    static constexpr const char* kAwardDescTxt = "main_rect/award_desc_txt";
    static constexpr const char* kTicketRect = "main_rect/ticket_rect";
    static constexpr const char* kTicketDescTxt = "main_rect/ticket_desc_txt";
    static constexpr const char* kCloseTxt = "main_rect/close_txt";
    static constexpr const char* kCloseBtn = "close_btn";
};

// The season introduction (UIId SeasonIntroduce), opened from the season pass: a picture story
// in four steps (win levels, reach the task's goal, get rewards, the premium ticket) whose
// pieces pop in one after another; a tap anywhere closes it once all have popped in (2.05 s).
class UISeasonIntroduceView : public UISeasonIntroduceViewBinding {
public:
    static constexpr float kPopInSeconds = 2.05f;

    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void OnCloseClick();
};

class UISeasonIntroduceCtrl : public UICtrl<UISeasonIntroduceView> {};
