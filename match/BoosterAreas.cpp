/*
 * Four static searches turn a centre cell, a row or a line into the cells a booster reaches,
 * appending to the caller's vector without clearing it. The bomb, row and path searches change
 * nothing on the board. The colour search does: it takes groups from the CellGroup pool, which the
 * caller has to release, uses the grid's visited marks, and writes match colours to cells and wave
 * indices to items.
 */
#include "match/BoosterAreas.h"

#include <algorithm>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "core/GameUtil.h"
#include "match/CellGroup.h"

void BoosterAreas::CollectBombArea(std::vector<BubbleCell*>& out, BubbleCell* centre) {
    if (!centre) return;
    // Whatever the caller already had in out lies before this index and stays out of the duplicate
    // check.
    const size_t first = out.size();
    for (HexDir dir : kHexDirs)
        if (BubbleCell* n = centre->GetNeighbour(dir)) out.push_back(n);
    // Fixed here because the loop below appends while it walks ring 1. It goes by index since a
    // push_back may move the vector's storage.
    const size_t ringEnd = out.size();
    auto listed = [&](const BubbleCell* cell) { return std::find(out.begin() + first, out.end(), cell) != out.end(); };
    for (size_t i = ringEnd; i-- > first;) {
        BubbleCell* inner = out[i];
        for (HexDir dir : kHexDirs) {
            BubbleCell* n = inner->GetNeighbour(dir);
            if (n && n != centre && !listed(n)) out.push_back(n);
        }
    }
    // The n != centre test kept it out of the outer ring, so it is listed once: 6 + 12 + 1 cells
    // when both rings are complete.
    out.push_back(centre);
}

void BoosterAreas::CollectRow(std::vector<BubbleCell*>& out, BubbleCell* cell) {
    if (!cell || !cell->Grid) return;
    const BubbleGrid& grid = *cell->Grid;
    for (int c = 0;; ++c) {
        // The first null from GetCell ends the row; its length is not asked for.
        BubbleCell* each = grid.GetCell(c, cell->Row);
        if (!each) break;
        out.push_back(each);
    }
}

namespace {
// Needs a real colour: None would match an item with any of these three fields unset, so callers
// test for None first.
bool HasColour(const Item* item, BubbleColor colour) {
    return item->GetColor() == colour || item->GetHalfColor1() == colour || item->GetHalfColor2() == colour;
}
}  // namespace

bool BoosterAreas::CollectColorGroups(std::vector<CellGroup*>& out, BubbleCell* centre) {
    if (!centre || !centre->Grid) return false;
    BubbleGrid& grid = *centre->Grid;
    const size_t firstGroup = out.size();
    for (HexDir dir : kHexDirs) {
        BubbleCell* n = centre->GetNeighbour(dir);
        if (!n || !n->GetItem()) continue;
        CellGroup* group = CellGroup::Get();
        group->Cells.push_back(n);
        out.push_back(group);
    }
    // The current and the next wave, shared by every search (never nested).
    static std::vector<BubbleCell*> wave, nextWave;
    // Every group exists by now, holding just its starting neighbour. So out no longer grows, and
    // the groups before g are finished when g looks for one to reuse.
    for (size_t g = firstGroup; g < out.size(); ++g) {
        CellGroup* group = out[g];
        BubbleCell* start = group->Cells.front();
        const Item* first = start->GetItem();
        const BubbleColor c = first->GetColor(), h1 = first->GetHalfColor1(), h2 = first->GetHalfColor2();
        if (c == BubbleColor::None && h1 == BubbleColor::None && h2 == BubbleColor::None) continue;
        // A plain colour's group is the area of the cells holding that colour around it: a
        // neighbour inside an earlier neighbour's area of the same colour has the same group,
        // itself first. (Half bubbles at the start spread two colours, whose outcome depends on
        // the way taken: those always search.)
        const bool plain = c != BubbleColor::None && h1 == BubbleColor::None && h2 == BubbleColor::None;
        CellGroup* same = nullptr;
        for (size_t e = firstGroup; plain && e < g && !same; ++e) {
            const Item* other = out[e]->Cells.front()->GetItem();
            if (other->GetColor() != c || other->GetHalfColor1() != BubbleColor::None ||
                other->GetHalfColor2() != BubbleColor::None)
                continue;
            if (std::find(out[e]->Cells.begin(), out[e]->Cells.end(), start) != out[e]->Cells.end()) same = out[e];
        }
        // With an earlier group A, B, C and B as start, this one becomes B, A, C.
        if (same) {
            for (BubbleCell* cell : same->Cells)
                if (cell != start) group->Cells.push_back(cell);
            continue;
        }
        // The start's item gets no wave index from its own search; the cells taken directly around
        // it get 1.
        start->SetMatchColor(c != BubbleColor::None ? c : h1);
        // A cell is taken once per group: the marks stand for "in the next wave or among the
        // group's cells".
        grid._clearVisited();
        grid._markVisited(start);
        wave.assign(1, start);
        nextWave.clear();
        for (int w = 1; !wave.empty(); ++w) {
            for (BubbleCell* x : wave) {
                const Item* xi = x->GetItem();
                if (!xi) continue;
                const BubbleColor t = xi->GetColor();
                for (HexDir dir : kHexDirs) {
                    BubbleCell* y = x->GetNeighbour(dir);
                    if (!y || grid._isVisited(y)) continue;
                    Item* yi = y->GetItem();
                    if (!yi) continue;
                    BubbleColor taken = BubbleColor::None;
                    // A plain x passes on its own colour alone. From a red/blue start, a plain
                    // blue cell goes on over blue only, while a half bubble offers red first, then
                    // blue, whatever its own halves are.
                    if (t != BubbleColor::None) {
                        if (HasColour(yi, t)) taken = t;
                    } else {
                        // A half bubble passes on the start's own colours.
                        if (c != BubbleColor::None && HasColour(yi, c)) taken = c;
                        if (h1 != BubbleColor::None && HasColour(yi, h1))
                            taken = h1;
                        else if (h2 != BubbleColor::None && HasColour(yi, h2))
                            taken = h2;
                    }
                    if (taken == BubbleColor::None) continue;
                    y->SetMatchColor(taken);
                    // Marked when taken, not when its wave runs, so a cell touching two cells of
                    // this wave is pushed once.
                    grid._markVisited(y);
                    nextWave.push_back(y);
                    yi->_setWaveIndex(w);
                }
            }
            group->Cells.insert(group->Cells.end(), nextWave.begin(), nextWave.end());
            wave.swap(nextWave);
            nextWave.clear();
        }
    }
    // Also true when no neighbour held an item and no group was added.
    return true;
}

bool BoosterAreas::CollectCellsOnPath(std::vector<BubbleCell*>& out, const BubbleGrid& grid, int firstRow,
                                      eng::Vec2 from, eng::Vec2 to) {
    // Covers this call alone: cells already in out do not make it true.
    bool any = false;
    for (int r = std::max(0, firstRow); r < grid.RowCount(); ++r) {
        for (int c = 0; c < grid.RowLength(r); ++c) {
            BubbleCell* cell = grid.GetCell(c, r);
            if (!cell || !cell->GetItem()) continue;
            if (GameUtil::PointLineDistance(from, to, cell->GetPosition()) <= kRocketReach) {
                out.push_back(cell);
                any = true;
            }
        }
    }
    return any;
}
