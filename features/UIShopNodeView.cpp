/*
 * Fills one coin-pack row from its table entry and turns a tap on its buy button into a store
 * payment. The shop calls Init and then SetConfig when it makes the row; EnterTag arrives later,
 * on each show, and is read only at the tap.
 */
#include "features/UIShopNodeView.h"

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include <algorithm>
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/SDKInterface.h"
#include "ui/UIViewBase.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(UIShopNodeView, "UIShopNodeView");

void UIShopNodeView::DescribeFields(ui::FieldSet<UIShopNodeView>& f) {
    f.Field("coin_txt", &UIShopNodeView::coin_txt)
        .Field("buy_btn", &UIShopNodeView::buy_btn)
        .Field("buy_txt", &UIShopNodeView::buy_txt)
        .Field("icon_img", &UIShopNodeView::icon_img)
        .Field("CoinImgs", &UIShopNodeView::CoinImgs);
}

void UIShopNodeView::Init() {
    if (buy_btn) UIViewBase::BindClick(buy_btn->node(), [this] { OnBuyClick(); });
    if (buy_txt) ExtensionUtil::EnableBestFit(buy_txt.get());
}

void UIShopNodeView::SetConfig(const ShopItemConfig& config, int index) {
    Config = config;
    HasConfig = true;
    if (coin_txt) coin_txt->setText(std::to_string(config.Coins));
    if (icon_img && !CoinImgs.empty()) {
        // Clamps the place to the pictures there are: with 5 pictures, index 7 takes picture 4 and
        // a negative index takes picture 0. The emptiness check above keeps size() - 1 from
        // wrapping round.
        const size_t i = index < 0 ? 0 : std::min(static_cast<size_t>(index), CoinImgs.size() - 1);
        icon_img->setSprite(CoinImgs[i]);
        // Drawn at their own size (scaled by the template), so a bigger pack shows a bigger pile.
        icon_img->SetNativeSize();
    }
    auto& prices = CommodityInfoMgr::Instance();
    if (buy_txt) buy_txt->setText(Fmt("{0} {1}", prices.GetCurrencyCode(config.Package), prices.GetPriceStr(config.Package)));
}

bool UIShopNodeView::IsVisible(bool showAll) const { return showAll || Config.ShowByDefault; }

void UIShopNodeView::OnBuyClick() {
    // Until SetConfig has run, Config names no real pack, so a tap pays nothing.
    if (HasConfig) SDKInterface::Pay(Config.Package, EnterTag);
}
