#pragma once
#include <functional>

#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"

namespace eng {
class Node;
namespace ui {
class Image;
}
}  // namespace eng

// What the in-level popups share beside the view bases: the normal or hard sprite of a pair,
// the title's outline colour and the dim background's tap.
namespace PopupSkin {

// The normal and hard sprites of the pieces most popups have: body, inner panel, title and
// close button. A view keeps one set and declares it with Fields, so its template names the
// pairs NormalBg/HardBg, NormalInnerBg/HardInnerBg, NormalTittleBg/HardTittleBg and
// NormalCloseBg/HardCloseBg; a pair the template leaves out keeps its image as it is.
struct Sprites {
    eng::SpritePtr NormalBg, HardBg, NormalInnerBg, HardInnerBg, NormalTittleBg, HardTittleBg, NormalCloseBg,
        HardCloseBg;
};

// The images of a view that take the pieces; a null image is left alone.
struct Images {
    eng::ui::Image* body = nullptr;
    eng::ui::Image* inner = nullptr;
    eng::ui::Image* title = nullptr;
    eng::ui::Image* close = nullptr;
};

void Show(eng::Node* node, bool on);
// The hard or the normal sprite of a pair; a missing sprite leaves the image as it is.
void Pick(eng::ui::Image* image, bool hard, const eng::SpritePtr& normal, const eng::SpritePtr& hardSprite);
// Every piece of the set onto its image.
void Apply(const Sprites& skin, bool hard, const Images& images);
// The effect colour of the outline (CircleOutline or any shadow effect) on the node's text, from 0xRRGGBB.
void SetOutlineColor(eng::Node* text, int rgb);
// A tap on the dim background runs close, but only while SDKInterface::CloseOnBgClick is set.
void BindBgClose(eng::Node* bg, std::function<void()> close);

// The eight template fields of a view's sprite set:
//   static void DescribeFields(FieldSet<UIFailView>& f) { PopupSkin::Fields(f, &UIFailView::Skin); }
template <class T>
void Fields(eng::ui::FieldSet<T>& f, Sprites T::*skin) {
    static constexpr struct {
        const char* name;
        eng::SpritePtr Sprites::*sprite;
    } kPairs[] = {{"NormalBg", &Sprites::NormalBg},           {"HardBg", &Sprites::HardBg},
                  {"NormalInnerBg", &Sprites::NormalInnerBg}, {"HardInnerBg", &Sprites::HardInnerBg},
                  {"NormalTittleBg", &Sprites::NormalTittleBg}, {"HardTittleBg", &Sprites::HardTittleBg},
                  {"NormalCloseBg", &Sprites::NormalCloseBg}, {"HardCloseBg", &Sprites::HardCloseBg}};
    for (const auto& pair : kPairs) {
        eng::SpritePtr Sprites::*sprite = pair.sprite;
        f.Custom(pair.name, [skin, sprite](T* view, const eng::Json& value, eng::ui::FieldContext& ctx) {
            eng::SpritePtr checked;
            eng::SpritePtr& out = view ? (view->*skin).*sprite : checked;
            return eng::ui::FieldCodec<eng::SpritePtr>::Read(value, out, ctx);
        });
    }
}

}  // namespace PopupSkin
