#pragma once
#include "core/PropType.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "ui/PopupSkin.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class Image;
}

// The node paths of the booster purchase popup's template (KTV_UI_BUY_PROP).
class UIBuyPropViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kInnerBg = "main_rect/innerbg_img";
    static constexpr const char* kClose = "main_rect/close_btn";
    static constexpr const char* kCloseBg = "main_rect/close_btn/clsoe_bg_img";
    static constexpr const char* kTitle = "main_rect/tittle_txt";
    static constexpr const char* kIcon = "main_rect/awards_rect/icon_img";
    static constexpr const char* kNum = "main_rect/awards_rect/num_txt";
    static constexpr const char* kDesc = "main_rect/desc_txt";
    static constexpr const char* kBuy = "main_rect/buy_btn";
    static constexpr const char* kPrice = "main_rect/buy_btn/price_txt";
};

// The booster purchase popup (UIId BuyProp): a pack of three of one booster for coins. Too few
// coins open the shop and keep the popup; a purchase announces the new stock with
// OnRefreshMatchProp and closes. The shooter is paused while it is open.
class UIBuyPropView : public UIBuyPropViewBinding {
public:
    PopupSkin::Sprites Skin;
    static void DescribeFields(eng::ui::FieldSet<UIBuyPropView>& f);

    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void SetProp(PropType kind);
    void SetHardSkin(int difficulty);
    PropType Kind() const { return _kind; }
    // The shop's source tag and category for a booster, by the scene the popup opens in.
    static std::pair<const char*, const char*> ShopArgs(PropType kind, bool inGameScene);

    void _onClose();
    void _onBuy();

private:
    PropType _kind = PropType::Coin;
    eng::Ref<eng::ui::Image> _bodyImage;
};

class UIBuyPropCtrl : public UICtrl<UIBuyPropView> {
public:
    void SetArgs(const UIArgs& args) override;
};
