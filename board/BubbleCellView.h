#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Node;
class Collider;
class PolygonCollider;
class SpriteRenderer;
class TextRenderer;
}  // namespace eng

class BubbleCell;

// A board cell's object in the scene (template KTV_ITEM_CELL): its collider is what the
// shooter's casts and the flying bubble hit, its outline marks the cells in the editor, and it
// can show a number over the cell (the colour advisor's debug display). Rebound walls replace
// the own collider by a polygon of their outline.
class BubbleCellView : public eng::Component {
public:
    // The tag of every cell's object: what the shooter's trace tells cells from walls by.
    static constexpr const char* kTag = "Cell";

    eng::Node* GetTransform();
    // The template's own collider (a circle of the bubble's radius).
    eng::Collider* GetCollider();
    eng::SpriteRenderer* GetOutline();
    // Null until a wall first asked for it.
    eng::PolygonCollider* GetPolygonCollider() const { return _polygon.get(); }

    BubbleCell* GetCell() const { return _cellRef; }
    void SetCell(BubbleCell* cell) { _cellRef = cell; }

    eng::Vec2 GetPosition();
    void SetLocalPosition(float x, float y);

    bool IsPolygon() const { return _isPolygon; }
    void SetPolygonFlag(bool on) { _isPolygon = on; }

    void SetOutlineVisible(bool on);
    void SetColliderEnabled(bool on);
    // Switches between the own collider and the polygon (added on first need; its points are
    // the wall's to set).
    void SetPolygonCollider(bool on);
    // Shows or hides the number over the cell (with the outline); the text is made on first use.
    void ShowHintNumber(bool show, int number);
    eng::TextRenderer* GetHintText() const { return _hintText.get(); }

private:
    eng::Ref<eng::Collider> _collider;
    eng::Ref<eng::PolygonCollider> _polygon;
    eng::Ref<eng::SpriteRenderer> _outline;
    BubbleCell* _cellRef = nullptr;
    bool _isPolygon = false;
    eng::Ref<eng::TextRenderer> _hintText;
    bool _lookedUp = false;
};
