#pragma once
#include "core/ZeventHandler.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the piggy bank (KTV_UI_PIGGY_BANK).
class UIPiggyBankViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittlebg/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kCoinCountTxt = "main_rect/piggybg/bubble/coin_count_txt";
    static constexpr const char* kCoinPro = "main_rect/piggybg/coin_pro_bg/coin_pro";
    static constexpr const char* kAward1Rect = "main_rect/piggybg/coin_pro_bg/award1_rect";
    static constexpr const char* kAward2Rect = "main_rect/piggybg/coin_pro_bg/award2_rect";
    static constexpr const char* kAward3Rect = "main_rect/piggybg/coin_pro_bg/award3_rect";
    static constexpr const char* kAward1CountTxt = "main_rect/piggybg/coin_pro_bg/award1_rect/award1_count_txt";
    static constexpr const char* kAward2CountTxt = "main_rect/piggybg/coin_pro_bg/award2_rect/award2_count_txt";
    static constexpr const char* kAward3CountTxt = "main_rect/piggybg/coin_pro_bg/award3_rect/award3_count_txt";
    static constexpr const char* kDescTxt = "main_rect/desc_txt";
    static constexpr const char* kPlayBtn = "main_rect/play_btn";
    static constexpr const char* kPlayDescTxt = "main_rect/play_btn/play_desc_txt";
    static constexpr const char* kBuyBtn = "main_rect/buy_btn";
    static constexpr const char* kPriceTxt = "main_rect/buy_btn/price_txt";
    static constexpr const char* kIntroduceBtn = "main_rect/introduce_btn";
};

// The piggy bank (UIId PiggyBank): the saved coins on a bar from 0 over the buy threshold to the
// cap, the play button while saving and the buy button with the store price from the threshold
// on. Its purchase, claimed while it is open, empties the bank into the coins
// (StorePackageTable::GrantPiggyBank) and shows the coins flying home.
class UIPiggyBankView : public UIPiggyBankViewBinding {
public:
    // Saved coins from which the bank can be bought.
    static constexpr int kBuyFrom = 5000;

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void OnBuyClick();
    void OnCloseClick();
    void OnIntroduceClick();
    // The claimed purchase: credited now, shown by the grant routine.
    void OnPaySuccess();

private:
    static eng::Routine _grantRoutine(eng::Ref<UIPiggyBankView> self, int amount);
    static eng::Routine _toIntroduceRoutine();
};

class UIPiggyBankCtrl : public UICtrl<UIPiggyBankView> {
public:
    void OnOpen() override;
    void OnClose() override;
    void OnPaySuccess(const EventArgs& args);
};
