// What Item gives every kind over its life on the board: the landing bounce, the group
// elimination, the fall, the replacement, flying effects and random cells.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/CellUse.h"
#include "board/Item.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"
#include "core/EventType.h"
#include "core/GameUtil.h"
#include "core/RandomUtil.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenBuilders.h"
#include "match/BoardCamera.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"
#include "match/MatchState.h"
#include "match/ShootManager.h"

namespace {

constexpr float kBounceSeconds = 0.1f;
constexpr int kBounceRings = 3;
constexpr float kFallLockSeconds = 0.2f;
constexpr float kFlySpeed = 8.0f;

// The parameters are taken by value because the coroutine keeps running after PlayLandBounce has
// returned. A reference to one of its locals would dangle after the first co_await.
eng::Routine LandBounceRoutine(CellUse landing, eng::Vec2 direction) {
    co_await eng::NextFrame();
    // The cell is asked for only after the frame's wait, since the board may have changed by then;
    // an ended use gives null and nothing bounces. The pooled group is taken and released with no
    // wait in between, so it cannot be left out of its pool by a cut-off routine.
    BubbleCell* from = landing.Get();
    if (!from) co_return;
    CellGroup* near = CellGroup::Get();
    from->GetCellsInRange(near, kBounceRings, true, true);
    for (BubbleCell* cell : near->Cells)
        if (Item* item = cell->GetItem(); item && !cell->IsBusy) item->Bounce(from, direction);
    CellGroup::Release(near);
}

// Takes over the group and releases it on each path out. The board lock spans the hits, the wait
// for busy cells and the drop of floating groups.
eng::Routine EliminateGroupRoutine(CellGroup* group, ItemToken starter, BubbleGrid* grid, BubbleColor color,
                                   int blastCount) {
    BoardLock lock(grid);
    // From here Cells collects only the cells that are really popped; the ring search and the busy
    // wait below both read it.
    group->Cells.clear();
    Item* self = starter.Get();
    // If the starting item was recycled or has left its cell, no member is hit, but the drop of
    // floating groups still runs so the turn can go on.
    if (!self || !self->GetCell()) {
        CellGroup::Release(group);
        MatchLogic::Instance().DropFloatingGroups(true);
        lock.Release();
        co_return;
    }
    // Tokens first: a hit may recycle a later member, and the pools hand a freed object out
    // again at once.
    std::vector<ItemToken> members;
    members.reserve(group->Items.size());
    for (Item* item : group->Items) members.emplace_back(item);
    for (size_t k = 0; k < members.size(); ++k) {
        Item* item = members[k].Get();
        BubbleCell* cell = item ? item->GetCell() : nullptr;
        // A member recycled or taken off its cell by an earlier hit is skipped, yet it still uses
        // up its place in the list. With blastCount 2 and member 0 gone, only member 1 is blasted
        // and member 2 gets a normal hit.
        if (!cell) continue;
        if (!group->ContainsCell(cell)) group->Cells.push_back(cell);
        if (static_cast<int>(k) < blastCount)
            cell->Blast();
        else
            cell->HitAfter(0, color == BubbleColor::None ? cell->GetMatchColor() : color);
    }
    // The ring of neighbours around the popped cells, each told once.
    CellGroup* ring = CellGroup::Get();
    for (BubbleCell* cell : group->Cells)
        for (HexDir dir : kHexDirs) {
            BubbleCell* n = cell->GetNeighbour(dir);
            // Skips popped cells and ones already in the ring, so a neighbour shared by several
            // popped cells takes its match colour from the first that reaches it. The ring is
            // completed before anyone is told, so reactions to the near match cannot change which
            // cells belong to it.
            if (!n || group->ContainsCell(n) || ring->ContainsCell(n)) continue;
            n->SetMatchColor(cell->GetMatchColor());
            ring->Cells.push_back(n);
        }
    for (BubbleCell* n : ring->Cells) n->OnNearMatch(color == BubbleColor::None ? n->GetMatchColor() : color);
    CellGroup::Release(ring);

    auto anyBusy = [group] {
        // A cell whose item is gone does not count as busy, so a flag left on an emptied cell
        // cannot hold up the wait.
        return std::any_of(group->Cells.begin(), group->Cells.end(),
                           [](BubbleCell* c) { return c->GetItem() && c->IsBusy; });
    };
    while (true) {
        // This check must come before anyBusy on each pass: after a wait the board may have been
        // cleared, and anyBusy reads the group's cells.
        if (!lock.Grid()) {
            // The match was cleared meanwhile: its cells are gone.
            CellGroup::Release(group);
            co_return;
        }
        if (!anyBusy()) break;
        co_await eng::NextFrame();
    }
    CellGroup::Release(group);
    // The lock is let go only after this call returns, so the board does not open up between the
    // last pop and the start of the drop.
    MatchLogic::Instance().DropFloatingGroups(true);
    lock.Release();
}

eng::Routine FlyEffectRoutine(ParticleObject* effect, CellUse target, bool faceMotion, std::function<void()> callback) {
    BubbleCell* cell = target.Get();
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    // Without an effect root, a target cell and a board nothing starts: no lock is taken, the cell
    // is not marked busy and the callback is not called.
    if (!effect || !effect->Root() || !cell || !grid) co_return;
    BoardLock lock(grid);
    cell->IsBusy = true;
    // Remembered before the flight so that the end can tell whether the effect pool is still the
    // one this effect came from.
    const uint64_t effects = ParticleMgr::Instance().Epoch();
    eng::Node* root = effect->Root();
    BezierMoveData move(root);
    eng::Vec3 from = root->position();
    move.startPos = {from.x, from.y};
    move.endPos = cell->GetPosition();
    // The sign follows the horizontal direction: a flight from x = 2 to x = 5 gets 1, one from 5
    // to 2 gets -1, and a vertical one gets 1.
    move.curveOffset = move.endPos.x >= move.startPos.x ? 1.0f : -1.0f;
    move.speed = kFlySpeed;
    move.ease = eng::Ease::InSine;
    move.rotateAlong = faceMotion;
    co_await GameUtil::BezierMoveRoutine(move);
    if (!lock.Grid()) {
        // A cleared board: touch none of its cells. The effect goes back while its pool lives
        // (a retry keeps the pools), or it would stay on screen over the next board.
        if (ParticleMgr::Instance().Epoch() == effects) ParticleMgr::Instance().Recycle(effect);
        co_return;
    }
    // Busy is cleared before the callback so the callback finds the cell usable. The effect is
    // recycled only after the callback, which may therefore still read it.
    if (BubbleCell* c = target.Get()) c->IsBusy = false;
    if (callback) callback();
    ParticleMgr::Instance().Recycle(effect);
    lock.Release();
    MatchLogic::Instance().DropFloatingGroups(true);
}

}  // namespace

