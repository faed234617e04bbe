#pragma once
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the video gift (KTV_UI_VIDEO_GIFT).
class UIVideoGiftViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kDescTxt = "main_rect/desc_txt";
    static constexpr const char* kClaimBtn = "main_rect/claim_btn";
    static constexpr const char* kClaimTxt = "main_rect/claim_btn/claim_txt";
};

// The video gift (UIId VideoGift): a small gift popup that no flow opens. Its claim button only
// sounds (no reward, video or closing is defined for it); the close button closes it.
class UIVideoGiftView : public UIVideoGiftViewBinding {
public:
    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;
};

class UIVideoGiftCtrl : public UICtrl<UIVideoGiftView> {};
