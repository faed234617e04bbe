// The board's searches: match groups, fills, connected groups, chain groups, the alien's walk,
// colour and cell lists.
#include <algorithm>
#include <iterator>

#include "board/BubbleGrid.h"
#include "board/CellPathFinder.h"
#include "board/Item.h"
#include "board/ItemTraits.h"
#include "core/GameUtil.h"
#include "core/RandomUtil.h"
#include "core/ZLog.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

namespace {

enum class ChainMode { Lock, Gold, Normal };

// Lock mode serves only for the cell a chain fill starts at. The steps after it ask for gold or
// normal links, so the two families never mix in one fill.
bool AcceptsChain(ChainMode mode, ItemType t) {
    const ChainPart part = TraitsOf(t).Chain;
    switch (mode) {
        case ChainMode::Lock: return TraitsOf(t).IsChainLock();
        case ChainMode::Gold: return part == ChainPart::GoldLink;
        case ChainMode::Normal: return part == ChainPart::NormalLink;
    }
    return false;
}

// Null for a null piece and for an item without link flags, so callers test the result instead of
// the item's type.
IChainLinkItem* LinksOf(Item* piece) { return dynamic_cast<IChainLinkItem*>(piece); }

}  // namespace

// A cell counts as visited while its mark equals the stamp. Cells marked 7 under stamp 7 all read
// as unvisited once the stamp is 8, without being touched.
void BubbleGrid::_clearVisited() {
    if (++_visitStamp == 0) {
        // Wrapped: old marks could read as current.
        for (auto& row : _rows)
            for (BubbleCell* cell : row) cell->_searchMark = 0;
        _visitStamp = 1;
    }
}

// The clamp keeps the result usable as a first index into _rows when the visible part begins above
// the board.
int BubbleGrid::_firstSearchRow() const { return std::max(0, MatchLogic::Instance().FirstVisibleRow()); }

void BubbleGrid::ForEachItem(const std::function<void(Item*)>& action, ItemScope scope) const {
    if (!action) return;
    for (const auto& row : _rows) {
        for (BubbleCell* cell : row) {
            Item* item = cell->GetItem();
            // A large item is found in each cell it covers, but its GetCell() equals only one of
            // them, which is where it gets reported.
            if (!item || item->GetCell() != cell) continue;
            // The main item is used again after its sub items were handed out, so with Both the
            // action must not destroy it while handling a sub item. The action must not add or
            // remove rows or cells either, since the loops run over the live lists.
            if (scope != ItemScope::JustCurItem)
                for (int slot = Item::kSubItemSlots - 1; slot >= 0; --slot)
                    if (Item* sub = item->GetSubItem(slot)) action(sub);
            if (scope != ItemScope::JustSubItem) action(item);
        }
    }
}

int BubbleGrid::CountGoalItems(CollectType type) const {
    if (type == CollectType::Alien) return H;
    int count = 0;
    ForEachItem(
        [&](Item* item) {
            if (item->GetCollectType() == type && TraitsOf(item->GetItemType()).CountsOnBoard) ++count;
        },
        ItemScope::Both);
    return count;
}

CellGroup* BubbleGrid::GetMatchGroup(Item* start, const GetGroupCheck& filter) {
    CellGroup* group = CellGroup::Get();
    if (!start) return group;
    // The marks are cleared at the start and left set at the end, so any later search has to clear
    // them for itself before it relies on them.
    _clearVisited();
    _wave.clear();
    _nextWave.clear();
    _wave.push_back(start);
    for (int wave = 0; !_wave.empty(); ++wave) {
        for (Item* item : _wave) {
            BubbleCell* cell = item->GetCell();
            // Two items of one wave can both queue the same neighbour, because it is marked only
            // when its turn comes. The second entry is dropped here.
            if (!cell || _isVisited(cell)) continue;
            _markVisited(cell);
            if (filter && !filter(item)) continue;
            // The start gets 0, its neighbours 1, and so on. As the waves are finished one after
            // another, this is the smallest number of steps through accepted items.
            item->_setWaveIndex(wave);
            group->Items.push_back(item);
            for (HexDir dir : kHexDirs) {
                BubbleCell* n = cell->GetNeighbour(dir);
                Item* next = n ? n->GetItem() : nullptr;
                // An item whose cell is visited would be skipped anyway; leaving it out keeps
                // the wave short without a membership search.
                if (next && next->GetCell() && !_isVisited(next->GetCell())) _nextWave.push_back(next);
            }
        }
        _wave.swap(_nextWave);
        _nextWave.clear();
    }
    return group;
}

