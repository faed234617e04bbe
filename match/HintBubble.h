#pragma once
#include <memory>

#include "board/BubbleColor.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Node;
class SpriteRenderer;
class TextRenderer;
}  // namespace eng

// A marker bubble on a board cell: where a loaded booster would hit, where a plain bubble will
// land, and the colour advisor's numbered clusters in its debug view. One instance of
// KTV_ITEM_HINT_BUBBLE, with a number text (KTV_ITEM_HINT_NUM) made on first need.
class HintBubble {
public:
    // Instantiates the marker at the scene root, hidden until shown; red at first.
    static std::unique_ptr<HintBubble> Create();
    ~HintBubble();

    // Zero once the object is gone.
    eng::Vec3 GetLocalPos() const;
    // Shows it at (x, y); hiding also shows the bubble sprite again and clears the numbers.
    void Show(bool visible, float x, float y);
    // Only the bubble sprite (the numbers stay).
    void SetBubbleVisible(bool visible);
    // Swaps the sprite when the colour differs from the current one (None is the special look;
    // Orange has no marker of its own and keeps the sprite).
    void SetColor(BubbleColor color);
    BubbleColor GetColor() const { return _color; }
    // Adds a line with n to the number text.
    void AddNum(int n);
    bool IsShown() const;
    eng::Node* GetNode() const { return _node.get(); }
    eng::SpriteRenderer* GetSprite() const { return _sprite.get(); }
    eng::TextRenderer* GetNumText() const { return _num.get(); }

private:
    HintBubble() = default;

    eng::Ref<eng::Node> _node;
    eng::Ref<eng::SpriteRenderer> _sprite;
    eng::Ref<eng::TextRenderer> _num;
    BubbleColor _color = BubbleColor::Red;
};
