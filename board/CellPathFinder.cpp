/*
 * Searches a walk from one cell to another through neighbours that hold no item. FindPath moves
 * pooled nodes from _open to _closed, and _reset gives them back on each way out once the search
 * has begun. The walk is read from the goal along the Parent links, so the nodes must stay alive
 * until their cells are copied out.
 */
#include "board/CellPathFinder.h"

#include <algorithm>

#include "board/BubbleCell.h"
#include "engine/core/Math.h"

namespace {
// A null cell counts as standing at (0, 0).
float Distance(const BubbleCell* a, const BubbleCell* b) {
    eng::Vec2 pa = a ? a->GetPosition() : eng::Vec2{0, 0};
    eng::Vec2 pb = b ? b->GetPosition() : eng::Vec2{0, 0};
    float dx = pa.x - pb.x, dy = pa.y - pb.y;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

PathNode* PathNode::Init(BubbleCell* cell, PathNode* parent, BubbleCell* start, BubbleCell* goal) {
    (void)start;
    Cell = cell;
    Parent = parent;
    G = parent ? parent->G + Distance(parent->Cell, cell) : 0;
    H = Distance(cell, goal);
    F = G + H;
    return this;
}

void PathNode::OnClear() {
    F = G = H = 0;
    Cell = nullptr;
    Parent = nullptr;
}

void CellPathFinder::_reset() {
    for (PathNode* n : _open) PathNode::Release(n);
    for (PathNode* n : _closed) PathNode::Release(n);
    _open.clear();
    _closed.clear();
    _neighbourScratch.clear();
    _startCell = _goalCell = nullptr;
}

bool CellPathFinder::_isClosed(const BubbleCell* cell) const {
    return std::any_of(_closed.begin(), _closed.end(), [cell](PathNode* n) { return n->Cell == cell; });
}

void CellPathFinder::FindPath(std::vector<BubbleCell*>& path, BubbleCell* from, BubbleCell* to) {
    if (from == to || !from || !to) return;
    _reset();
    _startCell = from;
    _goalCell = to;
    _open.push_back(PathNode::Get()->Init(from, nullptr, _startCell, _goalCell));
    PathNode* goal = nullptr;
    while (!goal) {
        if (_open.empty()) {
            _reset();
            return;
        }
        size_t best = 0;
        // On equal F the node earlier in the list wins, since the comparison is strict.
        for (size_t i = 1; i < _open.size(); ++i)
            if (_open[i]->F < _open[best]->F) best = i;
        PathNode* current = _open[best];
        _open.erase(_open.begin() + static_cast<std::ptrdiff_t>(best));
        _closed.push_back(current);

        _neighbourScratch.clear();
        for (HexDir dir : kHexDirs) {
            BubbleCell* n = current->Cell->GetNeighbour(dir);
            // The start is never tested for an item, but the goal is: it enters the frontier
            // through here.
            if (n && !n->GetItem() && !_isClosed(n)) _neighbourScratch.push_back(n);
        }
        for (BubbleCell* n : _neighbourScratch) {
            PathNode* node = PathNode::Get()->Init(n, current, _startCell, _goalCell);
            auto known = std::find_if(_open.begin(), _open.end(), [n](PathNode* o) { return o->Cell == n; });
            if (known == _open.end()) {
                _open.push_back(node);
            } else if (node->G < (*known)->G) {
                // The dearer node can go back at once: parents are closed nodes, so no node points
                // at this open one.
                PathNode::Release(*known);
                *known = node;
            } else {
                PathNode::Release(node);
            }
        }
        for (PathNode* o : _open)
            if (o->Cell == _goalCell) {
                goal = o;
                break;
            }
    }
    std::vector<BubbleCell*> found;
    // Counting starts at the goal, so a walk of 35 cells loses its first 5, the start among them.
    for (PathNode* n = goal; n && static_cast<int>(found.size()) < kMaxPathCells; n = n->Parent) found.push_back(n->Cell);
    std::reverse(found.begin(), found.end());
    path.insert(path.begin(), found.begin(), found.end());
    _reset();
}