// The depth is the length of the path the recursion happened to take, not the shortest one. If A
// touches B and C, which touch each other, and B is walked first, C gets depth 2, where
// GetMatchGroup would give it 1.
void BubbleGrid::FillItems(CellGroup* group, Item* item, int depth, const GetGroupCheck& filter) {
    if (!group || !item) return;
    BubbleCell* cell = item->GetCell();
    if (!cell || _isVisited(cell)) return;
    _markVisited(cell);
    if (filter && !filter(item)) return;
    item->_setWaveIndex(depth);
    group->Items.push_back(item);
    for (HexDir dir : kHexDirs)
        if (BubbleCell* n = cell->GetNeighbour(dir)) FillItems(group, n->GetItem(), depth + 1, filter);
}

CellGroup* BubbleGrid::GetGroup(Item* start, const GetGroupCheck& filter) {
    CellGroup* group = CellGroup::Get();
    _clearVisited();
    FillItems(group, start, 0, filter);
    // FillItems leaves its marks set, so they are dropped here and a caller that goes on with its
    // own marks starts from none.
    _clearVisited();
    return group;
}

// Clears no marks itself, so the caller must do so before the first call. Null neighbours at the
// board's edge end in the first test, and an empty checker lets the fill run over every cell it
// can reach.
void BubbleGrid::FillCells(CellGroup* group, BubbleCell* cell, const GetCellGroupChecker& checker) {
    if (!group || !cell || _isVisited(cell)) return;
    _markVisited(cell);
    if (checker && !checker(cell)) return;
    group->Cells.push_back(cell);
    for (HexDir dir : kHexDirs) FillCells(group, cell->GetNeighbour(dir), checker);
}

namespace {
// Gives 0 for an empty cell, 1 for an item that does not connect and 3 for one that does. The
// connectable bit therefore never stands without the occupied one.
uint8_t FlagsOf(const BubbleCell* cell) {
    const Item* item = cell->GetItem();
    if (!item) return 0;
    return BubbleGrid::FlatCell::kOccupied | (item->IsConnectable() ? BubbleGrid::FlatCell::kConnectable : 0);
}
}  // namespace

void BubbleGrid::_buildFlat() {
    size_t count = 0;
    for (const auto& row : _rows) count += row.size();
    _flatOf.clear();
    _flatOf.reserve(count);
    _flatRowBegin.clear();
    _flatRowBegin.reserve(_rows.size() + 1);
    for (const auto& row : _rows) {
        // Rows of 8, 7 and 8 cells give the starts 0, 8 and 15, and the entry added after the loop
        // is the end, 23.
        _flatRowBegin.push_back(static_cast<int>(_flatOf.size()));
        for (BubbleCell* cell : row) {
            cell->_flatIndex = static_cast<int>(_flatOf.size());
            _flatOf.push_back(cell);
        }
    }
    _flatRowBegin.push_back(static_cast<int>(_flatOf.size()));
    _flat.assign(count, FlatCell{});
    // Links need a second pass: _linkFlat accepts a neighbour only if it is already in _flatOf, so
    // linking while the list grows would lose the links to the right and downwards.
    for (size_t i = 0; i < count; ++i) _linkFlat(static_cast<int>(i));
    _flatValid = true;
}

void BubbleGrid::_linkFlat(int index) {
    BubbleCell* cell = _flatOf[static_cast<size_t>(index)];
    FlatCell& entry = _flat[static_cast<size_t>(index)];
    for (int d = 0; d < 6; ++d) {
        const BubbleCell* n = cell->GetNeighbour(kHexDirs[d]);
        // A link to a cell outside the rows (an edit not yet relinked) is no neighbour here.
        const int k = n ? n->_flatIndex : -1;
        // A cell that left the rows can still carry an old index that now belongs to another cell.
        // Comparing the cell stored at that index with the neighbour rules this out.
        entry.Next[d] = k >= 0 && k < static_cast<int>(_flatOf.size()) && _flatOf[static_cast<size_t>(k)] == n ? k : -1;
    }
    entry.Flags = FlagsOf(cell);
}

