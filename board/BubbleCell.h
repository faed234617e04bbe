#pragma once
#include <cstdint>
#include <functional>

#include "board/BubbleColor.h"
#include "board/HexDir.h"
#include "board/LevelData.h"
#include "core/PoolBase.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class BubbleGrid;
class BubbleCellView;
class Item;
class CellGroup;

// One hex cell of a board: its place, its six neighbour links, its main item and its scene
// view. Pooled by its board; the view object is kept (inactive) while the cell is pooled.
//
// Cell events go to the main item's sub items from layer 4 down, then to the main item: a sub
// item that answers true absorbs the event, and one that does not pass events stops it after
// seeing it. A blast ignores the pass flag and stops only when absorbed.
class BubbleCell : public PoolBase {
public:
    ~BubbleCell() override;

    int Column = 0;
    int Row = 0;
    BubbleGrid* Grid = nullptr;
    // An effect or a delayed hit is working on this cell; searches and targeting skip it.
    bool IsBusy = false;

    // Takes the cell into `grid` at (column, row): makes or reactivates its view, names it
    // "Cell_{column}_{row}" and sets its collider.
    void Init(BubbleGrid* grid, int column, int row);
    // Creates the items of a level-file cell (main item first, then its sub items). An item the
    // cell cannot take (a second main item, a sub item on an empty cell or a taken layer, a
    // footprint off the board) is left out with an error line naming the level, cell and kind.
    void LoadCellData(const CellData* data);
    // The view's collider: always in the editor; in play when the main item blocks shots or, on
    // any board but a rotating one, in row 0.
    void UpdateCollider();
    // Pool reset: links, busy flag and match colour cleared, main item recycled, view
    // deactivated and back to its own collider.
    void OnClear() override;

    BubbleCellView* GetView() const { return _view.get(); }
    // The view's place in the grid root's space; (0, 0) without a view.
    void SetViewPosition(float x, float y);
    eng::Vec2 GetPosition() const;

    // The main item (a multi-cell item is the main item of each of its cells), or null.
    Item* GetItem() const { return _item; }
    // Set by the item's footprint registration only (it updates the board's flat copy).
    void _setItem(Item* item);

    BubbleCell* GetNeighbour(HexDir dir) const;
    // The direction whose link is `other`; None when it is no neighbour.
    HexDir GetDirTo(const BubbleCell* other) const;
    // The existing neighbours in HexDir order; a null action does nothing.
    void ForEachNeighbour(const std::function<void(BubbleCell*)>& action) const;
    // The main item carries a Chain, ChainLock or ChainNormal, or is a rebound wall.
    bool IsAnchor() const;
    // The main item carries a chain piece of any kind (link or lock, gold or normal).
    bool IsChained() const;

    // Set by the floating check: the cell's group falls (or would).
    bool IsFloating() const { return _isFloating; }
    void SetFloating(bool on) { _isFloating = on; }
    // The colour a colour group or the same-colour booster carried into this cell.
    BubbleColor GetMatchColor() const { return _matchColor; }
    void SetMatchColor(BubbleColor color) { _matchColor = color; }

    // ---- Cell events ----
    // A landed shot next to this cell.
    void OnTouchedByShot(Item* shot);
    // A bubble of the colour-bubble set next to this cell was eliminated.
    void OnNeighbourEliminated();
    // A colour group next to this cell was eliminated.
    void OnNearMatch(BubbleColor color);
    // An effect hits this cell.
    void Blast();
    // The cell's items get OnHit(color) after `delay` seconds (within the call for 0 or less);
    // ignored while the cell waits for a hit already. The cell is busy meanwhile.
    void HitAfter(float delay, BubbleColor color);

    // Bumped by every pool reset: tells this use of the cell from a later one.
    uint32_t Generation() const { return _generation; }

    // The cells within `rings` neighbour steps, breadth first (ring 1 in HexDir order, ring 2
    // in the order the ring-1 cells reach them), into the group's cells. With onlyOccupied an
    // empty cell is neither listed nor walked through, so the rings stop at gaps.
    void GetCellsInRange(CellGroup* group, int rings, bool includeSelf, bool onlyOccupied);

private:
    friend class BubbleGrid;

    // Why the cell cannot take an item of the kind now; null when it can.
    const char* _refusal(ItemType type) const;

    bool _isFloating = false;
    BubbleColor _matchColor = BubbleColor::None;
    BubbleCell* _leftUp = nullptr;
    BubbleCell* _rightUp = nullptr;
    BubbleCell* _left = nullptr;
    BubbleCell* _right = nullptr;
    BubbleCell* _leftDown = nullptr;
    BubbleCell* _rightDown = nullptr;
    Item* _item = nullptr;
    eng::Ref<BubbleCellView> _view;
    uint32_t _generation = 0;
    uint32_t _searchMark = 0;  // the board's visit stamp of the last search that reached it
    int _flatIndex = -1;       // the cell's entry in the board's flat copy (BubbleGrid::FlatCell)
};
