/*
 * Fills reward and booster icons with a sprite and a count text. The base SetInfo stores kind and
 * count first and then asks the virtual GetCountText for the wording, so a subclass changes the
 * text without repeating the filling. The common variant runs that base step and then places icon
 * and number for the kind.
 */
#include "ui/UIItemPropInfo.h"

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/ResRef.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

BG_UI_COMPONENT(UIItemPropInfo, "UIItemPropInfo");
BG_UI_COMPONENT(UIItemPropInfoCommon, "UIItemPropInfoCommon");
BG_UI_COMPONENT(UIAddMovePropInfo, "UIAddMovePropInfo");

void UIItemPropInfo::SetInfo(PropType kind, int count) {
    Kind = kind;
    Count = count;
    if (eng::ui::Image* icon = PropIconImg.get()) {
        icon->setSprite(ResRef::GetPropSprite(kind));
        // A kind without an icon shows nothing rather than the last one.
        icon->setEnabled(icon->sprite() != nullptr);
    }
    if (eng::ui::Text* num = PropNumTxt.get()) num->setText(GetCountText());
}

std::string UIItemPropInfo::GetCountText() const { return Fmt("x{0}", Count); }

void UIItemPropInfoCommon::SetInfo(PropType kind, int count) {
    UIItemPropInfo::SetInfo(kind, count);
    eng::Node* icon = PropIconImg ? PropIconImg->node() : nullptr;
    eng::Node* num = PropNumTxt ? PropNumTxt->node() : nullptr;
    // Both branches set the icon's scale and position, so an item reused for a coin after a chest
    // goes back from 1.1 to 1.0.
    if (IsBoxKind(kind)) {
        if (icon) {
            icon->setLocalScale(1.1f);
            ExtensionUtil::SetAnchoredPos(icon, {0, 0});
        }
        // The number keeps its old position, since GetCountText has already made it empty for
        // these kinds.
        return;
    }
    if (icon) {
        icon->setLocalScale(1.0f);
        ExtensionUtil::SetAnchoredPos(icon, {0, 5});
    }
    // 500 coins show "500" at x 0, while two bombs show "x2" at x 15.
    if (num) ExtensionUtil::SetAnchoredPos(num, {kind == PropType::Coin ? 0.0f : 15.0f, -20.9f});
}

std::string UIItemPropInfoCommon::GetCountText() const {
    if (Kind == PropType::Coin) return Fmt("{0}", Count);
    if (IsBoxKind(Kind)) return std::string();
    return UIItemPropInfo::GetCountText();
}

void UIAddMovePropInfo::DescribeFields(eng::ui::FieldSet<UIAddMovePropInfo>& f) {
    DescribeBase(f);
    f.Field("Bg", &UIAddMovePropInfo::Bg)
        .Field("Bg1", &UIAddMovePropInfo::Bg1)
        .Field("Bg2", &UIAddMovePropInfo::Bg2)
        .Field("Bg3", &UIAddMovePropInfo::Bg3);
}

void UIAddMovePropInfo::SetBg(int index) {
    eng::ui::Image* bg = Bg.get();
    if (!bg) return;
    bg->setSprite(index == 0 ? Bg1 : index == 1 ? Bg2 : Bg3);
}