void Item::PlayLandBounce(eng::Vec2 shotDirection, BubbleCell* landing) {
    if (!landing) return;
    RoutineTask::Get()->Run(LandBounceRoutine(CellUse(landing), shotDirection));
}

// Two tweens in sequence: out to the offset, then back to rest. The landing cell's own item moves
// 0.05 along the shot; the others move away from the landing cell, less the farther they are.
void Item::Bounce(BubbleCell* from, eng::Vec2 shotDirection) {
    if (!from || !_cell) return;
    eng::Node* show = _show.get();
    // Completing the old bounce puts the part back at its rest position before that position is
    // read below. Otherwise a second bounce would take a half-moved place as rest and the part
    // would drift.
    if (_bounceSeq.valid()) _bounceSeq.Kill(true);
    _bounceSeq = {};
    if (!show) return;
    const eng::Vec2 a = from->GetPosition(), b = _cell->GetPosition();
    const float d = eng::Vec2::Distance(a, b);
    eng::Vec2 dir = shotDirection;
    float length = 0.05f;
    if (_cell != from) {
        // With the landing cell at (0, 0) and this one at (3, 4), d is 5 and the direction (0.6,
        // 0.8). Lowering y to 0.7 and normalising gives about (0.65, 0.76), and the length is 0.1
        // / 5 = 0.02. At zero distance the length is 0, so nothing moves.
        dir = d > 0 ? eng::Vec2{(b.x - a.x) / d, (b.y - a.y) / d} : eng::Vec2{0, 0};
        // Sideways neighbours move a little less up or down than straight away.
        dir.y = dir.y > 0 ? dir.y - 0.1f : dir.y + 0.1f;
        const float n = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        if (n > 0) dir = {dir.x / n, dir.y / n};
        length = d > 0 ? 0.1f / d : 0;
    }
    const eng::Vec3 rest = show->localPosition();
    _bounceSeq = eng::tw::NewSequence();
    _bounceSeq.Append(eng::tw::LocalMove(show, {dir.x * length, dir.y * length, rest.z}, kBounceSeconds)
                          .SetEase(eng::Ease::OutCubic))
        .Append(eng::tw::LocalMove(show, rest, kBounceSeconds).SetEase(eng::Ease::InCubic));
}

