#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "core/ZeventHandler.h"
#include "platform/StorePackage.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng {
class Node;
namespace ui {
class RectTransform;
class ScrollRect;
}  // namespace ui
}  // namespace eng
class UIAddPropComp;
class UIShopNodeView;
class UIShopPackageNode;

// The node paths of the shop (KTV_UI_SHOP).
class UIShopViewBinding : public UIViewBase {
public:
    static constexpr const char* kProductsSr = "products_sr";
    static constexpr const char* kContentRect = "products_sr/viewport/content_rect";
    static constexpr const char* kMoreItemsBtn = "products_sr/viewport/content_rect/more_items_btn";
    static constexpr const char* kMoreItemsTxt = "products_sr/viewport/content_rect/more_items_btn/more_items_txt";
    static constexpr const char* kTopRect = "top_rect";
    static constexpr const char* kTittleTxt = "top_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "top_rect/close_btn";
    static constexpr const char* kCoinBtn = "top_rect/coin_btn";
    static constexpr const char* kCoinTxt = "top_rect/coin_btn/coin_txt";

    // The coin counter the coin flight lands on while the shop is open.
    UIAddPropComp* CoinBtn();
};

// The shop (UIId Shop): the bundles and coin packs of the shop table at store prices. It opens
// with a short list sliding in; "More items" lays out every row and lets the list scroll. A
// purchase of one of its packages is claimed and credited in its OnPaySuccess, then shown by
// the reward popup (already credited) and the rows are laid out again.
//   UIMgr::Instance().Open(UIId::Shop, MakeUIArgs(std::string("L"), std::string("Main")));
class UIShopView : public UIShopViewBinding {
public:
    static constexpr float kPackageSpacing = 12;
    static constexpr float kContentWidth = 720;

    eng::ui::TemplateRef ShopNodePrefab, ShopPackageNodePrefab;
    static void DescribeFields(eng::ui::FieldSet<UIShopView>& f);

    std::string EnterTag, Source;
    bool ShowAll = false;

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;
    eng::Routine OpenAnim() override;
    void OnViewDestroy() override;

    // Claims and credits a package of the two lists, shows it in the reward popup and sends
    // the source's attribution event (coin packs and packages of neither list only).
    void OnPaySuccess(StorePackage package);
    void Refresh() { _layoutRows(); }
    void OnMoreItemsClick();
    void OnCloseClick();

    // The attribution event of a coin purchase by the opener's source; null for none.
    static const char* SourceEvent(const std::string& source);

    // For tests and pictures.
    const std::vector<eng::Ref<UIShopPackageNode>>& PackageRows() const { return _packageRows; }
    const std::vector<eng::Ref<UIShopNodeView>>& CoinRows() const { return _coinRows; }
    bool BannerWasShown() const { return _bannerWasShown; }
    float PackageRowHeight() const { return _packageRowHeight; }
    float CoinRowHeight() const { return _coinRowHeight; }

private:
    static eng::Routine _slideInRows(eng::Ref<UIShopView> self);
    void _buildRows();
    void _layoutRows();
    void _refreshCoins();
    void _addSlideIn(eng::Sequence& seq, eng::ui::RectTransform* row, float w, float y, int k, float d);
    void _killSlides();

    bool _bannerWasShown = false;
    float _packageRowHeight = 0, _coinRowHeight = 0;
    std::vector<eng::Ref<UIShopPackageNode>> _packageRows;
    std::vector<eng::Ref<UIShopNodeView>> _coinRows;
    eng::Sequence _slides;
};

// The shop's controller: [entry code, source]; it hears OnPaySuccess while the shop is open.
class UIShopCtrl : public UICtrl<UIShopView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;
    void OnPaySuccess(const EventArgs& args);
};
