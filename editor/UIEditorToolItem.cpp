/*
 * Marks a palette button as selected and paints a kind's picture on it from the board's own
 * sprites. ShowKindIcon creates a temporary item, copies what its renderers show into layers,
 * gives the item back, and then rebuilds the layers as UI images scaled to the button. It adds
 * nodes without removing earlier ones, so it must run once per button.
 */
#include "editor/UIEditorToolItem.h"

#include <algorithm>
#include <vector>

#include "board/Item.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "core/ResRef.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(UIEditorToolItem, "UIEditorToolItem");

namespace {

// A bubble (0.785 world units) fills this much of its 80-unit button.
constexpr float kIconSide = 62;
constexpr float kUnitsPerWorld = kIconSide / 0.785f;

// A copy of one renderer's state, so that the images can be built after the item is recycled.
struct Layer {
    eng::SpritePtr sprite;
    eng::Color color;
    eng::Rect rect;  // world units, relative to the item's view
    bool flipX = false, flipY = false;
    int layer = 0, order = 0;
};

}  // namespace

eng::Node* UIEditorToolItem::_select() { return node()->Find(kSelect); }

void UIEditorToolItem::SetSelected(bool on) {
    if (eng::Node* s = _select(); s && s->activeSelf() != on) s->SetActive(on);
}

bool UIEditorToolItem::IsSelected() const {
    eng::Node* s = node()->Find(kSelect);
    return s && s->activeSelf();
}

bool UIEditorToolItem::ShowKindIcon() {
    eng::Node* icon = node()->Find(kIcon);
    const ItemType kind = EditorToolKind(Tool);
    if (!icon || kind == ItemType::None) return false;
    // The item as the board makes it, so the picture is the painted kind's own.
    Item* item = ItemMgr::CreateItemInCell(kind, nullptr);
    if (!item) return false;
    std::vector<Layer> layers;
    if (eng::Node* view = item->GetView()) {
        const eng::Vec3 origin = view->position();
        std::vector<eng::SpriteRenderer*> renderers;
        view->GetComponentsInChildren<eng::SpriteRenderer>(renderers);
        for (eng::SpriteRenderer* r : renderers) {
            if (!r->isActiveAndEnabled() || !r->sprite.value()) continue;
            const eng::Vec2 scale = r->node()->lossyScale();
            const eng::Rect b = r->localBounds();
            const eng::Vec3 p = r->node()->position();
            // Sizes use the absolute scale, because a mirrored node has a negative one; the
            // mirroring is kept in the flip flags below.
            const float w = b.w * std::abs(scale.x), h = b.h * std::abs(scale.y);
            const float x = p.x - origin.x + b.center().x * scale.x, y = p.y - origin.y + b.center().y * scale.y;
            // A flipped sprite on a mirrored node cancels out: flipX true with scale.x -1 gives
            // false.
            layers.push_back({r->sprite.value(), r->color.value(), eng::Rect(x - w / 2, y - h / 2, w, h),
                              r->flipX.value() != (scale.x < 0), r->flipY.value() != (scale.y < 0), r->sortingLayerID.value(),
                              r->sortingOrder.value()});
        }
    }
    // Recycled before the check for no layers, so the item goes back to its pool on both paths.
    ItemPool::Recycle(item);
    if (layers.empty()) return false;
    // The images are created in this order, lowest layer and order first; equal keys keep the
    // order found.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.layer != b.layer ? a.layer < b.layer : a.order < b.order; });
    // Large kinds (several cells) shrink to fit the button.
    float minX = layers[0].rect.x, minY = layers[0].rect.y, maxX = layers[0].rect.xMax(), maxY = layers[0].rect.yMax();
    for (const Layer& l : layers) {
        minX = std::min(minX, l.rect.x), minY = std::min(minY, l.rect.y);
        maxX = std::max(maxX, l.rect.xMax()), maxY = std::max(maxY, l.rect.yMax());
    }
    const float span = std::max(maxX - minX, maxY - minY);
    // A span of 0.785 keeps the normal scale and comes out 62 units wide; a span of 2.355 is
    // limited to 68.2 / 2.355, about 29 units per world unit.
    const float k = span > 0 ? std::min(kUnitsPerWorld, kIconSide * 1.1f / span) : kUnitsPerWorld;
    const eng::Vec2 mid{(minX + maxX) / 2, (minY + maxY) / 2};
    int i = 0;
    for (const Layer& l : layers) {
        eng::Node* n = eng::Node::Create("layer" + std::to_string(i++), icon);
        auto* rt = n->AddComponent<ui::RectTransform>();
        rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->setAnchoredPosition({(l.rect.center().x - mid.x) * k, (l.rect.center().y - mid.y) * k});
        rt->setSizeDelta({l.rect.w * k, l.rect.h * k});
        n->setLocalScale(eng::Vec3{l.flipX ? -1.0f : 1.0f, l.flipY ? -1.0f : 1.0f, 1.0f});
        auto* img = n->AddComponent<ui::Image>();
        img->setSprite(l.sprite);
        img->setColor(l.color);
        // The click must reach the button under the picture.
        img->setRaycastTarget(false);
    }
    return true;
}
