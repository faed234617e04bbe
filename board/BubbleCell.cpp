#include "board/BubbleCell.h"

#include <array>

#include "board/BoardLock.h"
#include "board/BoardTemplates.h"
#include "board/BubbleCellView.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ItemTraits.h"
#include "board/SceneRoots.h"
#include "core/Fmt.h"
#include "core/RoutineTask.h"
#include "core/ZLog.h"
#include "editor/EditorMgr.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "match/MatchLogic.h"

namespace {

// Offers an event to the cell's items: sub items from layer 4 down, then the main item. A sub
// item that answers true absorbs the event; one that does not pass events stops it after
// seeing it (unless ignorePass, as for blasts).
// A handler that removed the main item ends the walk.
template <class F>
void Offer(Item* main, bool ignorePass, F&& handler) {
    if (!main) return;
    ItemToken mainUse(main);
    for (int slot = Item::kSubItemSlots - 1; slot >= 0; --slot) {
        Item* sub = main->GetSubItem(slot);
        if (!sub) continue;
        if (handler(sub)) return;
        if (!mainUse) return;
        if (!ignorePass && !sub->PassesEvents()) return;
    }
    handler(main);
}

// The busy mark of one delayed hit. Cleared when the hit is delivered, or by the destructor
// when the routine is stopped before; never on a cleared board or a cell reused meanwhile.
struct BusyMark {
    BubbleCell* cell;
    BoardToken board;
    uint32_t generation;
    bool set = false;
    bool Current() const { return board.Get() && !cell->IsInPool && cell->Generation() == generation; }
    void Clear() {
        if (set && Current()) cell->IsBusy = false;
        set = false;
    }
    ~BusyMark() { Clear(); }
};

eng::Routine HitAfterRoutine(BubbleCell* cell, BoardToken board, uint32_t generation, float delay, BubbleColor color) {
    BusyMark busy{cell, board, generation};
    cell->IsBusy = busy.set = true;
    if (delay > 0) co_await eng::WaitSeconds(delay);
    if (!busy.Current()) co_return;
    Offer(cell->GetItem(), false, [color](Item* it) { return it->OnHit(color); });
    busy.Clear();
}

}  // namespace

BubbleCell::~BubbleCell() {
    // The view outlives a freed cell only until the end of the frame.
    if (BubbleCellView* view = _view.get()) {
        view->SetCell(nullptr);
        eng::Node::Destroy(view->node());
    }
}

void BubbleCell::Init(BubbleGrid* grid, int column, int row) {
    if (!grid) {
        ZLog::Error("BubbleCell Init failed, grid is null");
        return;
    }
    Grid = grid;
    Column = column;
    Row = row;
    BubbleCellView* view = _view.get();
    if (!view) {
        eng::Node* node = InstantiateBoardTemplate(PrefabName::KTV_ITEM_CELL, SceneRoots::Instance().GetGridRoot());
        view = node ? node->GetComponent<BubbleCellView>() : nullptr;
        _view.Reset(view);
    } else {
        view->node()->SetActive(true);
    }
    if (view) {
        view->SetCell(this);
        view->SetOutlineVisible(MatchLogic::Instance().IsEditorMode() && EditorMgr::Instance().ShowCellMarks());
        view->node()->setName(Fmt("Cell_{0}_{1}", column, row));
    }
    UpdateCollider();
}

void BubbleCell::LoadCellData(const CellData* data) {
    if (!data) return;
    for (ItemType type : data->I) {
        if (type == ItemType::None) continue;
        // A damaged or hand-edited level may place what a cell cannot take: the item is left
        // out with a line naming it, and the level plays on.
        if (const char* why = _refusal(type)) {
            ZLog::ErrorFormat("BubbleCell.LoadCellData failed, level {0} cell [{1},{2}] leaves out {3}: {4}",
                              MatchLogic::Instance().Level(), Column, Row, NameOrNumber(type), why);
            continue;
        }
        ItemMgr::CreateItemInCell(type, this);
    }
}

