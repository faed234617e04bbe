/*
 * Carries a bubble whose group has come loose to another cell instead of letting it fall.
 * OnBeforeDrop takes the host out of its cell and starts _carryRoutine, which waits a frame and
 * then searches frame by frame for a place. It hands over to _moveRoutine for the flight to a
 * cell, or to _flyAwayRoutine to leave the board. The routines pass items, cells and the board
 * along as tokens and uses and fetch them again after a wait, since the match may be cleared
 * meanwhile.
 */
#include "items/MonkeyItem.h"

#include <cmath>
#include <span>

#include "board/BoardTemplates.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemPool.h"
#include "core/GameUtil.h"
#include "core/RandomUtil.h"
#include "core/RoutineTask.h"
#include "core/ScreenAdapter.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "match/BoardCamera.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(MonkeyItemBinding, "KTV_ITEM_MONKEY",
              {
                  {"fly", eng::ui::Kind<eng::Node>()},
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/swing", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {
// A bubble that can no longer be placed anywhere: nothing holds it, so it goes back to its pool.
void RecycleLoose(ItemToken& host) {
    if (Item* h = host.Get()) ItemPool::Recycle(h);
}
}  // namespace

void MonkeyItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_MONKEY);
    _view.Reset(view);
    eng::Node* fly = view ? view->Find("fly") : nullptr;
    _flyEffect.Reset(fly ? InstantiateBoardTemplate(PrefabName::KTV_EFFECT_BAT_FLY, fly) : nullptr);
    eng::Node* show = view ? view->Find("show") : nullptr;
    _show.Reset(show);
    _swing.Reset(show ? show->Find("swing") : nullptr);
}

void MonkeyItem::Show() {
    Item::Show();
    SetFlying(false);
}

void MonkeyItem::SetFlying(bool flying) {
    if (eng::Node* n = _flyEffect.get()) n->SetActive(flying);
    if (eng::Node* n = _swing.get()) n->SetActive(!flying);
}

// Read from the swing's active flag, which SetFlying sets to the opposite of flying; without a
// swing node the answer is false.
bool MonkeyItem::IsFlying() const {
    eng::Node* n = _swing.get();
    return n && !n->activeSelf();
}

bool MonkeyItem::OnBeforeDrop() {
    Item* host = GetParent();
    BubbleCell* from = host ? host->GetCell() : nullptr;
    if (!from) return false;
    // From here the host can no longer tell where it hung, so the old cell is read first and
    // handed to the routine, which needs its grid and position.
    host->SetCell(nullptr);
    RoutineTask::Get()->Run(_carryRoutine(ItemToken(this), ItemToken(host), CellUse(from)));
    return true;
}

bool MonkeyItem::IsGhostExcluded(BubbleCell* cell) {
    MatchLogic& match = MatchLogic::Instance();
    if (!cell || match.Mode() != LevelMode::Ghost) return false;
    // GhostRow itself is still allowed: with GhostRow 9, row 9 passes and row 10 is excluded.
    return cell->Row > BoardCamera::Instance().GhostRow || cell == match.AlienCell();
}

// Looser than FindHangCell: busy cells count as room, and no bubble to hang from is asked for. It
// can therefore be true while FindHangCell finds nothing, and the carry routine then goes on
// waiting.
bool MonkeyItem::HasGhostRoom() {
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* grid = match.Grid();
    if (!grid) return false;
    BubbleCell* alien = match.AlienCell();
    // Cut to rows that exist: with GhostRow 12 and 10 rows, the last row looked at is 9.
    const int last = std::min(BoardCamera::Instance().GhostRow, grid->RowCount() - 1);
    for (int r = std::max(0, match.FirstVisibleRow()); r <= last; ++r)
        for (int c = 0; c < grid->RowLength(r); ++c)
            if (BubbleCell* cell = grid->GetCell(c, r); cell && cell != alien && !cell->GetItem()) return true;
    return false;
}

