#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace eng {

// The first collider met by a cast.
struct RaycastHit {
    Collider* collider = nullptr;  // valid for the current frame
    Vec2 point;     // contact on the collider's surface
    Vec2 normal;    // surface normal at the contact, towards the cast
    Vec2 centroid;  // centre of the cast circle at contact (the point itself for a ray)
    float distance = 0;
    float fraction = 0;  // distance / cast length
    explicit operator bool() const { return collider != nullptr; }
};

// Physics queries over every live collider. A cast that starts overlapping a collider hits it
// at distance 0: contact and centroid at the start, normal against the cast direction.
// Colliders are kept in a uniform grid (cell size 1 world unit by default) that is brought up
// to date lazily, when a query runs after some node moved; a cast visits only the cells along
// its path and stops as soon as no nearer hit is possible.
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    // `ignore` (may be null) takes no part in this cast, as if it were disabled for it.
    static RaycastHit CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                 uint32_t layerMask = kAllLayers, const Collider* ignore = nullptr);
    static RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = kAllLayers);

    // The first collider (in order of creation) containing the point or touching the circle.
    static Collider* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
    static Collider* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
    // All of them, in order of creation. Returns the count.
    static int OverlapPointAll(Vec2 point, std::vector<Collider*>& out, uint32_t layerMask = kAllLayers);
    static int OverlapCircleAll(Vec2 center, float radius, std::vector<Collider*>& out,
                                uint32_t layerMask = kAllLayers);

    // Grid cell size in world units; re-bins everything.
    static void SetCellSize(float size);
    static float cellSize();
    // Live colliders, and how many narrow-phase tests the last query made (for tests and
    // benchmarks of the broad phase).
    static size_t ColliderCount();
    static int LastQueryTests();
};

}  // namespace eng
