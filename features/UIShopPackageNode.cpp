/*
 * Fills one bundle row of the shop and starts its payment. SetConfig does the parts that don't
 * depend on the language, and RefreshText does the title and the badge from the stored Config, so
 * it has an effect only after SetConfig. IsVisible tells the shop's layout whether to list the
 * row, partly from the player's data. EnterTag is set by the shop on each show and goes along with
 * the payment.
 */
#include "features/UIShopPackageNode.h"

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/SDKInterface.h"
#include "ui/PopupSkin.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIViewBase.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(UIShopPackageNode, "UIShopPackageNode");

namespace {
// The title outlines of the beginner bundle and of the others, 0xRRGGBB.
constexpr int kBeginnerOutline = (141 << 16) | (34 << 8) | 17;
// One byte per channel: 15, 55 and 127 pack into 0x0F377F, as 141, 34 and 17 above pack into
// 0x8D2211.
constexpr int kNormalOutline = (15 << 16) | (55 << 8) | 127;

// A sprite that is not set leaves the image with the picture it already has instead of blanking
// it.
void SetSprite(ui::Image* img, const eng::SpritePtr& sprite) {
    if (img && sprite) img->setSprite(sprite);
}
}  // namespace

void UIShopPackageNode::DescribeFields(ui::FieldSet<UIShopPackageNode>& f) {
    f.Field("ItemPrefab", &UIShopPackageNode::ItemPrefab)
        .Field("PackageImgs", &UIShopPackageNode::PackageImgs)
        .Field("bg", &UIShopPackageNode::bg)
        .Field("tittle_txt", &UIShopPackageNode::tittle_txt)
        .Field("coin_txt", &UIShopPackageNode::coin_txt)
        .Field("props_rect", &UIShopPackageNode::props_rect)
        .Field("product_img", &UIShopPackageNode::product_img)
        .Field("product_img_rect", &UIShopPackageNode::product_img_rect)
        .Field("buy_btn", &UIShopPackageNode::buy_btn)
        .Field("price_txt", &UIShopPackageNode::price_txt)
        .Field("flag_img", &UIShopPackageNode::flag_img)
        .Field("flag_txt", &UIShopPackageNode::flag_txt)
        .Field("off_txt", &UIShopPackageNode::off_txt)
        .Field("coin_bg_img", &UIShopPackageNode::coin_bg_img)
        .Field("award_bg_img", &UIShopPackageNode::award_bg_img)
        .Field("light_img", &UIShopPackageNode::light_img)
        .Field("NormalPackageBg", &UIShopPackageNode::NormalPackageBg)
        .Field("BeginerPackageBg", &UIShopPackageNode::BeginerPackageBg)
        .Field("NormalInnerBg", &UIShopPackageNode::NormalInnerBg)
        .Field("BeginnerInnerBg", &UIShopPackageNode::BeginnerInnerBg)
        .Field("NormalLight", &UIShopPackageNode::NormalLight)
        .Field("BeginnerLight", &UIShopPackageNode::BeginnerLight);
}

void UIShopPackageNode::Init() {
    if (buy_btn) UIViewBase::BindClick(buy_btn->node(), [this] { OnBuyClick(); });
    if (price_txt) ExtensionUtil::EnableBestFit(price_txt.get());
}

