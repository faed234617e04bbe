/*
 * Picks the colour of a coming bubble from what the player could hit with it. A survey finds the
 * cells a shot can reach directly or off one side wall, the coloured groups beside those cells
 * become clusters, and each cluster is scored by size, bounces and what would fall with it. The
 * mode then decides between good and bad colours. Work is spread over two frames, with the results
 * kept in _spots, _clusters and _scores, so each stage relies on the one before having just run.
 */
#include "match/ShootColorAdvisor.h"

#include <algorithm>
#include <cmath>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleCellView.h"
#include "board/BubbleGrid.h"
#include "board/HexDir.h"
#include "board/Item.h"
#include "board/ItemTraits.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/RandomUtil.h"
#include "items/BubbleItem.h"
#include "match/BoardCamera.h"
#include "match/BoosterPreview.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kNear = 0.19625f;   // cell radius x 0.5
constexpr float kFar = 0.35325f;    // cell radius x 0.9
// The diagonal offsets are the near and far distances divided by the square root of 2, so diagonal
// aim points lie as far from the centre as the straight ones.
constexpr float kNearD = 0.1387697f;
constexpr float kFarD = 0.24978547f;

// The aim points tried around a candidate cell's centre, in order.
constexpr eng::Vec2 kAimOffsets[17] = {
    {0, 0},         {-kNear, 0},      {-kFar, 0},       {kNear, 0},     {kFar, 0},       {0, kNear},
    {0, kFar},      {0, -kNear},      {0, -kFar},       {kFarD, kFarD}, {kNearD, kNearD}, {-kFarD, kFarD},
    {-kNearD, kNearD}, {-kFarD, -kFarD}, {-kNearD, -kNearD}, {kFarD, -kFarD}, {kNearD, -kNearD},
};

// The neighbour directions in HexDir order, as angles.
constexpr float kDirAngles[6] = {2.0943952f, 1.0471976f, 0.0f, 5.235988f, 4.1887903f, 3.1415927f};

// The candidate cells of the landing survey; one list for all.
std::vector<BubbleCell*>& Candidates() {
    // Kept between surveys to reuse its memory. The pointers mean something only during one
    // survey, and two surveys must not overlap.
    static std::vector<BubbleCell*> list;
    return list;
}

float Angle(eng::Vec2 v) {
    float a = std::atan2(v.y, v.x);
    // Brings atan2's result into 0 to 2 pi, the range used for the comparisons in _stopsIn:
    // straight down is 4.712, not -1.571.
    return a < 0 ? a + kTwoPi : a;
}

bool Blocks(const BubbleCell* cell) {
    const Item* item = cell->GetItem();
    return item && item->BlocksShot();
}

bool SameCells(std::vector<BubbleCell*> a, std::vector<BubbleCell*> b) {
    if (a.size() != b.size()) return false;
    // Sorting the copies makes the comparison independent of the order in which a group was
    // walked.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool Contains(const std::vector<BubbleColor>& colors, BubbleColor c) {
    return std::find(colors.begin(), colors.end(), c) != colors.end();
}
}  // namespace

ShootColorAdvisor::ShootColorAdvisor() {
    _spots.reserve(10);
    _clusters.reserve(10);
    _scores.reserve(4);
}

