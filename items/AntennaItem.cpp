/*
 * Turns the whole board about this item's cell. A landing shot goes through AddSpinImpulse, which
 * only stores a target speed; OnUpdate then moves the speed towards it with StepSpeed and passes
 * the frame's angle to TurnBoard, which turns cell positions and views and drops what has left the
 * area. Show must have run first, since it claims the hub for the match, moves the tick to list 1
 * and sets the area's limits. An item that finds another hub there does none of this turning.
 */
#include "items/AntennaItem.h"

#include <algorithm>
#include <cmath>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "core/ProcessCtrl.h"
#include "core/SoundMgr.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "items/ReboundWallItems.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(AntennaItemBinding, "KTV_ITEM_ANTENNA_MONSTER",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {
void TurnView(Item* item, float degrees) {
    if (eng::Node* view = item->GetView()) view->setLocalRotationZ(view->localRotationZ() + degrees);
}
}  // namespace

void AntennaItem::OnClear() {
    Item::OnClear();
    // A retried level starts at rest: a target still pending when the match was cleared must
    // not spin the new board.
    _spinSpeed = 0;
    _targetSpeed = 0;
    _turnsBoard = false;
}

void AntennaItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_ANTENNA_MONSTER);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
}

void AntennaItem::Show() {
    Item::Show();
    MatchLogic& match = MatchLogic::Instance();
    if (Item* first = match.RotateHub(); first && first != this) {
        // A board turns about one hub: this one only stands (and still counts for the goal).
        const BubbleCell* at = first->GetCell();
        ZLog::ErrorFormat("AntennaItem.Show failed, level {0} has a second hub at [{1},{2}], the board turns about [{3},{4}]",
                          match.Level(), _cell ? _cell->Column : -1, _cell ? _cell->Row : -1, at ? at->Column : -1,
                          at ? at->Row : -1);
        if (ProcessCtrl::Instance) ProcessCtrl::Instance->RemoveUpdate(this);
        return;
    }
    _turnsBoard = true;
    match.SetRotateHub(this);
    // The board turns once per frame, before every item's tick: list 1 only.
    if (ProcessCtrl::Instance) {
        ProcessCtrl::Instance->RemoveUpdate(this);
        ProcessCtrl::Instance->AddUpdate(this, 1);
    }
    if (BubbleGrid* grid = match.Grid()) {
        const float half = grid->GetWidth() / 2;
        _minX = kAreaInset - half;
        _maxX = half - kAreaInset;
        _maxY = -kAreaInset;
    }
}

// A fall plays its sound in OnBeforeDrop, so only the other case plays it here. recycle is
// ignored: the base gets true either way.
void AntennaItem::Eliminate(bool isDrop, bool recycle) {
    (void)recycle;
    if (!isDrop) SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BIRD);
    ReportCollect(_cell, 1, 0);
    Item::Eliminate(isDrop, true);
}

bool AntennaItem::OnBeforeDrop() {
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BIRD);
    return true;
}

// A neighbour that does not exist counts as empty, so a hub at the board's edge can be collected
// too.
void AntennaItem::OnTurnStep() {
    if (!_cell) return;
    for (HexDir dir : kHexDirs)
        if (BubbleCell* n = _cell->GetNeighbour(dir); n && n->GetItem()) return;
    Eliminate(false, true);
}

void AntennaItem::StepSpeed(float& speed, float& target, float dt) {
    // Target 0 means none is pending. With dt 0.01 and a gap of 1, the gap shrinks to 0.3, then to
    // 0.09, and the third tick lands on the target; kMinApproachGap makes the last steps large
    // enough to get there.
    if (target != 0) {
        const float diff = std::fabs(target - speed);
        const float step = std::max(diff, kMinApproachGap) * kApproachRate * dt;
        if (diff < step) {
            speed = target;
            target = 0;
        } else {
            speed += target > speed ? step : -step;
        }
        return;
    }
    // Decay in proportion to the speed alone would never quite reach 0, so below about 0.067 the
    // fixed kMinDecay takes over and the speed stops at exactly 0.
    const float step = std::max(kMinDecay, kDecayRate * std::fabs(speed)) * dt;
    if (std::fabs(speed) <= step)
        speed = 0;
    else
        speed -= speed > 0 ? step : -step;
}

