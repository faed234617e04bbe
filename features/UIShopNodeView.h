#pragma once
#include <string>
#include <vector>

#include "core/ConfigTables.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

// A coin pack's row of the shop (KTV_UI_SHOP_NODE): the pile of coins, the amount and the buy
// button with the store price. Filled once, when the shop makes it.
class UIShopNodeView : public eng::Component {
public:
    eng::Ref<eng::ui::Text> coin_txt;
    eng::Ref<eng::ui::Button> buy_btn;
    eng::Ref<eng::ui::Text> buy_txt;
    eng::Ref<eng::ui::Image> icon_img;
    // The coin piles, one per pack in the table's order (the last one for any further pack).
    std::vector<eng::SpritePtr> CoinImgs;
    static void DescribeFields(eng::ui::FieldSet<UIShopNodeView>& f);

    ShopItemConfig Config;
    bool HasConfig = false;
    std::string EnterTag;

    // Binds the buy button; once, when the row is made.
    void Init();
    // Fills the row: coins, picture (by the pack's place in the table) and price.
    void SetConfig(const ShopItemConfig& config, int index);
    bool IsVisible(bool showAll) const;
    void OnBuyClick();
};
