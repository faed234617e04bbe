/*
 * Gives rebound walls their colliders and lets the quads reach towards rebound walls beside them.
 * The base loads the template of its kind and, in play, puts its outline, turned like its own
 * view, on the polygon collider of the cell's view. A quad's reach sprites depend on its
 * neighbours, so it applies its outline again a frame after Show and has the rebound neighbours
 * refresh when it drops. Throughout the quads, side 0 is the right end and side 1 the left.
 */
#include "items/ReboundWallItems.h"

#include <cmath>

#include "board/BubbleCell.h"
#include "board/BubbleCellView.h"
#include "board/ItemTraits.h"
#include "core/GameUtil.h"
#include "core/RoutineTask.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

// Every wall's template: its "show" part and the drawn shape "show/sp", turned to the kind.
#define BG_WALL_BINDING(Name, Template)                                                       \
    BG_UI_BINDING(Name, Template,                                                             \
                  {                                                                           \
                      {"show", eng::ui::Kind<eng::Node>()},                                   \
                      {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},                      \
                  })

BG_WALL_BINDING(ReboundHexagonBinding, "KTV_ITEM_REBOUND_HEXAGON");
BG_WALL_BINDING(ReboundPentagonLTBinding, "KTV_ITEM_REBOUND_PENTAGON_LT");
BG_WALL_BINDING(ReboundPentagonRTBinding, "KTV_ITEM_REBOUND_PENTAGON_RT");
BG_WALL_BINDING(ReboundPentagonLDBinding, "KTV_ITEM_REBOUND_PENTAGON_LD");
BG_WALL_BINDING(ReboundPentagonRDBinding, "KTV_ITEM_REBOUND_PENTAGON_RD");
BG_WALL_BINDING(ReboundRectangleLTRDBinding, "KTV_ITEM_REBOUND_RECTANGLE_LTRD");
BG_WALL_BINDING(ReboundRectangleLDRTBinding, "KTV_ITEM_REBOUND_RECTANGLE_LDRT");
BG_WALL_BINDING(ReboundRectangleLRBinding, "KTV_ITEM_REBOUND_RECTANGLE_LR");
BG_WALL_BINDING(ReboundDiamond0Binding, "KTV_ITEM_REBOUND_DIAMOND_0");
BG_WALL_BINDING(ReboundDiamond30Binding, "KTV_ITEM_REBOUND_DIAMOND_30");
BG_WALL_BINDING(ReboundDiamond60Binding, "KTV_ITEM_REBOUND_DIAMOND_60");
BG_WALL_BINDING(ReboundDiamond90Binding, "KTV_ITEM_REBOUND_DIAMOND_90");
BG_WALL_BINDING(ReboundDiamond120Binding, "KTV_ITEM_REBOUND_DIAMOND_120");
BG_WALL_BINDING(ReboundDiamond150Binding, "KTV_ITEM_REBOUND_DIAMOND_150");
BG_WALL_BINDING(ReboundDiamond180Binding, "KTV_ITEM_REBOUND_DIAMOND_180");
BG_WALL_BINDING(ReboundDiamond210Binding, "KTV_ITEM_REBOUND_DIAMOND_210");
BG_WALL_BINDING(ReboundDiamond240Binding, "KTV_ITEM_REBOUND_DIAMOND_240");
BG_WALL_BINDING(ReboundDiamond270Binding, "KTV_ITEM_REBOUND_DIAMOND_270");
BG_WALL_BINDING(ReboundDiamond300Binding, "KTV_ITEM_REBOUND_DIAMOND_300");
BG_WALL_BINDING(ReboundDiamond330Binding, "KTV_ITEM_REBOUND_DIAMOND_330");
BG_WALL_BINDING(ReboundHexagonLTBinding, "KTV_ITEM_REBOUND_HEXAGON_LT");
BG_WALL_BINDING(ReboundHexagonRTBinding, "KTV_ITEM_REBOUND_HEXAGON_RT");
BG_WALL_BINDING(ReboundHexagonRBinding, "KTV_ITEM_REBOUND_HEXAGON_R");
BG_WALL_BINDING(ReboundHexagonRDBinding, "KTV_ITEM_REBOUND_HEXAGON_RD");
BG_WALL_BINDING(ReboundHexagonLDBinding, "KTV_ITEM_REBOUND_HEXAGON_LD");
BG_WALL_BINDING(ReboundHexagonLBinding, "KTV_ITEM_REBOUND_HEXAGON_L");
// The quads also draw their reach over to a rebound neighbour at either end.
#define BG_QUAD_BINDING(Name, Template)                                                       \
    BG_UI_BINDING(Name, Template,                                                             \
                  {                                                                           \
                      {"show", eng::ui::Kind<eng::Node>()},                                   \
                      {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},                      \
                      {"reach_right", eng::ui::Kind<eng::SpriteRenderer>()},                  \
                      {"reach_left", eng::ui::Kind<eng::SpriteRenderer>()},                   \
                  })