// The camera is dealt with first, while the members still sit in their cells; the routine's hits
// may take them off the board.
void Item::EliminateGroup(CellGroup* group, BubbleColor color, int blastCount) {
    if (!group) return;
    BoardCamera& camera = BoardCamera::Instance();
    if (camera.CameraFollowEnabled) {
        int minRow = 0, maxRow = 0;
        float maxY = 0;
        bool found = false;
        for (Item* item : group->Items) {
            BubbleCell* cell = item ? item->GetCell() : nullptr;
            if (!cell) continue;
            const float y = cell->GetPosition().y;
            // The first cell found seeds the range; starting from 0 would stretch it to row 0 for
            // any group lower down.
            if (!found) {
                minRow = maxRow = cell->Row;
                maxY = y;
                found = true;
            } else {
                minRow = std::min(minRow, cell->Row);
                maxRow = std::max(maxRow, cell->Row);
                maxY = std::max(maxY, y);
            }
        }
        // Rows count inclusively: a group from row 4 to row 7 spans 4 rows and moves the camera
        // when CameraFollowMinLine is 4 or less.
        if (found && maxRow - minRow + 1 >= camera.CameraFollowMinLine) camera.TrackHighestBubble(maxY);
    }
    RoutineTask::Get()->Run(EliminateGroupRoutine(group, ItemToken(this), MatchLogic::Instance().Grid(), color, blastCount));
}

// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the bend. The weights sum
// to 1: at t = 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
eng::Vec2 Item::CatmullRom(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    const float a = (2 * t2 - t3 - t) / 2, b = 1 - 2.5f * t2 + 1.5f * t3, c = 0.5f * t + 2 * t2 - 1.5f * t3,
                d = (t3 - t2) / 2;
    return {p0.x * a + p1.x * b + p2.x * c + p3.x * d, p0.y * a + p1.y * b + p2.y * c + p3.y * d};
}