void BubbleGrid::_extendFlat() {
    // The new last row and the links it gave the row above.
    const int row = RowCount() - 1;
    for (BubbleCell* cell : _rows[static_cast<size_t>(row)]) {
        cell->_flatIndex = static_cast<int>(_flatOf.size());
        _flatOf.push_back(cell);
        _flat.push_back(FlatCell{});
    }
    // The former end of the copy already serves as the new row's start, so only the new end is
    // added.
    _flatRowBegin.push_back(static_cast<int>(_flatOf.size()));
    // The row above is linked again because its downward links were null until now; rows higher up
    // have no neighbour in the new one. With starts 0, 8, 15 and end 23, entries 8 to 22 are
    // redone.
    for (int i = _flatRowBegin[static_cast<size_t>(std::max(0, row - 1))]; i < static_cast<int>(_flatOf.size()); ++i)
        _linkFlat(i);
}

// The span points into _flat, so it must not be kept across a change of rows or links: a new row
// can move the array and a rebuild refills it.
std::span<const BubbleGrid::FlatCell> BubbleGrid::_flatCells() {
    if (!_flatValid) _buildFlat();
    return _flat;
}

void BubbleGrid::_noteItemOf(BubbleCell* cell) {
    // A stale copy needs no update, since the rebuild reads the flags of every cell again.
    if (!_flatValid || !cell) return;
    const int k = cell->_flatIndex;
    if (k < 0 || k >= static_cast<int>(_flatOf.size()) || _flatOf[static_cast<size_t>(k)] != cell) return;
    _flat[static_cast<size_t>(k)].Flags = FlagsOf(cell);
}

void BubbleGrid::GetConnectedGroups(std::vector<CellGroup*>* out) {
    if (!out) return;
    if (!_flatValid) _buildFlat();
    FlatCell* flat = _flat.data();
    const int count = static_cast<int>(_flat.size());
    // This fill has marks and a stamp of its own, so it leaves the cells' visit marks as they
    // were.
    if (++_flatStamp == 0) {
        // Wrapped: old marks could read as current.
        for (FlatCell& entry : _flat) entry.Mark = 0;
        _flatStamp = 1;
    }
    const uint32_t stamp = _flatStamp;
    // Starts are tried in board order, so the groups come out ordered by their first cell from the
    // top left. They are appended to what the list already holds.
    for (int start = 0; start < count; ++start) {
        // A visited start would add nothing: no group is taken for it.
        if (flat[start].Mark == stamp || !(flat[start].Flags & FlatCell::kConnectable)) continue;
        CellGroup* group = CellGroup::Get();
        // The depth-first fill without recursion: a frame is a cell whose neighbours are walked
        // from the direction index it holds. A neighbour is marked when first met, connectable
        // or not, as the recursive fill did.
        flat[start].Mark = stamp;
        group->Cells.push_back(_flatOf[static_cast<size_t>(start)]);
        _flatStack.clear();
        _flatStack.emplace_back(start, 0);
        while (!_flatStack.empty()) {
            auto& [cell, dirIndex] = _flatStack.back();
            if (dirIndex >= 6) {
                _flatStack.pop_back();
                continue;
            }
            // The direction is advanced before anything is pushed. The emplace_back below can move
            // the stack's memory, after which the references to this frame must not be used.
            const int n = flat[cell].Next[dirIndex++];
            if (n < 0 || flat[n].Mark == stamp) continue;
            flat[n].Mark = stamp;
            // The neighbour stays marked but gets no frame, so the fill does not go on through it.
            if (!(flat[n].Flags & FlatCell::kConnectable)) continue;
            group->Cells.push_back(_flatOf[static_cast<size_t>(n)]);
            _flatStack.emplace_back(n, 0);
        }
        out->push_back(group);
    }
}

