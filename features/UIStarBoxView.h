#pragma once
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the star box (KTV_UI_STAR_BOX).
class UIStarBoxViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kGiftDescTxt = "main_rect/gift_desc_txt";
    static constexpr const char* kPlayBtn = "main_rect/play_btn";
    static constexpr const char* kPlayDescTxt = "main_rect/play_btn/play_desc_txt";
};

// The star box (UIId StarBox): the home's star chest while fewer than 20 stars are collected.
// It tells how many are missing, and Play leads to the level popup of the level the map shows,
// under the same dim background.
class UIStarBoxView : public UIStarBoxViewBinding {
public:
    // Stars that open the chest (the home's rule too).
    static constexpr int kChestStars = 20;

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void OnCloseClick();
    void OnPlayClick();

private:
    void _refreshDesc();
    static eng::Routine _playRoutine();
};

class UIStarBoxCtrl : public UICtrl<UIStarBoxView> {};