void Item::Drop(int16_t& counter, int rowOffset, int groupSize) {
    (void)rowOffset;
    if (_isDroping) return;
    SetDropLayer();
    // The item takes the next number and its sub items the ones after it, so they sort above it.
    // From a counter of 10, an item with two sub items gets 11, 12 and 13.
    SetSortingOrder(++counter);
    for (int slot = 0; slot < kSubItemSlots; ++slot)
        if (Item* sub = _subItems[slot]) {
            sub->SetDropLayer();
            sub->SetSortingOrder(++counter);
        }
    // The highest layer is asked first, and the first one to answer true ends the call with the
    // item still in its cells.
    for (int slot = kSubItemSlots - 1; slot >= 0; --slot)
        if (Item* sub = _subItems[slot]; sub && sub->OnBeforeDrop()) return;
    if (OnBeforeDrop()) return;

    KillTweens();
    // The cells are freed at the start of the fall, so from here the item is reached through its
    // token and not through the board.
    SetCell(nullptr);
    _isDroping = true;
    _dropScore = GetDropScore();
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    // Raises the board's falling count; the completion callback below pairs it with EndFall.
    if (grid) grid->BeginFall();
    eng::Node* view = _view.get();
    eng::Node* fallRoot = MatchLogic::Instance().FallRoot();
    // Reparenting has to precede the read of localPosition, because the path is built in the fall
    // root's space.
    if (view && fallRoot) view->SetParent(fallRoot, true);

    // The path, in the fall root's space: a short drift aside, then bending down until it
    // passes endY.
    const eng::Vec3 s3 = view ? view->localPosition() : eng::Vec3{0, 0, 0};
    const eng::Vec2 s{s3.x, s3.y};
    // Bigger groups scatter wider: a group of 1 drifts up to 0.04 aside, one of 3 up to 0.12, and
    // from 4 on the limit is 0.15.
    const float h = std::clamp(groupSize * 0.04f, 0.01f, 0.15f);
    const float dx = eng::Random::Range(-h, h);
    const float dy = eng::Random::Range(-1.0f, -0.5f);
    const float endY = eng::Random::Range(-0.15f, 0.15f);
    const float stretch = eng::Random::Range(1.05f, 1.5f);
    _dropPath.clear();
    _dropPath.push_back(s);
    _dropPath.push_back({s.x + dx, s.y + dy});
    const float step = std::sqrt(dx * dx + dy * dy);
    // k runs 9, 8, ... down to 1 and stays there, so the sideways part fades from 0.45 dx to 0.05
    // dx and the path straightens. The y part is at most -0.4, so n is never zero, and step is at
    // least 0.5, so each point is lower and the loop ends.
    for (int k = 10; _dropPath.back().y > endY;) {
        k = std::max(1, k - 1);
        eng::Vec2 dir{dx / 20 * k, eng::Random::Range(-0.7f, -0.4f)};
        const float n = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        dir = {dir.x / n, dir.y / n};
        const eng::Vec2 last = _dropPath.back();
        _dropPath.push_back({last.x + dir.x * step, last.y + dir.y * step});
    }
    const float endX = s.x + dx * stretch;
    // The time comes from the straight distance to (endX, endY), not from the path's length: 4.5
    // units at a speed of 9 take 0.5 s. endX serves only this estimate; the path itself may end
    // elsewhere.
    const float duration = std::sqrt((endX - s.x) * (endX - s.x) + (endY - s.y) * (endY - s.y)) /
                           eng::Random::Range(8.8f, 9.2f);

    // The callbacks outlive this call: they hold the item's use, the board's token and the
    // lock (shared, so that whichever runs first releases it).
    ItemToken use(this);
    BoardToken board(grid);
    auto lock = std::make_shared<BoardLock>(grid);
    eng::Node* target = view;
    auto place = [use, target](float t) {
        Item* item = use.Get();
        if (!item || !target || item->_dropPath.empty()) return;
        const auto& p = item->_dropPath;
        const int n = static_cast<int>(p.size());
        eng::Vec2 at = p[0];
        if (n > 1) {
            const float seg = 1.0f / (n - 1);
            // With 5 points seg is 0.25, so t = 0.6 gives i = 2 and u = 0.4, between the third and
            // fourth points. The end is set explicitly because t = 1 would otherwise depend on
            // rounding, and pt repeats the end points where the curve needs a neighbour outside
            // the path.
            int i = static_cast<int>(t / seg);
            float u = (t - seg * i) / seg;
            if (t >= 1.0f) i = n - 1, u = 1;
            auto pt = [&](int j) { return p[std::clamp(j, 0, n - 1)]; };
            at = Item::CatmullRom(pt(i - 1), pt(i), pt(i + 1), pt(i + 2), u);
        }
        target->setLocalPosition({at.x, at.y, 0});
    };
    _dropSeq = eng::tw::NewSequence();
    // The tweened value is the progress along the path; InCubic makes it start slowly and speed up
    // like a fall.
    _dropSeq.Append(eng::tw::Float(eng::TweenTarget(view), 0.00001f, 1.0f, duration, place).SetEase(eng::Ease::InCubic));
    if (view)
        _dropSeq.Join(eng::tw::LocalRotateZ(view, static_cast<float>(eng::Random::Range(-100, 100)), duration));
    // The match waits only for the start of a fall; the falling count covers the rest.
    _dropSeq.InsertCallback(kFallLockSeconds, [lock] { lock->Release(); });
    _dropSeq.OnKill([lock] { lock->Release(); });
    _dropSeq.OnComplete([use, board, lock] {
        lock->Release();
        Item* item = use.Get();
        if (!item || !item->_isDroping) return;
        // Cleared before OnFallEnd, which recycles the item: after that call the object may
        // already be in another use and must not be touched.
        item->_isDroping = false;
        if (BubbleGrid* g = board.Get()) {
            g->EndFall();
            item->OnFallEnd();
        } else {
            // The match it fell in is over: it leaves without a score.
            ItemPool::Recycle(item);
        }
    });
}