// The answer is None from the start, so every early exit means no advice. The caller's pointer is
// written again after a frame's wait and must stay valid until the routine ends.
eng::Routine ShootColorAdvisor::ChooseNextColor(ShootColorMode mode, ShootWeightConfig config,
                                                std::vector<ItemType> allowed, int shotsAhead, ItemType* answer) {
    (void)config;
    *answer = ItemType::None;
    MatchLogic& match = MatchLogic::Instance();
    const eng::Vec3 anchor = BoardCamera::Instance().ShooterAnchor;
    if (match.Mode() == LevelMode::Rotate || (anchor.x == 0 && anchor.y == 0 && anchor.z == 0)) co_return;
    BubbleGrid* grid = match.Grid();
    if (!grid) co_return;

    // First frame: the survey, with the board held still until the next.
    BoardLock lock(grid);
    _firstRow = match.FirstVisibleRow();
    const eng::Vec2 launch = anchor.xy() + eng::Vec2{0, ShootManager::kLaunchOffset};
    _guessPositions(grid, _firstRow, launch, ShootManager::Instance().GetMinAimHeight());
    co_await eng::NextFrame();
    // Fetched again through the lock, because the board may have been destroyed during the frame.
    grid = lock.Grid();
    lock.Release();
    if (!grid) co_return;

    // Second frame: the groups next to the spots, what falls with them, and the choice.
    _collectClusters(grid, shotsAhead);
    _mergeCandidates();
    // Runs after merging, so the simulation removes everything one landing would pop, and before
    // scoring, which reads the drops.
    for (ColorCluster& cluster : _clusters) _simDrop(grid, cluster);
    _scoreColors(match.Grade() < 0);
    if (_scores.empty()) co_return;
    // Each colour waiting in the shooter's queue is listed once; _choose mostly avoids these so
    // the next bubble brings something new.
    std::vector<BubbleColor> queue;
    for (const Item* item : ShootManager::Instance().GetQueue())
        if (item && !Contains(queue, item->GetColor())) queue.push_back(item->GetColor());
    const BubbleColor chosen = _choose(mode, allowed, queue);
    _showDebugHints(chosen);
    if (chosen != BubbleColor::None) *answer = GameUtil::ToBubbleType(static_cast<int>(chosen));
}

// ---- The landing survey ----

void ShootColorAdvisor::_guessPositions(BubbleGrid* grid, int firstRow, eng::Vec2 launch, float minAimHeight) {
    _spots.clear();
    _firstRow = firstRow;
    const int last = grid->RowCount() - 1;
    if (last >= 0) {
        bool lastRowUsed = false;
        for (int c = 0; c < grid->RowLength(last); ++c)
            if (BubbleCell* cell = grid->GetCell(c, last); cell && cell->GetItem()) lastRowUsed = true;
        // A bubble in the last row has no cells below it to land in. The extra empty row provides
        // them.
        if (lastRowUsed) grid->_addRow(false);
    }

    std::vector<BubbleCell*>& candidates = Candidates();
    candidates.clear();
    auto add = [&candidates](BubbleCell* cell) {
        if (std::find(candidates.begin(), candidates.end(), cell) == candidates.end()) candidates.push_back(cell);
    };
    for (int r = std::max(0, firstRow); r < grid->RowCount(); ++r) {
        for (int c = 0; c < grid->RowLength(r); ++c) {
            BubbleCell* cell = grid->GetCell(c, r);
            if (!cell) continue;
            if (cell->GetItem()) {
                for (HexDir dir : kHexDirs) {
                    BubbleCell* n = cell->GetNeighbour(dir);
                    // A landing cell must not stop shots itself and must lie in the visible part.
                    // It may hold an item that lets shots pass.
                    if (n && !Blocks(n) && n->Row >= firstRow) add(n);
                }
            } else if (r == 0) {
                // Empty cells of the top row count without a neighbouring bubble, since a shot can
                // end at the top of the board.
                add(cell);
            }
        }
    }

    // Positions are gathered once because _isClear runs many times per candidate: up to 17 aim
    // points, each with a direct path and bounced ones.
    _blockers.clear();
    for (int r = std::max(0, firstRow); r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->RowLength(r); ++c)
            if (BubbleCell* cell = grid->GetCell(c, r); cell && Blocks(cell)) _blockers.push_back(cell->GetPosition());
    _blockersValid = _broadPhase;
    // Drops the list's validity on leaving the function, so a later _isClear reads the board
    // itself and not positions from an older survey.
    struct Done {
        bool& valid;
        ~Done() { valid = false; }
    } done{_blockersValid};

    for (BubbleCell* cell : candidates) {
        const eng::Vec2 centre = cell->GetPosition();
        for (eng::Vec2 offset : kAimOffsets) {
            // Aim points are tried in table order, centre first, and the first that works settles
            // the cell. A bounced shot at the centre therefore wins over a direct one at a later
            // offset.
            const int r = _reach(grid, cell, centre + offset, launch, minAimHeight);
            if (r <= 0) continue;
            auto seen = std::find_if(_spots.begin(), _spots.end(), [cell](const LandingSpot& s) { return s.cell == cell; });
            if (seen == _spots.end())
                _spots.push_back({cell, r});
            else
                seen->bounces = std::min(seen->bounces, r);
            break;
        }
    }
}

