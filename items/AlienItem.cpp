/*
 * Walks the goal item through the board cell by cell and, at the win, flies it to the exit marker.
 * StartWalk and FlyToGoal only launch routines; each routine holds a BoardLock and asks its
 * ItemToken for the item again after a wait, ending early if the item or the grid is gone. In a
 * walk, PathCell jumps to the end of the path at once, while the view catches up step by step,
 * reporting climbed rows and moving the camera on the way.
 */
#include "items/AlienItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/BoardLock.h"
#include "board/BoardTemplates.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "match/BoardCamera.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(AlienItemBinding, "KTV_ITEM_ALIEN",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sps", eng::ui::Kind<eng::Node>()},
                  {"show/sps/alien", eng::ui::Kind<eng::SpriteRenderer>()},
              });

// Brings a reused item back to rest: without this the next level could start with an old cell, the
// moving body or a leftover tilt.
void AlienItem::OnClear() {
    Item::OnClear();
    PathCell = nullptr;
    SetWalking(false);
    _tilt = 0;
    if (eng::Node* show = _show.get()) show->setLocalRotationZ(0);
}

void AlienItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_ALIEN);
    _view.Reset(view);
    eng::Node* show = view ? view->Find("show") : nullptr;
    _show.Reset(show);
    eng::Node* sps = show ? show->Find("sps") : nullptr;
    eng::Node* body = sps ? sps->Find("alien") : nullptr;
    _bodySprite.Reset(body ? body->GetComponent<eng::SpriteRenderer>() : nullptr);
    // The two glows live with the view; no pool lends them.
    _idleEffect.Reset(sps ? InstantiateBoardTemplate(PrefabName::KTV_EFFECT_ALIEN_IDLE, sps) : nullptr);
    _lightEffect.Reset(sps ? InstantiateBoardTemplate(PrefabName::KTV_EFFECT_ALIEN_LIGHT, sps) : nullptr);
    SetWalking(false);
}

// Moves the view at once. The walk sets PathCell directly instead, so that its tweens can bring
// the view over.
void AlienItem::SetPathCell(BubbleCell* cell) {
    if (!cell) return;
    PathCell = cell;
    const eng::Vec2 p = cell->GetPosition();
    if (eng::Node* view = _view.get()) view->setLocalPosition({p.x, p.y, 0});
}

void AlienItem::SetWalking(bool walking) {
    _walking = walking;
    if (eng::Node* n = _lightEffect.get()) n->SetActive(walking);
    if (eng::Node* n = _idleEffect.get()) n->SetActive(!walking);
    if (eng::SpriteRenderer* body = _bodySprite.get())
        body->sprite = ResRef::GetSprite(walking ? SpriteName::KTV_ITEM_ALIEN_MOVE : SpriteName::KTV_ITEM_ALIEN);
}

void AlienItem::StartWalk() { RoutineTask::Get()->Run(_walkRoutine(ItemToken(this))); }

void AlienItem::FlyToGoal() { RoutineTask::Get()->Run(_flyRoutine(ItemToken(this))); }

namespace {
bool LeansLeft(HexDir dir) { return dir == HexDir::LeftUp || dir == HexDir::LeftDown || dir == HexDir::Left; }
}  // namespace