// Eliminate is asked to recycle, so this item must not be used after the call.
void Item::OnFallEnd() {
    if (ShootManager::Instance().ShotKind() == MatchPropKind::None)
        ZEventSystem::Dispatch(EventType::OnAddMatchPropPro, MatchPropKind::Bomb, 1);
    Eliminate(true, true);
}

// On success this item has gone back to the pool, so callers must go on with the returned item
// only. The checks before the recycling leave the old item in place when they fail; a failure of
// PutItem comes after it and leaves neither item.
Item* Item::Replace(ItemType type, bool force) {
    if (!force && !CanBeReplaced()) return nullptr;
    BubbleCell* cell = _cell;
    if (!cell) {
        ZLog::Error("Item.Replace failed, current cell is null");
        return nullptr;
    }
    // Made without a cell because the old item still fills it and the room check would refuse the
    // new one.
    Item* fresh = ItemMgr::CreateItemInCell(type, nullptr);
    if (!fresh) {
        ZLog::ErrorFormat("Item.Replace failed, can't create itemtype {0}", ToString(type));
        return nullptr;
    }
    // The layer is read from the created item, since type may be a placeholder that resolved to
    // another kind.
    if (fresh->GetLayer() != 0) {
        ZLog::ErrorFormat("Item.Replace failed, can't replace to type {0}, because it's sub item", ToString(type));
        ItemPool::Recycle(fresh);
        return nullptr;
    }
    // Sub items move before the old item is recycled, because a pool reset recycles those still
    // attached. The old type and collect kind are read beforehand for the same reason.
    for (int slot = 0; slot < kSubItemSlots; ++slot)
        if (Item* sub = _subItems[slot]) fresh->AddSubItem(sub);
    const ItemType oldType = GetItemType();
    const CollectType oldKind = GetCollectType();
    ItemPool::Recycle(this);
    // A new kind that does not fit there is recycled by the factory: the replacement failed.
    if (!ItemMgr::PutItem(fresh, cell)) return nullptr;
    fresh->UpdateSortingLayer(false);
    fresh->UpdatePosition();
    const bool wasColour = IsColorBubbleType(oldType), isColour = IsColorBubbleType(fresh->GetItemType());
    // A colour bubble turned into something else counts 1 for the old kind, the reverse counts -1,
    // and a change within either class counts nothing.
    const int n = wasColour && !isColour ? 1 : !wasColour && isColour ? -1 : 0;
    if (n != 0 && oldKind != CollectType::None) MatchLogic::Instance().OnCollect(cell, oldKind, n, 0);
    return fresh;
}

eng::Routine Item::FlyEffectToCell(ParticleObject* effect, BubbleCell* target, bool faceMotion,
                                   std::function<void()> callback) {
    // The routine is handed back for the caller to run, unlike the bounce and the elimination,
    // which start themselves. The target is wrapped here, at the time of the call.
    return FlyEffectRoutine(effect, CellUse(target), faceMotion, std::move(callback));
}

BubbleCell* Item::GetRandomCell(const std::function<bool(BubbleCell*)>& predicate) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) return nullptr;
    CellGroup* found = CellGroup::Get();
    for (int r = grid->_firstSearchRow(); r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->RowLength(r); ++c) {
            BubbleCell* cell = grid->GetCell(c, r);
            if (cell && (!predicate || predicate(cell))) found->Cells.push_back(cell);
        }
    BubbleCell* pick = nullptr;
    // One draw over the collected candidates, whose upper bound must be exclusive: 4 cells give
    // Range(0, 4) for indices 0 to 3. With no candidate nothing is drawn and the random stream
    // stays where it was.
    if (!found->Cells.empty()) pick = found->Cells[RandomUtil::Range(0, static_cast<int>(found->Cells.size()))];
    CellGroup::Release(found);
    return pick;
}