float AntennaItem::ImpulseTarget(float speed, eng::Vec2 hub, eng::Vec2 landing, eng::Vec2 direction) {
    eng::Vec2 v = hub - landing;
    const float length = v.Length();
    v = length > 0 ? v * (1.0f / length) : eng::Vec2{0, 0};
    const float cross = v.x * direction.y - v.y * direction.x;
    const float d = eng::Vec2::Dot(direction, v);
    // Rounding can put d just above 1 for a shot straight at the hub.
    const float s = std::sqrt(std::max(0.0f, 1 - d * d));
    // A shot moving up on the hub's right has a negative cross and turns the board
    // counterclockwise: from rest, with s = 1, the target is 0.5 + 1.7 = 2.2. One straight at the
    // hub gives cross 0 and a target of -0.5.
    const float sign = cross < 0 ? 1.0f : -1.0f;
    return std::clamp(speed + sign * (kBaseImpulse + kSideImpulse * s), -kMaxSpeed, kMaxSpeed);
}

void AntennaItem::AddSpinImpulse(eng::Vec3 landing, eng::Vec3 direction) {
    if (!_cell || !_turnsBoard) return;
    eng::Vec2 dir{direction.x, direction.y};
    const float length = dir.Length();
    if (!(length > 0) || !std::isfinite(length)) return;
    dir = dir * (1.0f / length);
    // Based on the current speed, not on a pending target: a second impulse before the first is
    // reached replaces it.
    const float target = ImpulseTarget(_spinSpeed, _cell->GetPosition(), {landing.x, landing.y}, dir);
    if (std::isfinite(target)) _targetSpeed = target;
}

void AntennaItem::OnUpdate() {
    MatchLogic& match = MatchLogic::Instance();
    if (match.IsEditorMode() || !_turnsBoard || !_cell) return;
    if (match.State() == MatchState::Start || match.State() == MatchState::End) return;
    const float dt = eng::Time::deltaTime();
    StepSpeed(_spinSpeed, _targetSpeed, dt);
    TurnBoard(_spinSpeed * dt);
}

int AntennaItem::TurnBoard(float angle) {
    BubbleCell* hubCell = _cell;
    BubbleGrid* grid = hubCell ? hubCell->Grid : nullptr;
    if (!grid) return 0;
    const eng::Vec2 p = hubCell->GetPosition();
    const bool moves = angle != 0;
    const float cs = std::cos(angle), sn = std::sin(angle), degrees = angle * 57.29578f;
    int16_t counter = 0;
    int fell = 0;
    grid->ForEachCell([&](BubbleCell* cell) {
        if (cell == hubCell) return;
        eng::Vec2 q = cell->GetPosition();
        if (moves) {
            const float x = q.x - p.x, y = q.y - p.y;
            // Rotates about the hub: a cell 1 unit to its right, turned by 0.1, lands at about
            // (0.995, 0.100) from it, while a view that turns along gains 5.73 degrees.
            q = {p.x + cs * x - sn * y, p.y + sn * x + cs * y};
            cell->SetViewPosition(q.x, q.y);
        }
        Item* item = cell->GetItem();
        if (!item) return;
        // A multi-cell item follows, and turns, from its anchor cell only.
        if (moves && item->GetCell() == cell) {
            item->UpdatePosition();
            const bool turns = item->TurnsWithBoard();
            if (turns) TurnView(item, degrees);
            // A sub item's view hangs under its host's: it turns by itself only on a host that
            // does not.
            if (!turns)
                for (int slot = 1; slot < kSubItemSlots; ++slot)
                    if (Item* sub = item->GetSubItem(slot); sub && sub->TurnsWithBoard()) TurnView(sub, degrees);
            // The collider follows the view as it stands now.
            if (IsRebound(item)) static_cast<ReboundHexagonItem*>(item)->RefreshCollider();
        }
        // Tested at angle 0 too, and for more than the anchor cell, so a multi-cell item is
        // dropped as soon as one of its cells is outside. There is no lower limit.
        if (q.x < _minX || q.x > _maxX || q.y > _maxY) {
            if (item->IsDropping()) return;
            item->Drop(counter, 0, 1);
            // One that refuses to fall (a second hub) changes nothing the floating drop would see.
            if (cell->GetItem() != item) ++fell;
        }
    });
    MatchLogic& match = MatchLogic::Instance();
    match.OnBubblesDropped(counter);
    // Runs after the loop, when all drops of this turn are done, and only if a cell lost its item.
    if (fell > 0) match.DropFloatingGroups(true);
    return fell;
}
