/*
 * Finds the mask that applies to a drawable by walking up the node tree, then reduces its sprite
 * to an upright rectangle in design space. Sort keys are packed into single integers so that range
 * tests are plain comparisons.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/render/SortingLayer.h"

namespace eng {

namespace {
long long Pack(int layer, int order) {
    // Adding 2^31 maps an int order to 0..2^32-1, so it cannot spill into the layer above: layer 0
    // with the highest order packs to 2^32-1, layer 1 with the lowest to 2^32.
    return (static_cast<long long>(SortingLayer::GetLayerValue(layer)) << 32) + static_cast<long long>(order) +
           (1LL << 31);
}

const SpriteMask* MaskOn(const Node* n, const SortKey& key) {
    for (auto& c : n->components()) {
        auto* m = dynamic_cast<const SpriteMask*>(c.get());
        if (m && m->isActiveAndEnabled() && m->sprite && m->Covers(key)) return m;
    }
    return nullptr;
}
}  // namespace

bool SpriteMask::Covers(const SortKey& key) const {
    if (!isCustomRangeActive) return true;
    long long k = Pack(key.layer, key.order);
    // Equal back and front keys cover nothing.
    return k > Pack(backSortingLayerID, backSortingOrder) && k <= Pack(frontSortingLayerID, frontSortingOrder);
}

bool SpriteMask::DesignBounds(const Projection& proj, Rect& out) const {
    if (!sprite || !node()) return false;
    Rect b = sprite->bounds();
    const Affine& m = node()->worldMatrix();
    Vec2 corners[4] = {{b.x, b.y}, {b.xMax(), b.y}, {b.xMax(), b.yMax()}, {b.x, b.yMax()}};
    // All four corners are needed because a rotated mask can have its extremes at any of them.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 c : corners) {
        Vec2 d = proj.WorldToDesign(m.Apply(c));
        x0 = std::min(x0, d.x);
        y0 = std::min(y0, d.y);
        x1 = std::max(x1, d.x);
        y1 = std::max(y1, d.y);
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool SpriteMask::ClipFor(const Drawable& d, const SortKey& key, const Projection& proj, Rect& outDesign) {
    for (const Node* n = d.node(); n; n = n->parent()) {
        const SpriteMask* m = MaskOn(n, key);
        // A node's own mask wins over its children's, and nearer levels win over ancestors.
        for (size_t i = 0; !m && i < n->childCount(); ++i)
            if (n->child(i)->activeSelf()) m = MaskOn(n->child(i), key);
        if (m) return m->DesignBounds(proj, outDesign);
    }
    return false;
}

}  // namespace eng
