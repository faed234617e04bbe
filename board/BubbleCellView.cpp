/*
 * Drives the scene side of a cell: its place, outline, hint number and colliders. The cell's own
 * collider and outline are looked up together on first use and cached, while the polygon collider
 * and the hint text are made only when first asked for. Switching to the polygon disables the own
 * collider, and switching back does the reverse.
 */
#include "board/BubbleCellView.h"

#include <string>

#include "board/BoardTemplates.h"
#include "board/BoardTextMesh.h"
#include "core/ExtensionUtil.h"
#include "core/ResIds.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"

BG_UI_COMPONENT(BubbleCellView, "BubbleCellView");
BG_UI_BINDING(BubbleCellViewBinding, "KTV_ITEM_CELL",
              {
                  {"", eng::ui::Kind<BubbleCellView>()},
                  {"", eng::ui::Kind<eng::CircleCollider>()},
                  {"outline", eng::ui::Kind<eng::SpriteRenderer>()},
              });
BG_UI_BINDING(HintNumberBinding, "KTV_ITEM_HINT_NUM", {{"", eng::ui::Kind<BoardTextMesh>()}});

eng::Node* BubbleCellView::GetTransform() { return node(); }

eng::Collider* BubbleCellView::GetCollider() {
    // GetOutline fills both caches, so its return value is not needed here.
    if (!_lookedUp) GetOutline();
    return _collider.get();
}

eng::SpriteRenderer* BubbleCellView::GetOutline() {
    if (!_lookedUp && node()) {
        // Set before searching, so a part that is missing is not searched for again. Without a
        // node the flag stays false and a later call retries.
        _lookedUp = true;
        // The own collider is the first one of the template; a polygon added later is not it.
        for (auto& c : node()->components()) {
            auto* col = dynamic_cast<eng::Collider*>(c.get());
            if (col && col->shape() != eng::Collider::Shape::Polygon) {
                _collider.Reset(col);
                break;
            }
        }
        _outline.Reset(node()->GetComponentInChildren<eng::SpriteRenderer>(true));
    }
    return _outline.get();
}

eng::Vec2 BubbleCellView::GetPosition() { return node()->localPosition().xy(); }

void BubbleCellView::SetLocalPosition(float x, float y) { node()->setLocalPosition({x, y, 0}); }

void BubbleCellView::SetOutlineVisible(bool on) {
    if (eng::SpriteRenderer* outline = GetOutline()) outline->setEnabled(on);
}

void BubbleCellView::SetColliderEnabled(bool on) {
    if (eng::Collider* c = GetCollider()) c->setEnabled(on);
}

void BubbleCellView::SetPolygonCollider(bool on) {
    _isPolygon = on;
    // Switching the polygon off enables the own collider whatever the cell holds;
    // BubbleCell::UpdateCollider then decides by the cell's state.
    SetColliderEnabled(!on);
    if (on) {
        // Kept once made and only disabled later, so repeated switches reuse it.
        if (!_polygon) _polygon.Reset(ExtensionUtil::GetOrAddComponent<eng::PolygonCollider>(node()));
        if (_polygon) _polygon->setEnabled(true);
    } else if (_polygon) {
        _polygon->setEnabled(false);
    }
}

void BubbleCellView::ShowHintNumber(bool show, int number) {
    SetOutlineVisible(show);
    // The first call makes the text even when show is false, and a failed attempt is repeated on
    // the next call.
    if (!_hintText) {
        eng::Node* n = InstantiateBoardTemplate(PrefabName::KTV_ITEM_HINT_NUM, node());
        if (n) _hintText.Reset(n->GetComponentInChildren<BoardTextMesh>(true));
    }
    if (eng::TextRenderer* text = _hintText.get()) {
        text->node()->SetActive(show);
        text->text = std::to_string(number);
    }
}