BubbleCell* MonkeyItem::FindHangCell() const {
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* grid = match.Grid();
    if (!GetParent() || !grid) return nullptr;
    const bool rotate = match.Mode() == LevelMode::Rotate;
    const bool ghost = match.Mode() == LevelMode::Ghost;
    // Candidates are marked as visited, so each is listed once.
    grid->_clearVisited();
    // Serves as a plain list of candidates. Nothing between here and the Release at the end may
    // return early, or the group would not be given back.
    CellGroup* found = CellGroup::Get();
    auto consider = [&](BubbleCell* cell) {
        if (!cell || cell->GetItem() || cell->IsBusy || grid->_isVisited(cell) || (ghost && IsGhostExcluded(cell)))
            return;
        // Listing a cell once also keeps the draw even: a free cell touching three bubbles is no
        // likelier to be picked than one touching a single bubble.
        grid->_markVisited(cell);
        found->Cells.push_back(cell);
    };
    // Right, right down, left down and left: entries 2 to 5 of a cell's links (kHexDirs order).
    static constexpr int kBelow[] = {2, 3, 4, 5};
    using Flat = BubbleGrid::FlatCell;
    const std::span<const Flat> flat = grid->_flatCells();
    const int end = static_cast<int>(flat.size());
    const int firstRow = std::max(0, match.FirstVisibleRow());
    // When the first shown row lies past the last row, begin equals end and the scan lists
    // nothing.
    const int begin = firstRow < grid->RowCount() ? grid->_flatRowStart(firstRow) : end;
    // Flat indexes below this belong to row 0; on a board of one row that is the whole array.
    const int rowOneStart = grid->RowCount() > 1 ? grid->_flatRowStart(1) : end;
    // The flat copy tells which cells can add candidates without touching the others (a busy
    // cell adds none, so it is read only then).
    for (int k = begin; k < end; ++k) {
        const Flat& entry = flat[static_cast<size_t>(k)];
        if (entry.Flags & Flat::kOccupied) {
            // Inside a full board no neighbour is free.
            bool any = false;
            for (int d : kBelow) {
                // A negative link means there is no neighbour on that side, so it must be tested
                // before it is used as an index.
                const int n = entry.Next[d];
                any = any || (n >= 0 && !(flat[static_cast<size_t>(n)].Flags & Flat::kOccupied));
            }
            if (!any || !(entry.Flags & Flat::kConnectable) || grid->_flatCell(k)->IsBusy) continue;
            for (int d : kBelow)
                if (const int n = entry.Next[d]; n >= 0) consider(grid->_flatCell(n));
        } else if (!rotate && k < rowOneStart) {
            if (BubbleCell* cell = grid->_flatCell(k); !cell->IsBusy) consider(cell);
        }
    }
    BubbleCell* pick = nullptr;
    // Range has to leave out its upper bound here: with three candidates the valid indexes are 0
    // to 2.
    if (!found->Cells.empty()) pick = found->Cells[RandomUtil::Range(0, static_cast<int>(found->Cells.size()))];
    CellGroup::Release(found);
    return pick;
}

// Chooses between a new cell and flying away. The bubble has no cell while this runs, so the exits
// taken when the board is gone must recycle it themselves.
eng::Routine MonkeyItem::_carryRoutine(ItemToken monkey, ItemToken host, CellUse from) {
    BubbleCell* start = from.Get();
    BoardToken board(start ? start->Grid : nullptr);
    if (!board.Get()) {
        RecycleLoose(host);
        co_return;
    }
    // A busy cell belongs to an effect under way: the bubble does not come back there.
    if (start->IsBusy) {
        // This exit comes before the usual switch to the flying look further down, so it makes the
        // switch itself.
        if (auto* self = static_cast<MonkeyItem*>(monkey.Get())) self->SetFlying(true);
        RoutineTask::Get()->Run(_flyAwayRoutine(monkey, host, board));
        co_return;
    }
    // Saved before the first wait because the start cell is not read again after it.
    const eng::Vec2 origin = start->GetPosition();
    // The lock covers only the one frame of waiting. The search below runs without it, so a bubble
    // waiting for a free cell does not hold the board.
    BoardLock lock(board.Get());
    co_await eng::NextFrame();  // the drop pass that asked the monkey finishes meanwhile
    lock.Release();
    if (!board.Get()) {
        RecycleLoose(host);
        co_return;
    }
    auto* self = static_cast<MonkeyItem*>(monkey.Get());
    if (!self || !host.Get()) co_return;
    self->SetFlying(true);
    if (MatchLogic::Instance().State() == MatchState::End) {
        RoutineTask::Get()->Run(_flyAwayRoutine(monkey, host, board));
        co_return;
    }
    // Each pass fetches the monkey, board and host anew. Finding no cell only means trying again
    // next frame; a ghost board without an empty cell is the one case that gives up and flies
    // away.
    for (;;) {
        self = static_cast<MonkeyItem*>(monkey.Get());
        if (!board.Get()) {
            // The match was cleared or restarted while the bubble waited in the air.
            RecycleLoose(host);
            co_return;
        }
        if (!self || !host.Get()) co_return;
        if (BubbleCell* target = self->FindHangCell()) {
            RoutineTask::Get()->Run(_moveRoutine(monkey, host, board, origin, CellUse(target)));
            co_return;
        }
        if (MatchLogic::Instance().Mode() == LevelMode::Ghost && !HasGhostRoom()) {
            RoutineTask::Get()->Run(_flyAwayRoutine(monkey, host, board));
            co_return;
        }
        co_await eng::NextFrame();
    }
}