// Returns 1 for a direct shot, 2 for one off a side wall and 0 when neither works. The direct path
// is tried first, so a cell gets 2 only if this aim point has no straight shot.
int ShootColorAdvisor::_reach(BubbleGrid* grid, BubbleCell* cell, eng::Vec2 target, eng::Vec2 launch,
                              float minAimHeight) const {
    if (_isClear(grid, target, launch) && _stopsIn(cell, target, launch)) return 1;
    // The bubble's centre turns one radius before the board's edge, so paths are mirrored at this
    // x and not at the edge itself.
    const float e = grid->GetWidth() * 0.5f - kCellRadius;
    // Off a side wall: aim at the target's mirror image behind it.
    for (float side : {-1.0f, 1.0f}) {
        const eng::Vec2 mirror{2 * e * side - target.x, target.y};
        const float wall = e * side;
        if (mirror.x == launch.x) continue;
        // Height at which the straight line to the mirror image crosses the wall. From (0, 0) with
        // e = 3.6 and a target at (1, 8), the right-hand mirror is at x = 6.2 and the bounce at y
        // = 8 x 3.6 / 6.2, about 4.65.
        const float y = launch.y + (mirror.y - launch.y) * (wall - launch.x) / (mirror.x - launch.x);
        const eng::Vec2 bounce{wall, y};
        // A bounce too low above the launch point would need an aim flatter than the shooter
        // allows. Both legs must be clear, the one to the wall and the one from it.
        if (y - launch.y < minAimHeight || !_isClear(grid, target, bounce) || !_isClear(grid, bounce, launch)) continue;
        if (_stopsIn(cell, target, bounce)) return 2;
        if (side > 0) return 0;
    }
    return 0;
}

// The gathered list and the walk over the grid give the same answer; the list is just the faster
// way while it is valid. A centre exactly kClearance away does not block.
bool ShootColorAdvisor::_isClear(BubbleGrid* grid, eng::Vec2 a, eng::Vec2 b) const {
    if (_blockersValid) {
        // A centre nearer than kClearance to the segment lies in its box grown by kClearance
        // (and a margin far above the distance's rounding); the same distance decides the rest.
        constexpr float kReach = kClearance + 0.01f;
        const float x0 = std::min(a.x, b.x) - kReach, x1 = std::max(a.x, b.x) + kReach;
        const float y0 = std::min(a.y, b.y) - kReach, y1 = std::max(a.y, b.y) + kReach;
        // The cheap box test comes first and spares most blockers the distance calculation.
        for (const eng::Vec2& p : _blockers)
            if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1 && GameUtil::PointSegmentDistance(a, b, p) < kClearance)
                return false;
        return true;
    }
    for (int r = std::max(0, _firstRow); r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->RowLength(r); ++c) {
            BubbleCell* cell = grid->GetCell(c, r);
            if (cell && Blocks(cell) && GameUtil::PointSegmentDistance(a, b, cell->GetPosition()) < kClearance)
                return false;
        }
    return true;
}