namespace {
void FillChain(BubbleGrid& grid, CellGroup* group, BubbleCell* cell, ChainMode mode) {
    if (!cell || grid._isVisited(cell)) return;
    Item* main = cell->GetItem();
    if (!main) return;
    Item* piece = nullptr;
    for (int slot = 0; slot < Item::kSubItemSlots && !piece; ++slot) {
        Item* sub = main->GetSubItem(slot);
        if (sub && AcceptsChain(mode, sub->GetItemType())) piece = sub;
    }
    if (!piece) return;
    // Marked only once a fitting piece is found. A cell turned down by a fill of one family stays
    // free for a lock of the other.
    grid._markVisited(cell);
    group->Items.push_back(piece);
    // Both lists grow together, so Items[i] and Cells[i] belong to the same piece;
    // UpdateChainLinks pairs them by index.
    group->Cells.push_back(piece->GetActingCell());
    ChainMode next = TraitsOf(piece->GetItemType()).IsGoldChain() ? ChainMode::Gold : ChainMode::Normal;
    for (HexDir dir : kHexDirs) FillChain(grid, group, cell->GetNeighbour(dir), next);
}
}  // namespace

void BubbleGrid::GetChainGroups(std::vector<CellGroup*>* out) {
    if (!out) return;
    _clearVisited();
    _locks.clear();
    ForEachItem(
        [this](Item* sub) {
            if (TraitsOf(sub->GetItemType()).IsChainLock()) _locks.push_back(sub);
        },
        ItemScope::JustSubItem);
    // The marks are kept from lock to lock, so a link that two locks of one family can reach goes
    // to the group of the earlier lock in board order.
    for (Item* lock : _locks) {
        BubbleCell* cell = lock->GetActingCell();
        if (!cell) continue;
        CellGroup* group = CellGroup::Get();
        FillChain(*this, group, cell, ChainMode::Lock);
        // Nothing was collected when the lock's cell was already taken or holds no main item. Such
        // a group goes straight back to the pool.
        if (group->Items.empty())
            CellGroup::Release(group);
        else
            out->push_back(group);
    }
    _clearVisited();
}

// Slant -1 lies along LeftUp to RightDown, 1 along RightUp to LeftDown and 0 along the row. Slants
// 1 and 0 are linked towards RightUp and Right, but not towards LeftUp. Swapping the slants and
// reversing the direction gives the same answer, which lets each side of a pair be judged alone.
bool BubbleGrid::ChainLinked(int slant, int otherSlant, HexDir dir) {
    switch (dir) {
        case HexDir::LeftUp:
        case HexDir::RightDown: return slant == -1 || otherSlant == -1 || (slant == 0 && otherSlant == 0);
        case HexDir::RightUp:
        case HexDir::LeftDown: return slant == 1 || otherSlant == 1 || (slant == 0 && otherSlant == 0);
        case HexDir::Right:
        case HexDir::Left: return slant == 0 || otherSlant == 0;
        default: return false;
    }
}

void BubbleGrid::UpdateChainLinks() {
    std::vector<CellGroup*> groups;
    // This search uses the same visit marks, so it has to be finished before they are used below
    // to tell a group's members.
    GetChainGroups(&groups);
    for (CellGroup* group : groups) {
        // A cell holds one chain piece at most (they share layer 4), so the marks of the group's
        // cells answer "is the neighbour in the group" without searching its lists.
        _clearVisited();
        for (BubbleCell* cell : group->Cells)
            if (cell) _markVisited(cell);
        // The rule gives both members of a pair the same answer, so each piece takes its six
        // flags at once; every pair ends as if judged from both sides.
        for (size_t i = 0; i < group->Items.size() && i < group->Cells.size(); ++i) {
            Item* p = group->Items[i];
            BubbleCell* c = group->Cells[i];
            IChainLinkItem* pl = LinksOf(p);
            if (!pl || !c) continue;
            const int slant = TraitsOf(p->GetItemType()).ChainSlant;
            for (HexDir d : kHexDirs) {
                BubbleCell* n = c->GetNeighbour(d);
                Item* q = n && _isVisited(n) && n->GetItem() ? n->GetItem()->GetChainPiece() : nullptr;
                // Directions without a member of the group are set to false as well, so no earlier
                // flag survives on a piece that belongs to a group.
                pl->SetLink(d, q && q != p && ChainLinked(slant, TraitsOf(q->GetItemType()).ChainSlant, d));
            }
        }
        CellGroup::Release(group);
    }
    _clearVisited();
}

