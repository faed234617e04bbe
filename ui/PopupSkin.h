#pragma once
#include <functional>

#include "engine/render/Sprite.h"

namespace eng {
class Node;
namespace ui {
class Image;
}
}  // namespace eng

// What the in-level popups share beside the view bases: the normal or hard sprite of a pair,
// the title's outline colour and the dim background's tap.
namespace PopupSkin {

void Show(eng::Node* node, bool on);
// The hard or the normal sprite of a pair; a missing sprite leaves the image as it is.
void Pick(eng::ui::Image* image, bool hard, const eng::SpritePtr& normal, const eng::SpritePtr& hardSprite);
// The effect colour of the outline (CircleOutline or any shadow effect) on the node's text, from 0xRRGGBB.
void SetOutlineColor(eng::Node* text, int rgb);
// A tap on the dim background runs close, but only while SDKInterface::CloseOnBgClick is set.
void BindBgClose(eng::Node* bg, std::function<void()> close);

}  // namespace PopupSkin
