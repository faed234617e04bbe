#pragma once
#include <vector>

#include "core/Pooled.h"
#include "core/Singleton.h"

class BubbleCell;

// One node of the path finder's search: its cell, the node it was reached from and its costs.
class PathNode : public Pooled<PathNode> {
public:
    float F = 0;  // G + H
    float G = 0;  // walk from the start along the parents
    float H = 0;  // straight distance to the goal
    BubbleCell* Cell = nullptr;
    PathNode* Parent = nullptr;

    // Sets cell and parent and computes the costs from the cells' positions.
    PathNode* Init(BubbleCell* cell, PathNode* parent, BubbleCell* start, BubbleCell* goal);
    void OnClear() override;
};

// A* over the board's neighbour links through empty cells, with straight distances between
// cell centres. It stops as soon as the goal enters the frontier (the first path found, not
// always the shortest) and hands back at most the last 30 cells. The alien's walk uses it.
//
//   std::vector<BubbleCell*> path;
//   CellPathFinder::Instance().FindPath(path, alienCell, topCell);
class CellPathFinder : public Singleton<CellPathFinder> {
public:
    static constexpr int kMaxPathCells = 30;

    // Inserts the walk (start, intermediate cells, goal; cut to its last 30) at the front of
    // `path`. Nothing for from == to or when no path exists (the goal holds an item or is
    // walled off).
    void FindPath(std::vector<BubbleCell*>& path, BubbleCell* from, BubbleCell* to);

private:
    friend class Singleton<CellPathFinder>;
    CellPathFinder() = default;
    void _reset();
    bool _isClosed(const BubbleCell* cell) const;

    std::vector<PathNode*> _open;
    std::vector<PathNode*> _closed;
    BubbleCell* _startCell = nullptr;
    BubbleCell* _goalCell = nullptr;
    std::vector<BubbleCell*> _neighbourScratch;
};