eng::Routine AlienItem::_walkRoutine(ItemToken token) {
    auto* self = static_cast<AlienItem*>(token.Get());
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* grid = match.Grid();
    if (!self || !grid) co_return;
    BoardLock lock(grid);

    // The walk's own record: the path is copied out of its pooled group at once.
    std::vector<BubbleCell*> path;
    {
        CellGroup* group = grid->GetAlienPath(self->PathCell);
        path = group->Cells;
        CellGroup::Release(group);
    }
    BubbleCell* current = self->PathCell;
    // With an empty path PathCell stays and the step loop is skipped; the item still returns to
    // rest, frees the board and asks for the floating drop.
    if (!path.empty()) self->PathCell = path.back();
    self->SetWalking(true);
    self->_tilt = 0;

    // Row numbers grow downwards, so the lowest cell has the highest Row; of several in that row
    // the first counts.
    int lowestIndex = -1, lowestRow = -1;
    for (int i = 0; i < static_cast<int>(path.size()); ++i)
        if (path[static_cast<size_t>(i)]->Row > lowestRow) lowestIndex = i, lowestRow = path[static_cast<size_t>(i)]->Row;
    BoardCamera& camera = BoardCamera::Instance();
    // A path that dips below the bottom line takes the line down with it, in the time the walk
    // needs to get there: index 3 gives 3 * 0.1 = 0.3 s.
    if (camera.GhostRow < lowestRow) camera.MoveGhostLine(lowestRow, static_cast<float>(lowestIndex) * kStepSeconds);

    // Once past its lowest cell, the view climbs behind it.
    auto follow = [&](AlienItem* alien, int index) {
        if (index > lowestIndex && current && current->Row < lowestRow && alien->PathCell)
            if (eng::Node* view = alien->GetView()) camera.FollowGhost(alien->PathCell->Row, view->localPosition().y);
    };

    for (int i = 0; i < static_cast<int>(path.size()); ++i) {
        BubbleCell* step = path[static_cast<size_t>(i)];
        if (step == current) continue;
        // A path cut short may skip a cell: no direction, it leans right and goes straight there.
        const bool leanLeft = current && LeansLeft(current->GetDirTo(step));
        eng::Node* view = self->GetView();
        const eng::Vec2 to = step->GetPosition();
        eng::Tween move;
        if (view) move = eng::tw::LocalMove(view, {to.x, to.y, 0}, kStepSeconds).SetEase(eng::Ease::Linear);
        while (move.IsActive() && !move.IsComplete()) {
            co_await eng::NextFrame();
            self = static_cast<AlienItem*>(token.Get());
            if (!self || !lock.Grid()) co_return;
            // At 400 degrees per second the full 20 degree lean takes 0.05 s from upright, and 0.1
            // s, one whole step, from one side to the other.
            const float turn = eng::Time::deltaTime() * kTiltPerSecond;
            self->_tilt = std::clamp(self->_tilt + (leanLeft ? turn : -turn), -kMaxTilt, kMaxTilt);
            if (eng::Node* show = self->GetShowPart()) show->setLocalRotationZ(self->_tilt);
            follow(self, i);
        }
        self = static_cast<AlienItem*>(token.Get());
        if (!self || !lock.Grid()) co_return;

        // The step's end: each row it climbs above the count is one more of the goal.
        current = step;
        const int r = step->Row;
        // With 12 rows left and a step on row 9, d is 3 and three are reported; on row 12 or lower
        // d is below 1 and nothing is.
        const int d = match.TargetLeft() - r;
        if (d >= 1) self->ReportCollect(nullptr, d, 0);
        // Pulls the bottom line up to 7 rows below the item, never down: on row 5 a line at 15
        // moves to 12, and with 10 visible rows the first visible one becomes 5 + 7 + 1 - 10 = 3.
        if (r + kLineRowsBelow < camera.GhostRow) {
            camera.GhostRow = r + kLineRowsBelow;
            camera.FirstVisibleRow = std::max(0, r + kLineRowsBelow + 1 - camera.GhostVisibleRows());
        }
        follow(self, i);
    }

    if (eng::Node* show = self->GetShowPart()) show->setLocalRotationZ(0);
    self->SetWalking(false);
    lock.Release();
    match.DropFloatingGroups(true);
}

eng::Routine AlienItem::_flyRoutine(ItemToken token) {
    auto* self = static_cast<AlienItem*>(token.Get());
    MatchLogic& match = MatchLogic::Instance();
    if (!self) co_return;
    eng::Node* marker = match.GhostEnd();
    eng::Node* flyPos = marker ? marker->Find("root/fly_pos") : nullptr;
    if (!flyPos) {
        ZLog::Error("AlienItem.FlyToGoal failed, the exit marker has no root/fly_pos");
        co_return;
    }
    const eng::Vec3 target = flyPos->position();
    BubbleGrid* grid = match.Grid();
    eng::Node* view = self->GetView();
    if (!grid || !view) co_return;
    BoardLock lock(grid);
    self->SetWalking(true);
    const eng::Vec3 start = view->position();
    // The time comes from the straight distance, so 10 units take 2 s; a curve longer than that is
    // flown correspondingly faster than kFlySpeed.
    const float duration = (target - start).Length() / kFlySpeed;

    // A curve that leaves upwards and comes in from below, walked at an even speed.
    const eng::Vec2 p0{start.x, start.y}, p1{start.x, start.y + 3}, p2{target.x, target.y - 3}, p3{target.x, target.y};
    std::vector<eng::Vec3> points;
    std::vector<float> lengths;
    points.reserve(kFlySamples);
    lengths.reserve(kFlySamples);
    float total = 0;
    eng::Vec3 last = start;
    for (int k = 1; k <= kFlySamples; ++k) {
        const float t = static_cast<float>(k) / kFlySamples, u = 1 - t;
        // The cubic Bezier formula. At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8: from (0, 0)
        // to (2, 10) that gives the point (1, 5).
        const eng::Vec2 q = p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
        const eng::Vec3 point{q.x, q.y, 0};
        lengths.push_back((point - last).Length());
        total += lengths.back();
        points.push_back(point);
        last = point;
    }
    const float speed = duration > 0 ? total / duration : total;
    size_t index = 0;
    const double began = eng::Time::time();
    while (eng::Time::time() - began < duration) {
        co_await eng::NextFrame();
        self = static_cast<AlienItem*>(token.Get());
        view = self ? self->GetView() : nullptr;
        if (!view || !lock.Grid()) co_return;
        const float step = speed * eng::Time::deltaTime();
        // index only grows, so the view never goes back along the curve, and the bound keeps it on
        // the last sample once that is reached.
        float sum = lengths[index];
        while (sum < step && index + 1 < points.size()) sum += lengths[++index];
        view->setPosition(points[index]);
    }
    // Frame times rarely add up to the exact end, so the view is put on the last point here.
    if (eng::Node* v = self->GetView()) v->setPosition(points.back());
    lock.Release();
}