BG_QUAD_BINDING(ReboundQuadLRBinding, "KTV_ITEM_REBOUND_QUAD_LR");
BG_QUAD_BINDING(ReboundQuadLDRTBinding, "KTV_ITEM_REBOUND_QUAD_LDRT");
BG_QUAD_BINDING(ReboundQuadLTRDBinding, "KTV_ITEM_REBOUND_QUAD_LTRD");

// ---- ReboundHexagonItem ----

void ReboundHexagonItem::CreateView() {
    eng::Node* view = LoadView(TraitsOf(GetItemType()).View);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
}

void ReboundHexagonItem::Show() {
    Item::Show();
    if (!MatchLogic::Instance().IsEditorMode()) SetCollider(true);
}

bool ReboundHexagonItem::OnBeforeDrop() {
    // The collider sits on the cell's view, not on the item, so a dropping wall has to switch it
    // off or the cell would keep it.
    SetCollider(false);
    return false;
}

void ReboundHexagonItem::SetCollider(bool on) {
    BubbleCellView* view = _cell ? _cell->GetView() : nullptr;
    if (!view) return;
    view->SetPolygonCollider(on);
    // The outline is written after the collider is switched on, and not at all when it goes off.
    if (on) ApplyOutline(view);
}

void ReboundHexagonItem::ApplyOutline(BubbleCellView* view) {
    eng::PolygonCollider* polygon = view ? view->GetPolygonCollider() : nullptr;
    if (!polygon) return;
    // The angle is read from the view at the moment of use, so a view turned later needs
    // RefreshCollider; without a view the outline stays unturned.
    const eng::Node* own = _view.get();
    polygon->SetPoints(Turned(GetOutline(), own ? own->rotationZ() : 0.0f));
}

void ReboundHexagonItem::RefreshCollider() {
    if (BubbleCellView* view = _cell ? _cell->GetView() : nullptr) ApplyOutline(view);
}

std::vector<eng::Vec2> ReboundHexagonItem::Turned(std::vector<eng::Vec2> points, float degrees) {
    if (degrees == 0) return points;
    for (eng::Vec2& p : points) p = GameUtil::RotatePoint(p, {0, 0}, degrees);
    return points;
}

// ---- The stretchable quads ----

const char* ReboundQuadLRItem::ReachName(int side) {
    // The names must match those in BG_QUAD_BINDING; CreateView uses the same side number as the
    // index into _reach.
    return side == 0 ? "reach_right" : side == 1 ? "reach_left" : "";
}

void ReboundQuadLRItem::CreateView() {
    ReboundHexagonItem::CreateView();
    // Beside "show", not under it: the item's sorting leaves the reaches below every body.
    eng::Node* view = _view.get();
    for (int side = 0; side < 2; ++side) {
        eng::Node* reach = view ? view->Find(ReachName(side)) : nullptr;
        // A template without the part leaves a null reference, which _showReach and IsReachShown
        // pass over.
        _reach[side].Reset(reach);
        if (auto* sprite = reach ? reach->GetComponent<eng::SpriteRenderer>() : nullptr)
            sprite->sortingOrder = kReachSortingOrder;
    }
}

void ReboundQuadLRItem::Show() {
    // A quad from the pool may still show the reach of its last board.
    _showReach(false, false);
    ReboundHexagonItem::Show();
    RoutineTask::Get()->Run(_reapplyRoutine(ItemToken(this)));
}