bool BubbleGrid::UpdateChainLinksOf(Item* chain) {
    IChainLinkItem* links = LinksOf(chain);
    if (!links || !Item::IsChainType(chain->GetItemType()) || !chain->GetParent()) return false;
    BubbleCell* cell = chain->GetActingCell();
    if (!cell || _isVisited(cell)) return false;
    _markVisited(cell);
    // The loop below skips directions without a chain piece, so their old flags have to be dropped
    // first.
    for (HexDir d : kHexDirs) links->SetLink(d, false);
    const int slant = TraitsOf(chain->GetItemType()).ChainSlant;
    for (HexDir d : kHexDirs) {
        BubbleCell* n = cell->GetNeighbour(d);
        Item* q = n && n->GetItem() ? n->GetItem()->GetChainPiece() : nullptr;
        IChainLinkItem* ql = LinksOf(q);
        if (!ql || q == chain) continue;
        const bool linked = ChainLinked(slant, TraitsOf(q->GetItemType()).ChainSlant, d);
        links->SetLink(d, linked);
        // The neighbour's flag facing back is written too, so both sides agree even if the caller
        // handles only this one piece.
        ql->SetLink(GameUtil::OppositeDir(d), linked);
    }
    return true;
}

CellGroup* BubbleGrid::GetAlienPath(BubbleCell* from) {
    CellGroup* result = CellGroup::Get();
    if (!from) return result;
    BubbleCell* first = from;
    // The fill accepts empty cells only and would stop at once on an occupied start, so it begins
    // at the first empty neighbour. Without one the area stays empty, no target is found and the
    // error is logged.
    if (from->GetItem()) {
        for (HexDir dir : kHexDirs) {
            BubbleCell* n = from->GetNeighbour(dir);
            if (n && !n->GetItem()) {
                first = n;
                break;
            }
        }
    }
    CellGroup* area = CellGroup::Get();
    _clearVisited();
    FillCells(area, first, [](BubbleCell* c) { return c->GetItem() == nullptr; });
    _clearVisited();
    BubbleCell* target = nullptr;
    // Rows count downwards, so the smallest Row is the highest. The strict comparison keeps the
    // cell reached first among those of one row.
    for (BubbleCell* c : area->Cells)
        if (!target || c->Row < target->Row) target = c;
    CellGroup::Release(area);
    if (target)
        CellPathFinder::Instance().FindPath(result->Cells, from, target);
    else
        ZLog::Error("GetAlienPath, can't find top pos");
    return result;
}

// The start may be occupied, as only the cells stepped onto are tested, but an occupied target is
// never reached. The walk includes the start as its first cell and is not necessarily the
// shortest.
bool BubbleGrid::FindEmptyPath(std::vector<BubbleCell*>& path, BubbleCell* from, BubbleCell* to) {
    if (!from || !to || from == to) return false;
    // The walk runs in a list of its own: an unreachable target empties it, and the caller's
    // list must not be touched then.
    std::vector<BubbleCell*> walk;
    _clearVisited();
    walk.push_back(from);
    _markVisited(from);
    bool reached = false;
    while (!walk.empty()) {
        BubbleCell* current = walk.back();
        BubbleCell* next = nullptr;
        for (HexDir dir : kHexDirs) {
            BubbleCell* n = current->GetNeighbour(dir);
            if (n && !_isVisited(n) && !n->GetItem()) {
                next = n;
                break;
            }
        }
        if (!next) {
            // A dead end leaves the walk but keeps its mark, so no cell is entered twice and the
            // loop ends at the latest when the start itself is popped.
            walk.pop_back();
            continue;
        }
        _markVisited(next);
        walk.push_back(next);
        if (next == to) {
            reached = true;
            break;
        }
    }
    _clearVisited();
    if (reached) path.insert(path.end(), walk.begin(), walk.end());
    return reached;
}

