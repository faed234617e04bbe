#pragma once
#include "engine/core/Routine.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

class ScrollRectView;

// The node paths of the star rank (KTV_UI_STAR_RANK).
class UIStarRankViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kDescTxt = "main_rect/desc_txt";
    static constexpr const char* kRankSrv = "main_rect/rank_srv_bg/rank_srv";
    static constexpr const char* kContinueBtn = "main_rect/continue_btn";
    static constexpr const char* kContinueTxt = "main_rect/continue_btn/continue_txt";
};

// The star rank (UIId StarRank), opened by the home's rank button: a leaderboard of 5000
// generated rows ranked 1 to 5000. It has no data source, and the player is not on it.
class UIStarRankView : public UIStarRankViewBinding {
public:
    static constexpr int kRows = 5000;

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void OnCloseClick();
    ScrollRectView* List();
};

class UIStarRankCtrl : public UICtrl<UIStarRankView> {};