eng::Routine ReboundQuadLRItem::_reapplyRoutine(ItemToken self) {
    // Neighbours placed later in the same frame were not there for Show, so the sides and the
    // outline are worked out again once they are.
    co_await eng::NextFrame();
    if (auto* quad = static_cast<ReboundQuadLRItem*>(self.Get()); quad && !MatchLogic::Instance().IsEditorMode())
        quad->SetCollider(true);
}

bool ReboundQuadLRItem::OnBeforeDrop() {
    // Must come before SetCell(nullptr): SetCollider reaches the cell's view through _cell and
    // would return early, leaving the collider on.
    SetCollider(false);
    BubbleCell* cell = _cell;
    // Out of its cell at once, so that the neighbours no longer reach over to it.
    SetCell(nullptr);
    _showReach(false, false);
    if (cell)
        for (HexDir dir : kHexDirs) {
            BubbleCell* n = cell->GetNeighbour(dir);
            // The cast relies on IsRebound accepting only items derived from ReboundHexagonItem.
            if (Item* item = n ? n->GetItem() : nullptr; IsRebound(item))
                static_cast<ReboundHexagonItem*>(item)->RefreshCollider();
        }
    return false;
}

BubbleCell* ReboundQuadLRItem::GetSideCell(int side) const {
    if (!_cell) return nullptr;
    return _cell->GetNeighbour(side == 0 ? HexDir::Right : HexDir::Left);
}

BubbleCell* ReboundQuadLDRTItem::GetSideCell(int side) const {
    if (!_cell) return nullptr;
    // The right end points up here, so side 0 is the upper right neighbour and side 1 the lower
    // left.
    return _cell->GetNeighbour(side == 0 ? HexDir::RightUp : HexDir::LeftDown);
}

BubbleCell* ReboundQuadLTRDItem::GetSideCell(int side) const {
    if (!_cell) return nullptr;
    // Here the right end points down and the left end up.
    return _cell->GetNeighbour(side == 0 ? HexDir::RightDown : HexDir::LeftUp);
}

bool ReboundQuadLRItem::HasReboundSide(int side) const {
    if (!_cell) return false;
    const BubbleCell* cell = GetSideCell(side);
    // An end without a cell beside it, as at the edge of the board, counts as having no wall.
    return cell && IsRebound(cell->GetItem());
}

std::vector<eng::Vec2> ReboundQuadLRItem::Stretched(bool right, bool left) {
    std::vector<eng::Vec2> points(6);
    // Corners lie 60 degrees apart, starting at the right tip, so 0, 1 and 5 form the right half
    // and 2, 3 and 4 the left.
    for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * 60.0f * 0.017453292f;
        const bool rightHalf = k == 0 || k == 1 || k == 5;
        const float s = (rightHalf ? right : left) ? kStretch : 1.0f;
        // Only x is scaled, so the quad grows longer but not thicker. With right alone set, corner
        // 0 goes from (R, 0) to (kStretch * R, 0), where R is kOutlineRadius, corner 1 keeps its
        // height, and corner 3 stays at (-R, 0).
        points[static_cast<size_t>(k)] = {s * kOutlineRadius * std::cos(a), kOutlineRadius * std::sin(a)};
    }
    return points;
}

void ReboundQuadLRItem::ApplyOutline(BubbleCellView* view) {
    ReboundHexagonItem::ApplyOutline(view);
    // The reaches are updated with each outline, so a neighbour that came or went shows up as soon
    // as the collider is refreshed.
    _showReach(HasReboundSide(0), HasReboundSide(1));
}

bool ReboundQuadLRItem::IsReachShown(int side) const {
    // CreateView fills entries 0 and 1 only; a call with another side reads as not shown instead
    // of indexing _reach.
    const eng::Node* n = side == 0 || side == 1 ? _reach[side].get() : nullptr;
    return n && n->activeSelf();
}

void ReboundQuadLRItem::_showReach(bool right, bool left) {
    for (int side = 0; side < 2; ++side) {
        eng::Node* n = _reach[side].get();
        if (!n) continue;
        const bool on = side == 0 ? right : left;
        if (n->activeSelf() != on) n->SetActive(on);
    }
}
