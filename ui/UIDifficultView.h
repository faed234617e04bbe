#pragma once
#include <vector>

#include "core/RewardItem.h"
#include "core/ZeventHandler.h"
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the difficult-level offer's template (KTV_UI_DIFFICULT_GIFT).
class UIDifficultViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kTitle = "main_rect/tittle_txt";
    static constexpr const char* kClose = "main_rect/close_btn";
    static constexpr const char* kAdd = "main_rect/awards/add_txt";
    static constexpr const char* kCoin = "main_rect/awards/coin_txt";
    static constexpr const char* kProps = "main_rect/awards/props_rect";
    static constexpr const char* kBuy = "main_rect/buy_btn";
    static constexpr const char* kPrice = "main_rect/buy_btn/price_txt";
    static constexpr const char* kFlag = "main_rect/buy_btn/flag/flag_desc_txt";
    static constexpr const char* kMore = "main_rect/buy_btn/flag/more_desc_txt";
};

// The difficult-level offer (UIId DifficultGift): a store pack of 3500 coins and one of each
// in-level booster, shown at the start of a hard level that is the player's frontier. Buying
// credits the pack at once and shows it in the reward popup; the offer closes after that popup,
// and the HUD's booster counts are refreshed. Closing it lets the level start.
class UIDifficultView : public UIDifficultViewBinding {
public:
    eng::ui::TemplateRef PropPrefab;
    static void DescribeFields(eng::ui::FieldSet<UIDifficultView>& f);

    UIDifficultView();
    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    // The pack's purchase, claimed by the controller: credited here, then shown.
    void OnPaid();
    const std::vector<RewardItem>& Rewards() const { return _rewards; }

    void _onBuyClick();
    void _onCloseClick();

private:
    static eng::Routine _paidRoutine(eng::Ref<UIDifficultView> self, std::vector<RewardItem> credited);

    std::vector<RewardItem> _rewards;
};

// Takes no open arguments.
class UIDifficultCtrl : public UICtrl<UIDifficultView> {
public:
    void OnOpen() override;
    void OnClose() override;

private:
    void _onPaySuccess(const EventArgs& args);
};
