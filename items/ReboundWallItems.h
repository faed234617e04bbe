#pragma once
#include <vector>

#include "board/Item.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class BubbleCell;
class BubbleCellView;

// Rebound walls: fixed one-cell obstacles that shots bounce off. Outside the editor a wall
// gives its cell a polygon collider of its outline (the cell is then a rebounding one for the
// trace); on a turning board the outline is turned with the wall's view every frame. No board
// event touches a wall. The plain walls hold their group and join none; the stretchable quads
// join their group and fall with it.
class ReboundHexagonItem : public Item {
public:
    // Circumradius of a cell's hexagon (its inradius is the bubble's radius 0.3925).
    static constexpr float kOutlineRadius = 0.4532f;
    static constexpr float kSideX = 0.39248273f;
    // The corners of the cell's hexagon.
    static constexpr eng::Vec2 T{0, kOutlineRadius}, UL{-kSideX, 0.2266f}, LL{-kSideX, -0.2266f},
        B{0, -kOutlineRadius}, LR{kSideX, -0.2266f}, UR{kSideX, 0.2266f};

    void CreateView() override;
    void Show() override;
    bool OnBeforeDrop() override;
    ItemType GetItemType() const override { return ItemType::ReboundHexagon; }

    // The outline in the cell's frame, before the wall's own turn.
    virtual std::vector<eng::Vec2> GetOutline() const { return {T, UL, LL, B, LR, UR}; }

    // The cell's polygon collider on (with the outline) or back to its circle; nothing without a cell.
    void SetCollider(bool on);
    // The polygon gets the outline, turned by the wall view's angle in the world.
    virtual void ApplyOutline(BubbleCellView* view);
    // The outline again, where the cell has a view (a turn of the board, a quad neighbour gone).
    void RefreshCollider();

    // Every point turned about the origin by `degrees` (counter-clockwise positive).
    static std::vector<eng::Vec2> Turned(std::vector<eng::Vec2> points, float degrees);
};

// A hexagon with one corner cut off.
class ReboundPentagonLTItem : public ReboundHexagonItem {
public:
    ItemType GetItemType() const override { return ItemType::ReboundPentagonLT; }
    std::vector<eng::Vec2> GetOutline() const override { return {T, LL, B, LR, UR}; }
};
class ReboundPentagonRTItem : public ReboundHexagonItem {
public:
    ItemType GetItemType() const override { return ItemType::ReboundPentagonRT; }
    std::vector<eng::Vec2> GetOutline() const override { return {T, UL, LL, B, LR}; }
};
class ReboundPentagonLDItem : public ReboundHexagonItem {
public:
    ItemType GetItemType() const override { return ItemType::ReboundPentagonLD; }
    std::vector<eng::Vec2> GetOutline() const override { return {T, UL, B, LR, UR}; }
};
class ReboundPentagonRDItem : public ReboundHexagonItem {
public:
    ItemType GetItemType() const override { return ItemType::ReboundPentagonRD; }
    std::vector<eng::Vec2> GetOutline() const override { return {T, UL, LL, B, UR}; }
};

// The band between the side corners, and its two slanted turns.
class ReboundRectangleLRItem : public ReboundHexagonItem {
public:
    ItemType GetItemType() const override { return ItemType::ReboundRectangleLR; }
    std::vector<eng::Vec2> GetOutline() const override { return {UR, UL, LL, LR}; }
};

// The kite T, LL, B, LR, and its eleven turns.
class ReboundDiamond0Item : public ReboundHexagonItem {
public:
    ItemType GetItemType() const override { return ItemType::ReboundDiamond0; }
    std::vector<eng::Vec2> GetOutline() const override { return {T, LL, B, LR}; }
};

// The left half of the hexagon, and its five turns.
class ReboundHexagonLItem : public ReboundHexagonItem {
public:
    ItemType GetItemType() const override { return ItemType::ReboundHexagonL; }
    std::vector<eng::Vec2> GetOutline() const override { return {T, UL, LL, B}; }
};

// A wall whose outline is its base's turned by a fixed angle.
#define BG_TURNED_WALL(Class, Base, Kind, Degrees)                                                                   \
    class Class : public Base {                                                                                    \
    public:                                                                                                        \
        ItemType GetItemType() const override { return ItemType::Kind; }                                           \
        std::vector<eng::Vec2> GetOutline() const override { return Turned(Base::GetOutline(), Degrees); }         \
    }

