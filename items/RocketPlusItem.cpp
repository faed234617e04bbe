/*
 * Fires homing rockets out of a cell when a neighbour lands or a blast arrives, and flies them one
 * routine apiece. LaunchRockets pairs a random target with a pooled effect and starts a routine
 * that claims the target before its first wait, so the next draw in the same loop skips that cell.
 * From then on the routine depends only on its tokens, its board lock and a local Flight, which
 * SteerRocket advances once a frame. Because the item may be gone by then, the routine is static
 * and gets the slot's position and turn by value.
 */
#include "items/RocketPlusItem.h"

#include <algorithm>
#include <cmath>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(RocketPlusItemBinding, "KTV_ITEM_ROCKET_PLUS",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/rocket1_pos", eng::ui::Kind<eng::Node>()},
                  {"show/rocket2_pos", eng::ui::Kind<eng::Node>()},
                  {"show/rocket3_pos", eng::ui::Kind<eng::Node>()},
              });

namespace {
constexpr float kPi = 3.14159265358979f;

float Length(eng::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The up axis of a node turned by `degrees` about z.
eng::Vec2 UpOf(float degrees) {
    // Counter-clockwise is positive: 0 gives (0, 1), and 90 gives (-1, 0), which is left.
    // HeadingToAngle uses the same sign, so the two undo each other.
    const float r = degrees * kPi / 180.0f;
    return {-std::sin(r), std::cos(r)};
}
}  // namespace

void RocketPlusItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_ROCKET_PLUS);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    static const char* const kSlots[] = {"rocket1_pos", "rocket2_pos", "rocket3_pos"};
    // A slot that isn't found stays null, and LaunchRockets then starts that rocket at the
    // effect's own position without a turn.
    for (size_t k = 0; k < _rocketSlots.size(); ++k)
        _rocketSlots[k].Reset(_show ? _show->Find(kSlots[k]) : nullptr);
}

bool RocketPlusItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    // The launch must come before Eliminate, because it returns without firing once _cell is null.
    LaunchRockets();
    Eliminate(false, true);
    return true;
}

bool RocketPlusItem::OnBlast() {
    LaunchRockets();
    Eliminate(false, true);
    return false;
}

bool RocketPlusItem::IsRocketTarget(BubbleCell* cell) const {
    // The null test has to stay first, as the later tests read the cell. IsBusy keeps out cells
    // already claimed by rockets in flight, and IsFloating relies on the marking done just before
    // the draw.
    return cell && cell->GetItem() && !cell->IsBusy && !cell->IsAnchor() && !cell->IsFloating() && cell != _cell;
}

float RocketPlusItem::HeadingToAngle(eng::Vec3 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector has no direction, so it yields 0 instead of a division by zero.
    if (len <= 0) return 0;
    // The clamp keeps rounding from pushing the ratio outside acos's domain, which would give NaN.
    // For v = (1, 0, 0) the angle is 90 and the result -90, a clockwise turn to the right.
    const float angle = std::acos(std::clamp(v.y / len, -1.0f, 1.0f)) * 180.0f / kPi;
    return v.x < 0 ? angle : -angle;
}

bool RocketPlusItem::SteerRocket(Flight& flight, eng::Vec2 target, float dt) {
    const eng::Vec2 to{target.x - flight.position.x, target.y - flight.position.y};
    const float d = Length(to);
    // At zero distance there is no direction to normalise, so the old heading stands in.
    const eng::Vec2 dir = d > 0 ? eng::Vec2{to.x / d, to.y / d} : flight.heading;
    // The speed before this frame's gain: a rocket leaves its slot straight and bends as it
    // speeds up.
    const float blend = std::clamp(d > kTurnStraightDistance ? flight.speed * dt : 1.0f, 0.0f, 1.0f);
    // The blended heading is not normalised, since only its direction is used below. With speed 10
    // and dt 0.02 the blend is 0.2, so heading (0, 1) and direction (1, 0) give (0.2, 0.8), a turn
    // of about 14 degrees.
    flight.heading = {flight.heading.x + (dir.x - flight.heading.x) * blend,
                      flight.heading.y + (dir.y - flight.heading.y) * blend};
    // From rest with dt 0.02 the speed gains 0.4 a frame and reaches the cap of 20 after about one
    // second.
    flight.speed = std::min(flight.speed + kMaxSpeed * dt, kMaxSpeed);
    const float step = flight.speed * dt;
    // The remaining distance is compared with this frame's step so that a fast rocket cannot
    // overshoot: at speed 20 and dt 0.02 the step is 0.4, and a target 0.3 away counts as reached.
    if (d < step) {
        flight.position = target;
        return true;
    }
    const eng::Vec2 up = UpOf(HeadingToAngle({flight.heading.x, flight.heading.y, 0}));
    flight.position = {flight.position.x + up.x * step, flight.position.y + up.y * step};
    return false;
}