BubbleCell* BubbleGrid::GetRandomBubbleCell() {
    std::vector<BubbleCell*> found;
    for (int r = _firstSearchRow(); r < RowCount(); ++r)
        for (BubbleCell* cell : _rows[r]) {
            Item* item = cell->GetItem();
            if (!cell->IsBusy && item && !item->HasSubItems() && Item::IsColorBubble(item)) found.push_back(cell);
        }
    // Returning before the draw means that a board without candidates uses up no random number.
    if (found.empty()) return nullptr;
    return found[RandomUtil::Range(0, static_cast<int>(found.size()))];
}

CellGroup* BubbleGrid::FindCells(const GetCellGroupChecker& checker) {
    CellGroup* group = CellGroup::Get();
    for (int r = _firstSearchRow(); r < RowCount(); ++r)
        for (BubbleCell* cell : _rows[r])
            if (!checker || checker(cell)) group->Cells.push_back(cell);
    return group;
}

CellGroup* BubbleGrid::GetCellsOfColor(BubbleColor color) {
    return FindCells([color](BubbleCell* cell) {
        Item* item = cell->GetItem();
        // A sub item that does not block leaves the cell in the result, whereas
        // GetRandomBubbleCell turns down a cell with any sub item.
        return !cell->IsBusy && item && !item->HasBlockingSubItem() && item->GetColor() == color;
    });
}

void BubbleGrid::CollectBoardColors(std::vector<ItemType>* out) {
    if (!out) return;
    auto add = [out](BubbleColor color) {
        ItemType kind = GameUtil::ToBubbleType(static_cast<int>(color));
        // Colours without a bubble kind are dropped. Kinds the caller already had in the list
        // count as met and are not added again.
        if (kind != ItemType::None && std::find(out->begin(), out->end(), kind) == out->end()) out->push_back(kind);
    };
    for (int r = _firstSearchRow(); r < RowCount(); ++r)
        for (BubbleCell* cell : _rows[r]) {
            Item* item = cell->GetItem();
            if (cell->IsBusy || !item) continue;
            add(item->GetColor());
            add(item->GetHalfColor1());
            add(item->GetHalfColor2());
        }
}

// Looks from the bottom up and stops at the first item: with items in rows 0 and 4 the answer is
// 5. Rows are the board's own, so a rotating board's top margin is counted.
int BubbleGrid::GetUsedRows() const {
    for (int r = RowCount() - 1; r >= 0; --r)
        for (BubbleCell* cell : _rows[r])
            if (cell->GetItem()) return r + 1;
    return 0;
}

// Grows outwards ring by ring, each one found from the cells the last one added. Well inside a
// full board, 2 rings give 6 + 12 = 18 cells, or 19 with the cell itself. The cells seen are kept
// in a list instead of the board's marks, so a search's marks are not disturbed.
void BubbleCell::GetCellsInRange(CellGroup* group, int rings, bool includeSelf, bool onlyOccupied) {
    if (!group) return;
    CellGroup* frontier = CellGroup::Get();
    CellGroup* next = CellGroup::Get();
    CellGroup* seen = CellGroup::Get();
    seen->Cells.push_back(this);
    frontier->Cells.push_back(this);
    if (includeSelf) group->Cells.push_back(this);
    for (int ring = 0; ring < std::max(0, rings); ++ring) {
        next->Cells.clear();
        for (BubbleCell* cell : frontier->Cells) {
            for (HexDir dir : kHexDirs) {
                BubbleCell* n = cell->GetNeighbour(dir);
                if (!n || seen->ContainsCell(n)) continue;
                seen->Cells.push_back(n);
                // With onlyOccupied an empty cell is neither added nor passed through, so cells
                // behind a gap are found only if occupied ones lead around it within the given
                // rings. The centre is exempt and spreads even when empty.
                if (onlyOccupied && !n->GetItem()) continue;
                group->Cells.push_back(n);
                next->Cells.push_back(n);
            }
        }
        std::swap(frontier->Cells, next->Cells);
    }
    CellGroup::Release(frontier);
    CellGroup::Release(next);
    CellGroup::Release(seen);
}