const char* BubbleCell::_refusal(ItemType type) const {
    // Placement is checked for every kind; one the factory cannot make is then refused (and
    // named) by the pool itself.
    const ItemTraits& kind = TraitsOf(type);
    if (kind.Layer > 0) {
        if (!_item) return "a sub item on an empty cell";
        if (_item->GetLayer() > 0 || _item->GetSubItem(kind.Layer)) return "its layer is taken";
        return nullptr;
    }
    std::array<BubbleCell*, 7> cells{};
    const int n = Item::Footprint(kind.Shape, const_cast<BubbleCell*>(this), cells);
    for (int i = 0; i < n; ++i) {
        if (!cells[i]) return "its footprint leaves the board";
        if (cells[i]->GetItem()) return "a second main item";
    }
    return nullptr;
}

void BubbleCell::UpdateCollider() {
    BubbleCellView* view = _view.get();
    if (!view) return;
    const MatchLogic& match = MatchLogic::Instance();
    bool on = match.IsEditorMode() || (_item && _item->BlocksShot()) || (match.Mode() != LevelMode::Rotate && Row == 0);
    // A rebound wall's polygon stands in for the circle.
    view->SetColliderEnabled(on && !view->IsPolygon());
}

void BubbleCell::OnClear() {
    IsBusy = false;
    _matchColor = BubbleColor::None;
    _isFloating = false;
    // The item first: its footprint is unregistered through this cell's links.
    if (Item* item = _item) ItemPool::Recycle(item);
    _item = nullptr;
    _leftUp = _rightUp = _left = _right = _leftDown = _rightDown = nullptr;
    if (BubbleCellView* view = _view.get()) {
        view->node()->SetActive(false);
        view->SetCell(nullptr);
        view->SetPolygonCollider(false);
    }
    ++_generation;
}

void BubbleCell::_setItem(Item* item) {
    _item = item;
    if (Grid) Grid->_noteItemOf(this);
}

void BubbleCell::SetViewPosition(float x, float y) {
    if (BubbleCellView* view = _view.get()) view->SetLocalPosition(x, y);
}

eng::Vec2 BubbleCell::GetPosition() const {
    BubbleCellView* view = _view.get();
    return view ? view->GetPosition() : eng::Vec2{0, 0};
}

BubbleCell* BubbleCell::GetNeighbour(HexDir dir) const {
    switch (dir) {
        case HexDir::LeftUp: return _leftUp;
        case HexDir::RightUp: return _rightUp;
        case HexDir::Right: return _right;
        case HexDir::RightDown: return _rightDown;
        case HexDir::LeftDown: return _leftDown;
        case HexDir::Left: return _left;
        default: return nullptr;
    }
}

HexDir BubbleCell::GetDirTo(const BubbleCell* other) const {
    if (!other) return HexDir::None;
    if (_left == other) return HexDir::Left;
    if (_right == other) return HexDir::Right;
    if (_leftUp == other) return HexDir::LeftUp;
    if (_rightUp == other) return HexDir::RightUp;
    if (_leftDown == other) return HexDir::LeftDown;
    if (_rightDown == other) return HexDir::RightDown;
    return HexDir::None;
}

void BubbleCell::ForEachNeighbour(const std::function<void(BubbleCell*)>& action) const {
    if (!action) return;
    for (HexDir dir : kHexDirs)
        if (BubbleCell* n = GetNeighbour(dir)) action(n);
}

bool BubbleCell::IsAnchor() const {
    if (!_item) return false;
    for (int slot = Item::kSubItemSlots - 1; slot >= 0; --slot) {
        Item* sub = _item->GetSubItem(slot);
        if (!sub) continue;
        if (TraitsOf(sub->GetItemType()).AnchorsHost) return true;
    }
    return Item::IsRebound(_item);
}

bool BubbleCell::IsChained() const { return _item && _item->IsChained(); }

void BubbleCell::OnTouchedByShot(Item* shot) {
    Offer(_item, false, [shot](Item* it) { return it->OnNeighbourAttached(shot); });
}

void BubbleCell::OnNeighbourEliminated() {
    Offer(_item, false, [](Item* it) { return it->OnNeighbourEliminated(); });
}

void BubbleCell::OnNearMatch(BubbleColor color) {
    Offer(_item, false, [color](Item* it) { return it->OnNearMatch(color); });
}

void BubbleCell::Blast() {
    Offer(_item, true, [](Item* it) { return it->OnBlast(); });
}

void BubbleCell::HitAfter(float delay, BubbleColor color) {
    if (IsBusy) return;
    RoutineTask::Get()->Run(HitAfterRoutine(this, BoardToken(Grid), _generation, delay, color));
}