// Tells whether a bubble flying through the target would stop in this cell. It looks past the
// target along the flight: if the neighbour in that direction blocks, or there is none, the bubble
// goes no further. An open neighbour ahead would let it fly on.
bool ShootColorAdvisor::_stopsIn(BubbleCell* cell, eng::Vec2 target, eng::Vec2 from) {
    const float u = Angle(target - from);
    const eng::Vec2 centre = cell->GetPosition();
    for (int i = 0; i < 6; ++i) {
        const float theta = kDirAngles[i];
        // Worked out from the angle and not read from the neighbour, which may not exist at the
        // board's edge.
        const eng::Vec2 n = centre + eng::Vec2{std::cos(theta), std::sin(theta)} * kNeighbourDistance;
        const eng::Vec2 v = n - target;
        const float len2 = v.x * v.x + v.y * v.y;
        if (len2 < kCellRadiusSq) continue;  // inside the neighbour: no angle to see it under
        // The half-angle under which the neighbour's circle is seen from the target.
        const float half = std::acos(std::sqrt((len2 - kCellRadiusSq) / len2));
        const float phi = Angle(v);
        float lo = phi - half, hi = phi + half;
        if (lo < 0) lo += kTwoPi;
        if (hi < 0) hi += kTwoPi;
        // When lo has wrapped, the range passes through zero: the right-hand neighbour seen from
        // the centre spans 330 to 30 degrees, so a direction of 340 or 10 is inside.
        const bool ahead = lo > hi ? (u >= lo || u < hi) : (lo <= u && u < hi);
        if (!ahead) continue;
        BubbleCell* neighbour = cell->GetNeighbour(kHexDirs[i]);
        if (!neighbour || Blocks(neighbour)) return true;
    }
    return false;
}

// ---- Clusters ----

void ShootColorAdvisor::_collectClusters(BubbleGrid* grid, int shotsAhead) {
    _clusters.clear();
    for (const LandingSpot& spot : _spots) {
        for (HexDir dir : kHexDirs) {
            BubbleCell* m = spot.cell->GetNeighbour(dir);
            if (!m || m->Row < _firstRow) continue;
            Item* item = m->GetItem();
            // An item covered by a blocking sub-item cannot be matched yet, so it starts no
            // cluster.
            if (!item || item->HasBlockingSubItem()) continue;
            // The colour the item will have when this bubble is shot.
            BubbleColor color = BubbleColor::None;
            const auto& upcoming = item->ColorHistory();
            // Colour-changing items are judged by their colour at the time of the shot: two shots
            // ahead reads upcoming[1]. A history that is too short, or an entry of None, falls
            // back to the present colour of a colour bubble.
            if (shotsAhead > 0 && static_cast<int>(upcoming.size()) >= shotsAhead) {
                color = upcoming[static_cast<size_t>(shotsAhead - 1)];
                if (color == BubbleColor::None && Item::IsColorBubble(item)) color = item->GetColor();
            } else if (Item::IsColorBubble(item)) {
                color = item->GetColor();
            }
            if (color != BubbleColor::None) _addCluster(grid, item, color, spot.cell, spot.bounces, shotsAhead);
            // A two-coloured item can be matched by either half, so each half starts a cluster of
            // its own.
            for (BubbleColor half : {item->GetHalfColor1(), item->GetHalfColor2()})
                if (half != BubbleColor::None) _addCluster(grid, item, half, spot.cell, spot.bounces, shotsAhead);
        }
    }
}

void ShootColorAdvisor::_addCluster(BubbleGrid* grid, Item* item, BubbleColor color, BubbleCell* landing, int bounces,
                                    int shotsAhead) {
    const int firstRow = _firstRow;
    CellGroup* group = grid->GetMatchGroup(item, [firstRow, color, shotsAhead](Item* i) {
        BubbleCell* c = i->GetCell();
        // Matching uses the same look-ahead as the starting item and stops at the first visible
        // row, so hidden bubbles do not make a group look larger.
        return c && c->Row >= firstRow && BubbleItem::MatchesColorAhead(i, color, shotsAhead);
    });
    std::vector<BubbleCell*> cells;
    if (group) {
        for (Item* i : group->Items)
            if (BubbleCell* c = i->GetCell()) cells.push_back(c);
        // The cells are copied out first; the group goes back after that and must not be read
        // again.
        CellGroup::Release(group);
    }
    for (ColorCluster& known : _clusters) {
        if (known.color != color || !SameCells(known.cells, cells)) continue;
        // The same group: the easier way to reach it stays.
        if (bounces < known.bounces) {
            // Cell and bounce count change together, so the landing kept is the one that needs
            // these bounces. A direct shot (1) replaces one off a wall (2).
            known.bounces = bounces;
            known.landing = landing;
        }
        return;
    }
    ColorCluster cluster;
    cluster.cells = std::move(cells);
    cluster.color = color;
    cluster.landing = landing;
    cluster.bounces = bounces;
    _clusters.push_back(std::move(cluster));
}

