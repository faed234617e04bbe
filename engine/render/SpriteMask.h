#pragma once
#include "engine/render/Draw.h"
#include "engine/render/Sprite.h"

namespace eng {

// Clips renderers to a sprite's area. A simple form of masking: a renderer whose
// maskInteraction is VisibleInsideMask is clipped to the screen-aligned bounds of the nearest
// enabled mask (on its own node, an ancestor, or a direct child of one of these) whose range
// covers the renderer's sort key. With the custom range on, the range is the keys above
// (back layer, back order) up to and including (front layer, front order); without it every
// key is covered. VisibleOutsideMask is not supported by this form and draws unclipped.
class SpriteMask : public Component {
public:
    Watched<SpritePtr> sprite;
    Watched<bool> isCustomRangeActive = false;
    Watched<int> frontSortingLayerID = 0, frontSortingOrder = 0;
    Watched<int> backSortingLayerID = 0, backSortingOrder = 0;

    bool Covers(const SortKey& key) const;
    // The mask's bounds in design points under a projection; false without a sprite.
    bool DesignBounds(const Projection& proj, Rect& out) const;

    static bool ClipFor(const Drawable& d, const SortKey& key, const Projection& proj, Rect& outDesign);
};

}  // namespace eng
