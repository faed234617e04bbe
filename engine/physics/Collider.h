#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Node;
namespace detail {
class PhysicsWorld;
}

// A 2D collider for queries (no dynamics). Its shape is given in the node's local space
// (offset, radius, size, points) and follows the node's world transform. It takes part in
// queries while it is enabled and its node is active in the hierarchy; its layer is the
// node's layer.
class Collider : public Component {
public:
    enum class Shape { Circle, Box, Polygon };

    ~Collider() override;
    virtual Shape shape() const = 0;

    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    int layer() const;

    // World-space bounds of the shape as it stands now.
    Rect worldBounds();
    // Exact containment of a world point (the boundary counts).
    bool OverlapPoint(Vec2 world);

    // World geometry in double precision (queries must match analytic results to 1e-5).
    struct Vec2d {
        double x = 0, y = 0;
    };
    struct WorldShape {
        bool circle = false;
        Vec2d center;
        double radius = 0;
        std::vector<Vec2d> points;  // closed outline (box and polygon)
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    // Refreshes the world shape when the node moved or the shape changed.
    const WorldShape& world();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The shape changed: rebuild and re-bin now when registered.
    void ShapeChanged();
    virtual void BuildLocal(const Affine& m, WorldShape& out) const = 0;

private:
    friend class detail::PhysicsWorld;
    Vec2 offset_{};
    WorldShape world_;
    uint64_t builtVersion_ = 0;
    bool shapeDirty_ = true;
    // Broad-phase bookkeeping.
    int slot_ = -1;  // index in the world's list, -1 when not registered
    uint64_t serial_ = 0;
    uint32_t stamp_ = 0;
    bool movedQueued_ = false;  // in the world's list of colliders to re-bin
    bool big_ = false;
    int x0_ = 0, y0_ = 0, x1_ = -1, y1_ = -1;  // binned cell range
};

class CircleCollider : public Collider {
public:
    Shape shape() const override { return Shape::Circle; }
    float radius() const { return radius_; }
    // World radius = radius x the larger of the node's world scales.
    void setRadius(float r);

protected:
    void BuildLocal(const Affine& m, WorldShape& out) const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
public:
    Shape shape() const override { return Shape::Box; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);

protected:
    void BuildLocal(const Affine& m, WorldShape& out) const override;

private:
    Vec2 size_{1, 1};
};

// One closed outline of at least three points (convex or not, either winding).
class PolygonCollider : public Collider {
public:
    Shape shape() const override { return Shape::Polygon; }
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildLocal(const Affine& m, WorldShape& out) const override;

private:
    std::vector<Vec2> points_;
};

}  // namespace eng