// Joins clusters that a single bubble would pop together, so two pairs of red around one free cell
// score as four and not as two and two.
void ShootColorAdvisor::_mergeCandidates() {
    // Each cluster's adjacent spots, once per cluster cell they touch.
    for (ColorCluster& cluster : _clusters) {
        cluster.spots.clear();
        for (BubbleCell* cell : cluster.cells)
            for (size_t s = 0; s < _spots.size(); ++s)
                for (HexDir dir : kHexDirs)
                    if (cell->GetNeighbour(dir) == _spots[s].cell) {
                        // Stores an index into _spots, which therefore must not change until
                        // merging is done. Several cells of a cluster may touch one spot, so an
                        // index can appear more than once.
                        cluster.spots.push_back(static_cast<int>(s));
                        break;
                    }
    }
    // Groups that one landing would join: same colour, a shared spot that reaches both.
    struct MergeGroup {
        std::vector<int> clusters;
        std::vector<int> shared;
        BubbleColor color;
        int cells = 0;
    };
    std::vector<MergeGroup> groups;
    for (size_t k = 0; k < _clusters.size(); ++k) {
        const ColorCluster& cluster = _clusters[k];
        const int n = static_cast<int>(cluster.cells.size());
        bool joined = false;
        for (MergeGroup& g : groups) {
            if (g.color != cluster.color) continue;
            std::vector<int> qualifying;
            for (int s : g.shared) {
                if (std::find(cluster.spots.begin(), cluster.spots.end(), s) == cluster.spots.end()) continue;
                // Between two groups that can each pop alone, the shared spot must need no more
                // bounces than the cluster's own best shot. If either has fewer than two cells,
                // any shared spot will do.
                if (g.cells < 2 || n < 2 || _spots[static_cast<size_t>(s)].bounces <= cluster.bounces)
                    if (std::find(qualifying.begin(), qualifying.end(), s) == qualifying.end()) qualifying.push_back(s);
            }
            if (qualifying.empty()) continue;
            g.clusters.push_back(static_cast<int>(k));
            // Narrowed to the spots that still suit all members. A group sharing spots 3 and 5,
            // joined by a cluster touching 5 and 7, keeps only 5.
            g.shared = std::move(qualifying);
            g.cells += n;
            joined = true;
            // A cluster joins the first group that fits and no other, so its cells are not merged
            // twice.
            break;
        }
        if (joined) continue;
        MergeGroup g{{static_cast<int>(k)}, {}, cluster.color, n};
        for (int s : cluster.spots)
            if (_spots[static_cast<size_t>(s)].bounces == cluster.bounces &&
                std::find(g.shared.begin(), g.shared.end(), s) == g.shared.end())
                g.shared.push_back(s);
        groups.push_back(std::move(g));
    }
    std::vector<int> mergedAway;
    for (const MergeGroup& g : groups) {
        if (g.clusters.size() < 2) continue;
        ColorCluster& first = _clusters[static_cast<size_t>(g.clusters[0])];
        for (size_t i = 1; i < g.clusters.size(); ++i) {
            const ColorCluster& later = _clusters[static_cast<size_t>(g.clusters[i])];
            // The first cluster takes the cells but keeps its own landing and bounce count.
            first.cells.insert(first.cells.end(), later.cells.begin(), later.cells.end());
            if (std::find(mergedAway.begin(), mergedAway.end(), g.clusters[i]) == mergedAway.end())
                mergedAway.push_back(g.clusters[i]);
        }
    }
    // Sorting through reverse iterators puts the largest index first. To remove 2 and 4, 4 must go
    // first; erasing 2 would shift the others down and 4 would then hit the wrong cluster.
    std::sort(mergedAway.rbegin(), mergedAway.rend());
    for (int index : mergedAway) _clusters.erase(_clusters.begin() + index);
}