void RocketPlusItem::LaunchRockets() {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!_cell || !grid) return;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_ROCKET, 0.01f, 1.0f);
    const int count = GetRocketCount();
    for (int k = 0; k < count; ++k) {
        // Cells of a group about to fall are marked so that no rocket picks them.
        MatchLogic::Instance().DropFloatingGroups(false);
        BubbleCell* target = GetRandomCell([this](BubbleCell* c) { return IsRocketTarget(c); });
        if (!target) {
            // Ordinary near a level's end: fewer cells left than rockets.
            ZLog::Warn("rocket null");
            continue;
        }
        ParticleObject* rocket = ParticleMgr::Instance().PlayAtCell(_cell, PrefabName::KTV_EFFECT_ROCKET_PLUS, 0);
        if (!rocket) {
            ZLog::Error("effect null");
            // The target has not been marked busy yet, so a failed effect leaves the cell free for
            // the next rocket.
            continue;
        }
        // GetRocketCount is virtual and may exceed the number of slots, hence the bounds check.
        eng::Node* slot = k < static_cast<int>(_rocketSlots.size()) ? _rocketSlots[static_cast<size_t>(k)].get() : nullptr;
        const eng::Vec3 at = slot ? slot->localPosition() : eng::Vec3{0, 0, 0};
        const float turn = slot ? slot->localRotationZ() : 0.0f;
        // Its first step marks the target busy: the next rocket draws another cell.
        RoutineTask::Get()->Run(_rocketRoutine(EffectUse(rocket), CellUse(target), at, turn));
    }
}

eng::Routine RocketPlusItem::_rocketRoutine(EffectUse rocket, CellUse target, eng::Vec3 slotPosition,
                                            float slotRotation) {
    BubbleCell* cell = target.Get();
    ParticleObject* effect = rocket.Get();
    eng::Node* root = effect ? effect->Root() : nullptr;
    if (!cell || !root) {
        // Nothing has been marked or locked at this point, so handing back the effect is the only
        // cleanup.
        rocket.Recycle();
        co_return;
    }
    cell->IsBusy = true;
    BoardLock lock(cell->Grid);
    const eng::Vec2 goal = cell->GetPosition();
    const eng::Vec3 from = root->localPosition();
    // The slot's offset is added to where the effect was placed. Flight position, goal and root
    // all use this same local space.
    root->setLocalPosition({from.x + slotPosition.x, from.y + slotPosition.y, from.z + slotPosition.z});
    root->setLocalRotationZ(slotRotation);
    Flight flight;
    flight.position = {from.x + slotPosition.x, from.y + slotPosition.y};
    flight.heading = UpOf(slotRotation);
    while (true) {
        const bool arrived = SteerRocket(flight, goal, eng::Time::deltaTime());
        // This is the angle SteerRocket moves along, so the rocket points the way it flies.
        root->setLocalRotationZ(HeadingToAngle({flight.heading.x, flight.heading.y, 0}));
        if (arrived) {
            root->setLocalPosition({goal.x, goal.y, 0});
            // The blast happens while the cell is still busy and the lock still held. The cell is
            // then fetched anew from its token before the busy mark is cleared.
            if (BubbleCell* c = target.Get()) c->Blast();
            rocket.Recycle();
            lock.Release();
            if (BubbleCell* c = target.Get()) c->IsBusy = false;
            co_return;
        }
        root->setLocalPosition({flight.position.x, flight.position.y, root->localPosition().z});
        co_await eng::NextFrame();
        // A cleared or restarted match ends the flight; its rocket goes back if its pool lives.
        root = rocket.Get() ? rocket.Get()->Root() : nullptr;
        if (!lock.Grid() || !target.Get() || !root) {
            rocket.Recycle();
            co_return;
        }
    }
}
