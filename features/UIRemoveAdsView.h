#pragma once
#include "core/ZeventHandler.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the remove-ads offer (KTV_UI_REMOVE_ADS).
class UIRemoveAdsViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kDescTxt = "main_rect/desc_txt";
    static constexpr const char* kBuyBtn = "main_rect/buy_btn";
    static constexpr const char* kBuyTxt = "main_rect/buy_btn/buy_txt";
};

// The remove-ads offer (UIId RemoveAds, opened by the home popup queue): the store price and a
// buy button. Its purchase, claimed while it is open, sets HasRemoveAds and closes it.
class UIRemoveAdsView : public UIRemoveAdsViewBinding {
public:
    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    eng::Routine OpenAnim() override;

    void OnBuyClick();
    void OnCloseClick();
    void OnPaySuccess();
};

class UIRemoveAdsCtrl : public UICtrl<UIRemoveAdsView> {
public:
    void OnOpen() override;
    void OnClose() override;
    void OnPaySuccess(const EventArgs& args);
};