// Tries the pop on the real board: lifts the cluster's items out, counts what would float, and
// puts everything back before returning. There is no wait in between, so no frame shows the
// changed board.
void ShootColorAdvisor::_simDrop(BubbleGrid* grid, ColorCluster& cluster) {
    cluster.drops = 0;
    _savedCells.clear();
    _savedItems.clear();
    for (BubbleCell* cell : cluster.cells) {
        Item* item = cell->GetItem();
        if (!item || item->GetColor() == BubbleColor::None) continue;
        // An item is lifted once even if the cluster lists it twice; a second entry would distort
        // the count tested below.
        if (std::find(_savedItems.begin(), _savedItems.end(), item) != _savedItems.end()) continue;
        _savedCells.push_back(item->GetCell());
        _savedItems.push_back(item);
    }
    // A single bubble pops nothing, so nothing can fall with it and drops stays 0.
    if (_savedItems.size() < 2) return;
    // The floating marks are the board's own: they come back as they were.
    _savedFloating.clear();
    grid->ForEachCell([this](BubbleCell* c) { _savedFloating.push_back(c->IsFloating()); });
    for (Item* item : _savedItems) item->SetCell(nullptr);
    MatchLogic::Instance().DropFloatingGroups(false);
    int floating = 0;
    grid->ForEachCell([&floating](BubbleCell* c) { floating += c->GetItem() && c->IsFloating() ? 1 : 0; });
    // Items return by the index under which they were saved, so both lists must keep the same
    // order.
    for (size_t i = 0; i < _savedItems.size(); ++i) _savedItems[i]->SetCell(_savedCells[i]);
    size_t i = 0;
    grid->ForEachCell([this, &i](BubbleCell* c) {
        // Marks are matched by visiting order, which requires that no cell is added or removed
        // since they were saved.
        if (i < _savedFloating.size()) c->SetFloating(_savedFloating[i]);
        ++i;
    });
    cluster.drops = floating;
}

// ---- Scores and the choice ----

void ShootColorAdvisor::_scoreColors(bool easy) {
    _scores.clear();
    for (size_t k = 0; k < _clusters.size(); ++k) {
        const ColorCluster& cluster = _clusters[k];
        const int n = static_cast<int>(cluster.cells.size()), b = cluster.bounces, d = cluster.drops;
        int score = 0;
        if (easy) {
            // Bounces weigh more than size: three cells give 103 directly and 3 off a wall. A
            // single cell falls to -899 even with a direct shot.
            score = (n > 1 ? n : n - 1000) - 100 * b + 200;
        } else {
            // Three cells with two drops score 500 - 10000 + 20000 = 10500 directly and 500 off a
            // wall. Anything below a pair starts at -90000 for a direct shot, so before bonuses it
            // ranks under every pair.
            score = n >= 2 ? (n + d) * 100 - 10000 * b + 20000 : -10000 * b - 80000;
            if (n >= 1)
                for (BubbleCell* cell : cluster.cells)
                    if (Item* main = cell->GetItem()) {
                        score += TraitsOf(main->GetItemType()).AdvisorBonus;
                        for (int slot = 1; slot < Item::kSubItemSlots; ++slot)
                            if (Item* sub = main->GetSubItem(slot)) score += TraitsOf(sub->GetItemType()).AdvisorBonus;
                    }
        }
        auto known = std::find_if(_scores.begin(), _scores.end(), [&](const ColorScore& s) { return s.color == cluster.color; });
        if (known == _scores.end()) {
            _scores.push_back({cluster.color, {static_cast<int>(k)}, score});
        } else {
            known->clusters.push_back(static_cast<int>(k));
            // A colour is worth its best cluster, not the sum, so many poor groups do not outweigh
            // one good one.
            known->score = std::max(known->score, score);
        }
    }
    // Highest first; equal scores keep the order in which their colours were met.
    std::stable_sort(_scores.begin(), _scores.end(), [](const ColorScore& a, const ColorScore& b) { return a.score > b.score; });
}

