/*
 * A marker is a board node with a sprite and, once AddNum is first called, a number text below it
 * in the node tree. It starts inactive, is placed and switched by Show, and returns to a plain
 * state whenever it is hidden. The methods check for the node, sprite or text they use, so a
 * marker without them does nothing.
 */
#include "match/HintBubble.h"

#include "board/BoardTemplates.h"
#include "board/BoardTextMesh.h"
#include "core/Fmt.h"
#include "core/ResRef.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"

BG_UI_BINDING(HintBubbleBinding, "KTV_ITEM_HINT_BUBBLE", {{"", eng::ui::Kind<eng::SpriteRenderer>()}});

namespace {
// The marker sprites by colour value, None .. Cyan.
constexpr SpriteName kHintSprites[] = {
    SpriteName::KTV_ITEM_HINT_SPECIAL, SpriteName::KTV_ITEM_HINT_RED,    SpriteName::KTV_ITEM_HINT_YELLOW,
    SpriteName::KTV_ITEM_HINT_BLUE,    SpriteName::KTV_ITEM_HINT_GREEN,  SpriteName::KTV_ITEM_HINT_PURPLE,
    SpriteName::KTV_ITEM_HINT_PINK,    SpriteName::KTV_ITEM_HINT_CYAN,
};
}  // namespace

// The result is never null: if the template gives no node, the marker is merely empty, and callers
// can use it without a check.
std::unique_ptr<HintBubble> HintBubble::Create() {
    std::unique_ptr<HintBubble> hint(new HintBubble());
    eng::Node* node = InstantiateBoardTemplate(PrefabName::KTV_ITEM_HINT_BUBBLE, nullptr);
    if (node) {
        hint->_node.Reset(node);
        hint->_sprite.Reset(node->GetComponentInChildren<eng::SpriteRenderer>(true));
        node->SetActive(false);
    }
    return hint;
}

HintBubble::~HintBubble() = default;

eng::Vec3 HintBubble::GetLocalPos() const {
    eng::Node* node = _node.get();
    return node ? node->localPosition() : eng::Vec3{};
}

void HintBubble::Show(bool visible, float x, float y) {
    eng::Node* node = _node.get();
    if (!node) return;
    node->setLocalPosition({x, y, 0});
    node->SetActive(visible);
    if (!visible) {
        SetBubbleVisible(true);
        // The text object is kept for reuse; emptying it makes the next AddNum start a new list.
        if (eng::TextRenderer* num = _num.get()) {
            num->text = std::string();
            num->node()->SetActive(false);
        }
    }
}

// Tells of the node alone: a marker whose sprite SetBubbleVisible turned off still counts as
// shown.
bool HintBubble::IsShown() const { return _node && _node->activeSelf(); }

void HintBubble::SetBubbleVisible(bool visible) {
    if (eng::SpriteRenderer* sprite = _sprite.get()) sprite->setEnabled(visible);
}

void HintBubble::SetColor(BubbleColor color) {
    if (color == _color) return;
    _color = color;
    const int i = static_cast<int>(color);
    // A value outside the table is remembered as the colour but leaves the sprite as it was.
    if (i < 0 || i >= static_cast<int>(std::size(kHintSprites))) return;
    if (eng::SpriteRenderer* sprite = _sprite.get()) sprite->sprite = ResRef::GetSprite(kHintSprites[i]);
}

void HintBubble::AddNum(int n) {
    eng::Node* node = _node.get();
    if (!node) return;
    if (!_num) {
        if (eng::Node* text = InstantiateBoardTemplate(PrefabName::KTV_ITEM_HINT_NUM, node))
            _num.Reset(text->GetComponentInChildren<BoardTextMesh>(true));
        // With _num still empty, the next call tries again.
        if (!_num) return;
        _num->text = std::string();
    }
    eng::TextRenderer* num = _num.get();
    if (eng::SpriteRenderer* sprite = _sprite.get()) {
        num->sortingLayerID = sprite->sortingLayerID;
        num->sortingOrder = sprite->sortingOrder;
    }
    // Needed on reuse, since hiding the marker deactivated the text.
    num->node()->SetActive(true);
    num->text = num->text.empty() ? std::to_string(n) : Fmt("{0}\n{1}", num->text, n);
}