BG_TURNED_WALL(ReboundRectangleLTRDItem, ReboundRectangleLRItem, ReboundRectangleLTRD, -60);
BG_TURNED_WALL(ReboundRectangleLDRTItem, ReboundRectangleLRItem, ReboundRectangleLDRT, 60);
BG_TURNED_WALL(ReboundDiamond30Item, ReboundDiamond0Item, ReboundDiamond30, 30);
BG_TURNED_WALL(ReboundDiamond60Item, ReboundDiamond0Item, ReboundDiamond60, 60);
BG_TURNED_WALL(ReboundDiamond90Item, ReboundDiamond0Item, ReboundDiamond90, 90);
BG_TURNED_WALL(ReboundDiamond120Item, ReboundDiamond0Item, ReboundDiamond120, 120);
BG_TURNED_WALL(ReboundDiamond150Item, ReboundDiamond0Item, ReboundDiamond150, 150);
BG_TURNED_WALL(ReboundDiamond180Item, ReboundDiamond0Item, ReboundDiamond180, 180);
BG_TURNED_WALL(ReboundDiamond210Item, ReboundDiamond0Item, ReboundDiamond210, 210);
BG_TURNED_WALL(ReboundDiamond240Item, ReboundDiamond0Item, ReboundDiamond240, 240);
BG_TURNED_WALL(ReboundDiamond270Item, ReboundDiamond0Item, ReboundDiamond270, 270);
BG_TURNED_WALL(ReboundDiamond300Item, ReboundDiamond0Item, ReboundDiamond300, 300);
BG_TURNED_WALL(ReboundDiamond330Item, ReboundDiamond0Item, ReboundDiamond330, 330);
BG_TURNED_WALL(ReboundHexagonLTItem, ReboundHexagonLItem, ReboundHexagonLT, -30);
BG_TURNED_WALL(ReboundHexagonRTItem, ReboundHexagonLItem, ReboundHexagonRT, -150);
BG_TURNED_WALL(ReboundHexagonRItem, ReboundHexagonLItem, ReboundHexagonR, 180);
BG_TURNED_WALL(ReboundHexagonRDItem, ReboundHexagonLItem, ReboundHexagonRD, 150);
BG_TURNED_WALL(ReboundHexagonLDItem, ReboundHexagonLItem, ReboundHexagonLD, 30);

// The stretchable quad: a hexagon with corners at its sides whose half towards a rebound
// neighbour reaches 2.5 times as far, over to it, so a row of quads is one solid bar.
class ReboundQuadLRItem : public ReboundHexagonItem {
public:
    static constexpr float kStretch = 2.5f;
    // Drawn below every item's body in its layer, so a reach shows only where it closes the
    // notch between two walls.
    static constexpr int kReachSortingOrder = kSortingOrderBase - 1;
    // The drawn reach of side 0 ("reach_right") and side 1 ("reach_left").
    static const char* ReachName(int side);

    void CreateView() override;
    void Show() override;
    // Leaves its cell at once and lets its rebound neighbours shrink back.
    bool OnBeforeDrop() override;
    ItemType GetItemType() const override { return ItemType::ReboundQuadLR; }
    std::vector<eng::Vec2> GetOutline() const override { return Stretched(HasReboundSide(0), HasReboundSide(1)); }

    // Side 0 its right neighbour, side 1 its left one (along its own axis in the turned kinds).
    virtual BubbleCell* GetSideCell(int side) const;
    // The side cell exists and holds a rebound wall.
    bool HasReboundSide(int side) const;
    // The six points, the right and the left half stretched as asked.
    static std::vector<eng::Vec2> Stretched(bool right, bool left);
    // The collider's outline, and the reaches drawn to match it.
    void ApplyOutline(BubbleCellView* view) override;
    // The side's reach is drawn (none until the outline was first applied in play).
    bool IsReachShown(int side) const;

private:
    void _showReach(bool right, bool left);

    eng::Ref<eng::Node> _reach[2];

    // A frame after the show: the outline again, with the neighbours placed after it.
    static eng::Routine _reapplyRoutine(ItemToken self);
};

class ReboundQuadLDRTItem : public ReboundQuadLRItem {
public:
    ItemType GetItemType() const override { return ItemType::ReboundQuadLDRT; }
    std::vector<eng::Vec2> GetOutline() const override { return Turned(ReboundQuadLRItem::GetOutline(), 60); }
    BubbleCell* GetSideCell(int side) const override;
};

class ReboundQuadLTRDItem : public ReboundQuadLRItem {
public:
    ItemType GetItemType() const override { return ItemType::ReboundQuadLTRD; }
    std::vector<eng::Vec2> GetOutline() const override { return Turned(ReboundQuadLRItem::GetOutline(), -60); }
    BubbleCell* GetSideCell(int side) const override;
};