BubbleColor ShootColorAdvisor::_choose(ShootColorMode mode, const std::vector<ItemType>& allowed,
                                       const std::vector<BubbleColor>& queue) {
    auto largest = [this](const ColorScore& s) {
        size_t most = 0;
        for (int k : s.clusters) most = std::max(most, _clusters[static_cast<size_t>(k)].cells.size());
        return most;
    };
    switch (mode) {
        case ShootColorMode::Easy:
            for (const ColorScore& s : _scores)
                if (!Contains(queue, s.color)) return s.color;
            return BubbleColor::None;
        case ShootColorMode::Random: {
            // A lone colour is offered only if it has a group of two or more, so that the bubble
            // can pop something.
            if (_scores.size() == 1) return largest(_scores[0]) >= 2 ? _scores[0].color : BubbleColor::None;
            std::vector<BubbleColor> eligible;
            // Leaves out the last entry, the lowest score. With red, blue and green in that order,
            // only red and blue can be drawn, and those already queued are dropped too.
            for (size_t i = 0; i + 1 < _scores.size(); ++i)
                if (!Contains(queue, _scores[i].color)) eligible.push_back(_scores[i].color);
            if (eligible.empty()) return BubbleColor::None;
            return eligible[static_cast<size_t>(RandomUtil::Range2(0, static_cast<int>(eligible.size())))];
        }
        case ShootColorMode::Hard: {
            // A colour with no reachable group at all, now and then.
            BubbleColor dead = BubbleColor::None;
            for (ItemType type : allowed) {
                const BubbleColor c = static_cast<BubbleColor>(GameUtil::ToColorIndex(static_cast<int>(type)));
                const bool scored = std::any_of(_scores.begin(), _scores.end(), [c](const ColorScore& s) { return s.color == c; });
                // A dead colour is one the level allows, with no score entry and not already in
                // the queue; the first in the allowed order is taken.
                if (c != BubbleColor::None && !scored && !Contains(queue, c)) {
                    dead = c;
                    break;
                }
            }
            if (dead != BubbleColor::None) {
                const int x = RandomUtil::Range2(0, 100);
                // At most two dead colours come in a row: the streak goes 0, 1, 2, then this test
                // fails and the reset below starts it over.
                if (_hardStreak <= 1 && x < 20) {
                    ++_hardStreak;
                    return dead;
                }
            }
            _hardStreak = 0;
            // Walks up from the lowest score, so hard mode gives the least useful colour that
            // still has a cluster. A queued colour is passed over unless its largest cluster is a
            // single cell.
            for (auto it = _scores.rbegin(); it != _scores.rend(); ++it) {
                if (!Contains(queue, it->color)) return it->color;
                if (largest(*it) <= 1) return it->color;
            }
            return BubbleColor::None;
        }
    }
    return BubbleColor::None;
}

void ShootColorAdvisor::_showDebugHints(BubbleColor chosen) {
    if (!PlayerDataMgr::Instance().IsDebugShowSmartHint()) return;
    if (chosen != BubbleColor::None) {
        std::vector<const BoosterPreview::Cluster*> all, picked;
        for (const ColorCluster& c : _clusters) {
            all.push_back(&c.cells);
            if (c.color == chosen) picked.push_back(&c.cells);
        }
        BoosterPreview::Instance().ShowHintBubbles(all, picked);
    }
    for (const LandingSpot& spot : _spots)
        if (BubbleCellView* view = spot.cell->GetView()) view->ShowHintNumber(true, spot.bounces - 2);
}
