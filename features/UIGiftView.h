#pragma once
#include <optional>
#include <vector>

#include "core/ConfigTables.h"
#include "core/RewardItem.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

class UIItemPropInfo;

// The node paths of the gift offer (KTV_UI_GIFT).
class UIGiftViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kGiftBgImg = "main_rect/gift_bg_img";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kCloseImg = "main_rect/close_btn/close_img";
    static constexpr const char* kCoinTxt = "main_rect/awardsbg/coin_txt";
    static constexpr const char* kDiscountTxt = "main_rect/awardsbg/discount/discount_txt";
    static constexpr const char* kMoreTxt = "main_rect/awardsbg/discount/more_txt";
    static constexpr const char* kPlusTxt = "main_rect/awardsbg/plus_txt";
    static constexpr const char* kPackageGroupRect = "main_rect/awardsbg/package_group_rect";
    static constexpr const char* kBuyBtn = "main_rect/buy_btn";
    static constexpr const char* kPriceTxt = "main_rect/buy_btn/price_txt";
};

// The gift offer (UIId Gift): one of the six gift packs (coins and boosters, with a "More"
// badge) for real money. Which pack is decided outside: the home's popup queue passes the
// player's price tier, the home's gift button the stored CurGiftIndex. A paid pack is credited
// at once in the purchase's handler; the congratulation and the reward popup then show it, and
// the offer closes after the coins have flown.
//   UIMgr::Instance().Open(UIId::Gift, MakeUIArgs(2));
class UIGiftView : public UIGiftViewBinding {
public:
    // The reward icon cloned for each booster of the pack.
    eng::ui::TemplateRef PropPrefab;
    static void DescribeFields(eng::ui::FieldSet<UIGiftView>& f);

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    // Shows pack `index` of ConfigMgr::GetGifts; an index outside the list is logged and the
    // shown pack stays.
    void SetGift(int index);
    // The shown pack's purchase was claimed: credits it and starts the grant's show.
    void OnPaid();

    void OnBuyClick();
    void OnCloseClick();

    // The pack shown; none before the first valid SetGift.
    const ShopPackageConfig* Gift() const { return _gift ? &*_gift : nullptr; }
    const std::vector<eng::Ref<UIItemPropInfo>>& Widgets() const { return _widgets; }

private:
    static eng::Routine _grantRoutine(eng::Ref<UIGiftView> self, std::vector<RewardItem> credited);
    void _track(const char* event) const;

    std::optional<ShopPackageConfig> _gift;
    std::vector<eng::Ref<UIItemPropInfo>> _widgets;
};

// The gift offer's controller: [pack index]; acts on the purchase of the shown pack only.
class UIGiftCtrl : public UICtrl<UIGiftView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;
    void OnPaySuccess(const EventArgs& args);
};