void UIShopPackageNode::SetConfig(const ShopPackageConfig& config) {
    Config = config;
    HasConfig = true;
    if (coin_txt) coin_txt->setText(std::to_string(config.Coins));

    // The look hangs on the package id alone, the same id that IsVisible treats as the
    // first-purchase bundle. Changing one place without the other splits the look from the rule.
    const bool beginner = config.Package == StorePackage::Package1;
    SetSprite(bg.get(), beginner ? BeginerPackageBg : NormalPackageBg);
    const eng::SpritePtr& inner = beginner ? BeginnerInnerBg : NormalInnerBg;
    SetSprite(coin_bg_img.get(), inner);
    SetSprite(award_bg_img.get(), inner);
    SetSprite(light_img.get(), beginner ? BeginnerLight : NormalLight);
    if (tittle_txt) PopupSkin::SetOutlineColor(tittle_txt->node(), beginner ? kBeginnerOutline : kNormalOutline);

    eng::Node* parent = props_rect ? props_rect->node() : nullptr;
    // Makes only the item nodes still lacking, so a second call with another config reuses the
    // earlier ones.
    while (_items.size() < config.Items.size()) {
        eng::Node* n = ItemPrefab && parent ? ItemPrefab.Instantiate(parent) : nullptr;
        UIItemPropInfo* info = n ? n->GetComponentInChildren<UIItemPropInfo>(true) : nullptr;
        if (!info) {
            if (n) eng::Node::Destroy(n);
            ZLog::ErrorFormat("UIShopPackageNode.SetConfig failed, ItemPrefab of {0} makes no UIItemPropInfo", ToString(config.Package));
            // Without this break the loop would never end, because a failed item doesn't make
            // _items grow. The row then shows just the items made so far.
            break;
        }
        // Stays hidden until the loop below has given it an award, so the template's own content
        // doesn't show.
        n->SetActive(false);
        _items.emplace_back(info);
    }
    for (size_t i = 0; i < _items.size(); ++i) {
        UIItemPropInfo* info = _items[i].get();
        if (!info) continue;
        // Items beyond the config's list are hidden, not destroyed: with 4 made and 3 in the
        // config, the fourth is switched off and kept for later.
        const bool used = i < config.Items.size();
        if (used) info->SetAward(config.Items[i]);
        if (info->node()->activeSelf() != used) info->node()->SetActive(used);
    }

    if (product_img) {
        const int index = config.ImageIndex;
        // An index outside the list and an empty slot are handled alike: the picture is hidden, so
        // the template's picture can't pass for this bundle's.
        if (index >= 0 && index < static_cast<int>(PackageImgs.size()) && PackageImgs[static_cast<size_t>(index)]) {
            product_img->setSprite(PackageImgs[static_cast<size_t>(index)]);
            product_img->SetNativeSize();
            product_img->node()->SetActive(true);
        } else {
            ZLog::ErrorFormat("UIShopPackageNode.SetConfig failed, {0} has no product picture {1}", ToString(config.Package), index);
            product_img->node()->SetActive(false);
        }
    }
    if (product_img_rect) product_img_rect->setAnchoredPosition({config.ImagePos[0], config.ImagePos[1]});

    auto& prices = CommodityInfoMgr::Instance();
    if (price_txt) price_txt->setText(Fmt("{0} {1}", prices.GetCurrencyCode(config.Package), prices.GetPriceStr(config.Package)));
}

void UIShopPackageNode::RefreshText() {
    if (!HasConfig) return;
    LanguageMgr::Instance().SetText(tittle_txt.get(), Config.TitleKey);
    // A percentage of 0 or less hides the badge and leaves its texts alone; 30 shows it with "30%"
    // and "More".
    const bool badge = Config.MorePercent > 0;
    if (flag_img) flag_img->node()->SetActive(badge);
    if (!badge) return;
    if (flag_txt) flag_txt->setText(Fmt("{0}%", Config.MorePercent));
    if (off_txt) off_txt->setText("More");
}

bool UIShopPackageNode::IsVisible(bool showAll) const {
    // Package1 and Package2 take turns: exactly one of them is visible at a time, whatever showAll
    // and their ShowByDefault say. The other bundles follow the table and the more-items button.
    const bool bought = PlayerDataMgr::Instance().NotFirstGift();
    switch (Config.Package) {
        case StorePackage::Package1: return !bought;
        case StorePackage::Package2: return bought;
        default: return showAll || Config.ShowByDefault;
    }
}

void UIShopPackageNode::OnBuyClick() {
    if (HasConfig) SDKInterface::Pay(Config.Package, EnterTag);
}
