/*
 * Each preview works out a list of cells and puts a reusable marker on each one. The show methods
 * share one order: hide the old markers, clear _previewCells, fill it, call _showHintCells, clear
 * it again, so no cell pointer outlives the call. Marker i belongs to list entry i, and the debug
 * cluster view relies on that pairing to number its markers afterwards.
 */
#include "match/BoosterPreview.h"

#include <algorithm>

#include "board/BubbleCell.h"
#include "board/BubbleCellView.h"
#include "board/BubbleGrid.h"
#include "core/PlayerDataMgr.h"
#include "items/BoosterItems.h"
#include "match/BoardCamera.h"
#include "match/BoosterAreas.h"
#include "match/CellGroup.h"
#include "match/HintBubble.h"
#include "match/MatchLogic.h"

// Constructor and destructor are defined here, where HintBubble is a complete type; the header
// only declares it, and the vector of unique_ptr needs it whole to destroy its elements.
BoosterPreview::BoosterPreview() = default;
BoosterPreview::~BoosterPreview() = default;

// Hiding keeps the markers for reuse. Show(false) also drops their numbers and turns their sprites
// back on, so the next preview starts from plain ones.
void BoosterPreview::HidePreview() {
    for (auto& hint : _hintBubbles) hint->Show(false, 0, 0);
    if (!PlayerDataMgr::Instance().IsDebugShowSmartHint()) return;
    if (BubbleGrid* grid = MatchLogic::Instance().Grid())
        grid->ForEachCell([](BubbleCell* cell) {
            if (BubbleCellView* view = cell->GetView()) view->ShowHintNumber(false, 0);
        });
}

void BoosterPreview::_showHintCells(BubbleColor color) {
    while (_hintBubbles.size() < _previewCells.size()) _hintBubbles.push_back(HintBubble::Create());
    // Runs over all markers, not just the cells: after a bomb's 19 cells, a one-cell preview uses
    // marker 0 and hides the other 18. A null cell hides its marker too, which keeps the indices
    // paired.
    for (size_t i = 0; i < _hintBubbles.size(); ++i) {
        HintBubble& hint = *_hintBubbles[i];
        BubbleCell* cell = i < _previewCells.size() ? _previewCells[i] : nullptr;
        if (cell) {
            hint.SetColor(color);
            eng::Vec2 p = cell->GetPosition();
            hint.Show(true, p.x, p.y);
        } else {
            hint.Show(false, 0, 0);
        }
    }
}

void BoosterPreview::ShowBoosterPreview(MatchPropKind kind, BubbleColor color, BubbleCell* target,
                                        BubbleCell* hitCell) {
    HidePreview();
    _previewCells.clear();
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    switch (kind) {
        case MatchPropKind::None:
            if (target) _previewCells.push_back(target);
            break;
        case MatchPropKind::Bomb:
            // With the target in row 10 of 11, 10 - 11 + 3 = 2 is above 0, so rows are added until
            // there are 13 and rows 11 and 12 exist for the rings.
            if (target && grid) {
                // The two rings below a target near the bottom need their rows.
                while (target->Row - grid->RowCount() + 3 > 0) grid->_addRow(false);
                BoosterAreas::CollectBombArea(_previewCells, target);
            }
            break;
        case MatchPropKind::Same: {
            // The cells of every group in group order, each once.
            static std::vector<CellGroup*> groups;
            groups.clear();
            PropSameItem::CollectColorGroups(&groups, target);
            // The colour search uses the same marks, so they are cleared after it and before they
            // serve to drop cells listed in several groups.
            if (grid) grid->_clearVisited();
            for (CellGroup* group : groups) {
                for (BubbleCell* cell : group->Cells)
                    if (grid && !grid->_isVisited(cell)) {
                        grid->_markVisited(cell);
                        _previewCells.push_back(cell);
                    }
                // Released only once its cells are copied; the clear below then leaves no pointer
                // to a pooled group in the static vector.
                CellGroup::Release(group);
            }
            groups.clear();
            break;
        }
        case MatchPropKind::Horizon: BoosterAreas::CollectRow(_previewCells, hitCell); break;
        case MatchPropKind::Rocket: break;
    }
    _showHintCells(color);
    _previewCells.clear();
}

void BoosterPreview::ShowRocketPreview(eng::Vec2 from, eng::Vec2 to) {
    HidePreview();
    _previewCells.clear();
    if (BubbleGrid* grid = MatchLogic::Instance().Grid())
        BoosterAreas::CollectCellsOnPath(_previewCells, *grid, BoardCamera::Instance().FirstVisibleRow, from, to);
    _showHintCells(BubbleColor::None);
    _previewCells.clear();
}

void BoosterPreview::ShowHintBubbles(const std::vector<const Cluster*>& all, const std::vector<const Cluster*>& chosen) {
    HidePreview();
    _previewCells.clear();
    // Runs parallel to _previewCells. A null cluster adds nothing but keeps its index, so in {A,
    // null, B} the cells of B are numbered 3.
    std::vector<int> clusterOf;
    for (size_t k = 0; k < all.size(); ++k) {
        if (!all[k]) continue;
        for (BubbleCell* cell : *all[k]) {
            _previewCells.push_back(cell);
            clusterOf.push_back(static_cast<int>(k));
        }
    }
    _showHintCells(BubbleColor::None);
    for (size_t i = 0; i < _previewCells.size(); ++i) {
        if (!_previewCells[i]) continue;
        const int k = clusterOf[i];
        // A cell met before keeps one marker: the number goes to the latest earlier entry there.
        const eng::Vec3 here = _hintBubbles[i]->GetLocalPos();
        HintBubble* numbered = _hintBubbles[i].get();
        // A cell shared by clusters 0 and 2 has two markers at one position. The second finds the
        // first here, which then reads 1 and 3 on two lines.
        for (size_t j = i; j-- > 0;) {
            if (_previewCells[j] && _hintBubbles[j]->GetLocalPos() == here) {
                numbered = _hintBubbles[j].get();
                break;
            }
        }
        numbered->AddNum(k + 1);
        const bool isChosen = std::find(chosen.begin(), chosen.end(), all[k]) != chosen.end();
        // Only the sprite is switched, so the numbers of clusters not chosen stay readable.
        _hintBubbles[i]->SetBubbleVisible(isChosen);
    }
    _previewCells.clear();
}

// The colour each marker remembers goes with it, so the next preview creates its markers from
// scratch.
void BoosterPreview::ForgetMarkers() {
    _hintBubbles.clear();
    _previewCells.clear();
}
