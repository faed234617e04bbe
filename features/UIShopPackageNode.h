#pragma once
#include <string>
#include <vector>

#include "core/ConfigTables.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"

namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui
class UIItemPropInfo;

// A bundle's row of the shop (KTV_UI_SHOP_PACKAGE_NODE): title, product picture, coins, the
// boosters, the "More" badge and the buy button with the store price. The beginner bundle has
// its own warm look. Filled once, when the shop makes it; the texts again on a language change.
class UIShopPackageNode : public eng::Component {
public:
    eng::ui::TemplateRef ItemPrefab;
    std::vector<eng::SpritePtr> PackageImgs;
    eng::Ref<eng::ui::Image> bg;
    eng::Ref<eng::ui::Text> tittle_txt;
    eng::Ref<eng::ui::Text> coin_txt;
    eng::Ref<eng::ui::RectTransform> props_rect;
    eng::Ref<eng::ui::Image> product_img;
    eng::Ref<eng::ui::RectTransform> product_img_rect;
    eng::Ref<eng::ui::Button> buy_btn;
    eng::Ref<eng::ui::Text> price_txt;
    eng::Ref<eng::ui::Image> flag_img;
    eng::Ref<eng::ui::Text> flag_txt;
    eng::Ref<eng::ui::Text> off_txt;
    eng::Ref<eng::ui::Image> coin_bg_img;
    eng::Ref<eng::ui::Image> award_bg_img;
    eng::Ref<eng::ui::Image> light_img;
    eng::SpritePtr NormalPackageBg, BeginerPackageBg, NormalInnerBg, BeginnerInnerBg, NormalLight, BeginnerLight;
    static void DescribeFields(eng::ui::FieldSet<UIShopPackageNode>& f);

    ShopPackageConfig Config;
    bool HasConfig = false;
    std::string EnterTag;

    void Init();
    void SetConfig(const ShopPackageConfig& config);
    void RefreshText();
    bool IsVisible(bool showAll) const;
    void OnBuyClick();

    // For tests and pictures.
    const std::vector<eng::Ref<UIItemPropInfo>>& Items() const { return _items; }

private:
    std::vector<eng::Ref<UIItemPropInfo>> _items;
};