eng::Routine MonkeyItem::_moveRoutine(ItemToken monkey, ItemToken host, BoardToken board, eng::Vec2 from,
                                      CellUse target) {
    Item* bubble = host.Get();
    BubbleCell* cell = target.Get();
    if (!bubble || !cell || !board.Get()) {
        if (!board.Get()) RecycleLoose(host);
        co_return;
    }
    BoardLock lock(board.Get());
    bubble->SetCell(nullptr);
    // Keeps the cell reserved during the flight: FindHangCell skips busy cells, so another monkey
    // searching meanwhile is not sent to the same place.
    cell->IsBusy = true;
    BezierMoveData move(bubble->GetView());
    move.startPos = from;
    move.endPos = cell->GetPosition();
    move.curveOffset = 1;
    move.speed = kMoveUnitsPerSecond;
    move.ease = eng::Ease::Linear;
    eng::Routine flight = GameUtil::BezierMoveRoutine(move);
    co_await flight;

    cell = target.Get();
    // The mark comes off before any of the exits below, so a landing that fails does not leave the
    // cell blocked.
    if (cell) cell->IsBusy = false;
    if (!lock.Grid()) {
        RecycleLoose(host);
        co_return;
    }
    bubble = host.Get();
    if (!bubble) {
        lock.Release();
        co_return;
    }
    if (!cell || cell->GetItem()) {
        // The cell was taken meanwhile: the bubble leaves the board instead.
        lock.Release();
        RoutineTask::Get()->Run(_flyAwayRoutine(monkey, host, board));
        co_return;
    }
    bubble->SetCell(cell);
    if (auto* self = static_cast<MonkeyItem*>(monkey.Get())) self->SetFlying(false);
    bubble->UpdateSortingLayer(true);
    bubble->UpdateSortingOrder(true);
    bubble->UpdatePosition();
    lock.Release();
    // Loose groups are looked for only now, with the bubble in its cell and the lock released, so
    // the pass sees the board as it stands after the landing.
    MatchLogic::Instance().DropFloatingGroups(true);
}

eng::Routine MonkeyItem::_flyAwayRoutine(ItemToken monkey, ItemToken host, BoardToken board) {
    (void)monkey;
    Item* bubble = host.Get();
    if (!board.Get() || !bubble) {
        RecycleLoose(host);
        co_return;
    }
    bubble->SetCell(nullptr);
    BoardLock lock(board.Get());
    eng::Node* view = bubble->GetView();
    if (view) {
        const eng::Vec3 at = view->localPosition();
        // The bubble leaves by the side it is already on; an x of exactly 0 goes left.
        const float side = at.x > 0 ? 1.0f : -1.0f;
        const float aspect = ScreenAdapter::Aspect();
        // With a camera size of 10 and an aspect of 2 the edge is 5 + 1.57 = 6.57. A bubble at x =
        // -1.57 then flies 5 units to -6.57, which takes 0.5 seconds at 10 units per second. An
        // aspect of 0 leaves just the margin and avoids the division.
        const float edge = (aspect > 0 ? BoardCamera::Instance().CameraSize / aspect : 0) + kOffScreenMargin;
        const float x = edge * side;
        eng::Tween away = eng::tw::LocalMove(view, {x, at.y, at.z}, std::fabs(x - at.x) / kFlyAwayUnitsPerSecond)
                              .SetEase(eng::Ease::Linear);
        co_await away;
    }
    if (!lock.Grid()) {
        RecycleLoose(host);  // the match was cleared meanwhile: nothing to count
        co_return;
    }
    // The host is looked up again because it may have gone during the flight. Eliminate runs while
    // the lock is still held.
    if (Item* gone = host.Get()) gone->Eliminate(false, true);
    lock.Release();
}
