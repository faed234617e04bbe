#pragma once
#include "engine/core/Routine.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the piggy bank's explanation (KTV_UI_PIGGY_BANK_INTRODUCE).
class UIPiggyBankIntroduceViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kDescTxt = "main_rect/desc_txt";
    static constexpr const char* kEachTxt = "main_rect/desc_content/each_txt";
    static constexpr const char* kEqualTxt = "main_rect/desc_content/equal_txt";
    static constexpr const char* kCoinTxt = "main_rect/desc_content/coin_txt";
    static constexpr const char* kOkBtn = "main_rect/ok_btn";
    static constexpr const char* kOkTxt = "main_rect/ok_btn/ok_txt";
};

// The piggy bank's explanation (UIId PiggyBankIntroduce): how stars fill the bank. It replaces
// the piggy bank and goes back to it under the same dim background.
class UIPiggyBankIntroduceView : public UIPiggyBankIntroduceViewBinding {
public:
    // Bank coins per star a first win earns (UIGetBankCoinView credits them).
    static constexpr int kCoinsPerStar = 150;

    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void OnBackClick();

private:
    static eng::Routine _backRoutine();
};

class UIPiggyBankIntroduceCtrl : public UICtrl<UIPiggyBankIntroduceView> {};
