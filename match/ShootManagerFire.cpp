// Firing: the booster's cost and the counters, the flight of the loaded bubble or booster along
// the last trace with its landing, the shooter's part of the turn end, and the type of every new
// queue bubble.
#include <algorithm>
#include <cmath>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ParticleMgr.h"
#include "board/SceneRoots.h"
#include "core/EventType.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ScreenAdapter.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "items/AntennaItem.h"
#include "items/BoosterItems.h"
#include "items/PureBubbleItem.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/ShootColorAdvisor.h"
#include "match/ShootManager.h"

namespace {
// Kinds without their own case, None included, map to the rocket's stock, so a caller has to rule
// out None first, as _fire does.
PropType StockOf(MatchPropKind kind) {
    switch (kind) {
        case MatchPropKind::Bomb: return PropType::MatchPropBomb;
        case MatchPropKind::Same: return PropType::MatchPropSame;
        case MatchPropKind::Horizon: return PropType::MatchPropHorizon;
        default: return PropType::MatchPropRocket;
    }
}

// The point at `distance` along the path (clamped within its segment).
eng::Vec2 PointAlong(const std::vector<eng::Vec2>& path, float distance) {
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const float length = eng::Vec2::Distance(path[i], path[i + 1]);
        // Each leg that is passed is taken off the distance. With legs of 3 and 4 units, a
        // distance of 5 leaves 2 on the second leg, so t is 0.5 there. The last leg takes whatever
        // remains, and the clamp then stops at the path's end.
        if (distance <= length || i + 2 == path.size()) {
            // Two equal points make a leg of length 0, which would divide by zero, so it counts as
            // already travelled.
            const float t = length > 0 ? std::clamp(distance / length, 0.0f, 1.0f) : 1.0f;
            return path[i] + (path[i + 1] - path[i]) * t;
        }
        distance -= length;
    }
    // Reached only with fewer than two points, as the loop returns on the last leg at the latest.
    return path.empty() ? eng::Vec2{0, 0} : path.back();
}

// The cell was collected at launch and may have lost its item since, so an empty cell is passed
// over.
void EliminatePassCell(BubbleCell* cell) {
    if (Item* item = cell->GetItem()) item->Eliminate(false, true);
}
}  // namespace

void ShootManager::_fire() {
    MatchLogic& match = MatchLogic::Instance();
    match.SetState(MatchState::Run);
    const MatchPropKind kind = _propKind;
    // The level's tutorial booster costs nothing; a timed grant is used up before the stock.
    if (kind != MatchPropKind::None && !_propFree && !match.IsGuideProp(kind)) {
        if (match.HasFreeProp(kind))
            match.UseFreeProp(kind);
        else
            PlayerDataMgr::Instance().AddProp(StockOf(kind), -1, ResourceChangeReason::UseMatchPropCost);
    }
    // A plain bubble costs a move whatever _propCostsMove holds; a booster does so only if UseProp
    // loaded it that way.
    const bool costsMove = kind == MatchPropKind::None || _propCostsMove;
    switch (kind) {
        case MatchPropKind::Bomb: ++match.Counters.BombShots; break;
        case MatchPropKind::Same: ++match.Counters.SameShots; break;
        case MatchPropKind::Horizon: ++match.Counters.HorizonShots; break;
        case MatchPropKind::Rocket: ++match.Counters.RocketShots; break;
        default: break;
    }
    // The counters overlap. A bomb that costs a move raises BombShots, ShotsTaken and CleanShots,
    // the same bomb without the cost leaves ShotsTaken alone, and a plain bubble raises ShotsTaken
    // only.
    if (costsMove) ++match.Counters.ShotsTaken;
    if (kind != MatchPropKind::None) ++match.Counters.CleanShots;
    // A rocket burns its laser instead of flying.
    if (kind == MatchPropKind::Rocket)
        RoutineTask::Get()->Run(_rocketRoutine(costsMove));
    else
        RoutineTask::Get()->Run(_flight(costsMove));
}

// Starts the routines directly instead of going through _fire, which is why no stock is touched
// and none of _fire's counters move. The type in the record, not _propKind, decides between rocket
// and flight.
void ShootManager::ReplayShot(const std::string& record) {
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* grid = match.Grid();
    if (!grid) return;
    match.SetState(MatchState::Run);
    const std::optional<std::vector<int>> fields = MatchLogic::ParseShootRecord(record);
    if (!fields) {
        ZLog::ErrorFormat("ShootManager.ReplayShot failed, bad record {0}", record);
        return;
    }
    const std::vector<int>& f = *fields;
    Item* launch = _queue.empty() ? nullptr : _queue.front();
    const eng::Node* view = launch ? launch->GetView() : nullptr;
    const eng::Vec2 from = view ? view->position().xy() : _shooterPos() + GetLaunchOffset().xy();
    if (f[0] == static_cast<int>(ItemType::PropRocket)) {
        _target.Clear();
        // Rocket records keep the aim point in hundredths, cut to whole numbers by _rocketRoutine.
        // An aim x of 1.237 is stored as 123 and comes back as 1.23, so both sides must keep the
        // same factor.
        _target.AimPoint = {static_cast<float>(f[1]) / 100.0f, static_cast<float>(f[2]) / 100.0f};
        _target.FlightPath = {from, _target.AimPoint};
        RoutineTask::Get()->Run(_rocketRoutine(true));
        return;
    }
    BubbleCell* target = grid->GetCell(f[1], f[2]);
    // Fields 3 and 4 are the hit cell. _flight stores a real one only for the horizon booster and
    // writes -1 for both otherwise; a record with fewer than five fields has no hit cell.
    BubbleCell* hit = f.size() >= 5 ? grid->GetCell(f[3], f[4]) : nullptr;
    if (!target) return;
    _target.Clear();
    _target.TargetCell = target;
    _target.HitCell = hit;
    // Two points make a single straight leg, so a replayed shot shows no reflections, and pure
    // bubbles are collected along this line.
    _target.FlightPath = {from, target->GetPosition()};
    RoutineTask::Get()->Run(_flight(true));
}

eng::Routine ShootManager::_flight(bool costsMove) {
    const uint32_t epoch = _queueEpoch;
    MatchLogic& match = MatchLogic::Instance();
    _shotKind = _propKind;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_SHOOT_BUBBLE);
    BoardLock lock(match.Grid());
    BubbleCell* target = _target.TargetCell;
    BubbleCell* hitCell = _target.HitCell;
    // A copy, because the flight is suspended between frames while _target stays a shared member
    // that other calls can change.
    const std::vector<eng::Vec2> path = _target.FlightPath;

    const bool isProp = _propKind != MatchPropKind::None;
    Item* shot = isProp ? _propItem : (_queue.empty() ? nullptr : _queue.front());
    if (!shot) {
        lock.Release();
        co_return;
    }
    ParticleObject* trail = nullptr;
    if (!isProp) {
        // Types are compared, not items: swapping two bubbles of the same type does not count as a
        // swap.
        if (shot->GetItemType() != _launchType && !match.IsReplaying) ++match.Counters.SwapShots;
        const eng::Vec3 at = shot->GetView() ? shot->GetView()->position() : eng::Vec3{};
        trail = ParticleMgr::Instance().PlayAtPos({at.x, at.y, 0}, PrefabName::KTV_EFFECT_BUBBLE_TRAIL, 0);
    }
    // The bomb's fuse stops its idle play in flight; the line clears the row the player aimed at.
    if (shot->GetItemType() == ItemType::PropBomb) static_cast<PropBombItem*>(shot)->SetIdleAnimation(false);
    // The item's own type is tested rather than _propKind, so a booster that a replay takes from
    // the queue is handled like a loaded one.
    if (shot->GetItemType() == ItemType::PropHorizon) static_cast<PropHorizonItem*>(shot)->SetRowCell(hitCell);
    if (costsMove) match.CostMoves(1, false);
    // Compared with the shot after every frame below. Once it no longer yields the shot, the
    // routine ends before it touches the item again.
    const ItemToken token(shot);
    // Must come before the flight: the loop writes path points as local positions, and under the
    // shooter's node they would be taken as offsets from the shooter.
    if (eng::Node* view = shot->GetView()) view->SetParent(SceneRoots::Instance().GetItemRoot(), true);
    // Keeps this value if the path has fewer than two points or its whole length is covered in the
    // first step.
    eng::Vec2 direction{1, 0};

    if (path.size() >= 2) {
        _passCells.clear();
        PureBubbleItem::CollectOnPath(&_passCells, path);
        float length = 0;
        for (size_t i = 0; i + 1 < path.size(); ++i) length += eng::Vec2::Distance(path[i], path[i + 1]);
        float travelled = 0;
        _flySpeed = kFlyStartSpeed;
        for (;;) {
            const float dt = eng::Time::deltaTime();
            // The step uses the speed from before this frame's gain. With frames of 0.1 s the
            // first step is 3 units and the speed becomes 34, so the second step is 3.4 units. Top
            // speed is reached after 0.75 s.
            travelled += _flySpeed * dt;
            if (_flySpeed < kFlyMaxSpeed) _flySpeed = std::min(kFlyMaxSpeed, _flySpeed + kFlyAcceleration * dt);
            // Leaves before the shot is drawn at the end of the path; the landing code below puts
            // it in its cell or returns it to the pool.
            if (travelled >= length) break;
            _flightLeft = length - travelled;
            const eng::Vec2 p = PointAlong(path, travelled);
            if (eng::Node* view = shot->GetView()) {
                // Taken from the movement really made, so after a reflection it follows the
                // current leg. The landing hands the last value to OnAttached and to the hub. A
                // step of zero length keeps the earlier direction.
                const eng::Vec2 step = p - view->position().xy();
                if (step.Length() > 0) direction = step.Normalized();
                view->setLocalPosition({p.x, p.y, 0});
            }
            if (eng::Node* root = trail ? trail->Root() : nullptr) root->setLocalPosition({p.x, p.y, 0});
            // Pure bubbles pop as the shot passes them.
            for (size_t i = _passCells.size(); i-- > 0;) {
                BubbleCell* cell = _passCells[i];
                if (eng::Vec2::Distance(cell->GetPosition(), p) < kPassReach) {
                    // The entry is removed before the pop, so no cell is handled twice. Walking
                    // backwards keeps the indices still to come valid after an erase.
                    _passCells.erase(_passCells.begin() + static_cast<std::ptrdiff_t>(i));
                    EliminatePassCell(cell);
                }
            }
            co_await eng::NextFrame();
            // A match cleared meanwhile took the shot and the board with it.
            if (epoch != _queueEpoch || !lock.Grid() || token.Get() != shot) {
                // With another epoch the field already belongs to a later match, so it is reset
                // only while the epoch is unchanged.
                if (epoch == _queueEpoch) _flightLeft = 0;
                co_return;
            }
        }
        // Pops what the distance test missed. At 60 units a second and 30 frames a second a step
        // is 2 units, so a cell midway between two positions is 1 unit from both, beyond
        // kPassReach. The final step is not tested at all.
        for (size_t i = _passCells.size(); i-- > 0;) EliminatePassCell(_passCells[i]);
        _passCells.clear();
    }
    _flightLeft = 0;
    ParticleMgr::Instance().Recycle(trail);

    // Landing.
    if (target) {
        const bool horizon = shot->GetItemType() == ItemType::PropHorizon && hitCell;
        // Recorded before the shot is placed and the landing hooks run, while its type and the
        // target are unchanged. A shot without a landing cell leaves no record.
        match.RecordShot(shot->GetItemType(), target->Column, target->Row, horizon ? hitCell->Column : -1,
                         horizon ? hitCell->Row : -1);
    }
    // The launch slot's bubble leaves the queue before it becomes a board item (or goes back to
    // its pool).
    if (!isProp && !_queue.empty() && _queue.front() == shot) _queue.erase(_queue.begin());
    if (target) {
        if (Item* placed = ItemMgr::PutItem(shot, target)) {
            // The landing cell's centre before the landing's hooks change the board.
            const eng::Vec2 landed = target->GetPosition();
            placed->UpdateSortingLayer(false);
            placed->UpdatePosition();
            placed->OnAttached(direction);
            if (Item* hub = match.RotateHub(); hub && hub->GetItemType() == ItemType::Antenna)
                static_cast<AntennaItem*>(hub)->AddSpinImpulse({landed.x, landed.y, 0}, {direction.x, direction.y, 0});
        }
    } else {
        ItemPool::Recycle(shot);
    }
    if (isProp) {
        ZEventSystem::Dispatch(EventType::OnUsePropOver, _propKind);
        // The item now belongs to the board or the pool. If the pointer stayed, the UseProp call
        // in _afterShot would recycle it. _propKind stays set until that call.
        _propItem = nullptr;
    }
    _target.Clear();
    lock.Release();
}

eng::Routine ShootManager::_rocketRoutine(bool costsMove) {
    const uint32_t epoch = _queueEpoch;
    MatchLogic& match = MatchLogic::Instance();
    _shotKind = MatchPropKind::Rocket;
    BubbleGrid* grid = match.Grid();
    if (!grid) co_return;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BUBBLE_ROCKET);
    if (costsMove) match.CostMoves(1, false);
    const bool loaded = _propKind == MatchPropKind::Rocket;
    // A replay loads no booster, so its rocket is the launch slot's item, which _refill created
    // from the same record.
    Item* rocket = loaded ? _propItem : (_queue.empty() ? nullptr : _queue.front());
    _colorOverride = BubbleColor::None;
    BoardLock lock(grid);

    const eng::Vec2 aim = _target.AimPoint;
    const eng::Vec2 start = _target.FlightPath.empty() ? _shooterPos() + GetLaunchOffset().xy() : _target.FlightPath.front();
    const eng::Vec2 direction = (aim - start).Normalized();
    _rocketCells.clear();
    PropRocketItem::CollectCellsOnPath(&_rocketCells, start, aim);
    match.RecordShot(ItemType::PropRocket, static_cast<int>(aim.x * 100), static_cast<int>(aim.y * 100), -1, -1);
    if (ParticleObject* laser = ParticleMgr::Instance().PlayAtPos({start.x, start.y, 0}, PrefabName::KTV_EFFECT_PROP_LASER, 1))
        if (eng::Node* root = laser->Root()) {
            // The effect's y runs along the aim.
            const float turn = direction.y != 0 ? std::atan(direction.x / direction.y) * -57.29578f
                                                : (direction.x > 0 ? -90.0f : 90.0f);
            // For an aim of (0.6, 0.8) the arctangent of 0.75 is 36.87 degrees, and the sign
            // change turns the effect by -36.87, to the right. A level aim would divide by zero
            // and gets a quarter turn instead.
            root->setLocalRotationZ(turn);
        }
    // The rocket leaves the shooter at once (and a replayed one the queue): nothing may use the
    // item once its pool has it back.
    if (rocket) {
        if (!loaded && !_queue.empty() && _queue.front() == rocket) _queue.erase(_queue.begin());
        if (loaded) _propItem = nullptr;
        ItemPool::Recycle(rocket);
    }
    float elapsed = 0;
    while (elapsed < kRocketSeconds) {
        elapsed += eng::Time::deltaTime();
        // In a frame of 1/60 s the probe moves about 167 units, so the first pass normally reaches
        // the cells on the line. The later frames mainly keep the board locked until
        // kRocketSeconds is over.
        const eng::Vec2 probe = start + direction * (elapsed * kRocketProbeSpeed);
        for (size_t i = _rocketCells.size(); i-- > 0;) {
            BubbleCell* cell = _rocketCells[i];
            // Only heights are compared: a cell is due once the probe is above its centre, however
            // far to the side it lies.
            if (cell->GetPosition().y >= probe.y) continue;
            _rocketCells.erase(_rocketCells.begin() + static_cast<std::ptrdiff_t>(i));
            cell->Blast();
        }
        co_await eng::NextFrame();
        // A match cleared meanwhile took its board and its cells along.
        if (epoch != _queueEpoch || !lock.Grid()) {
            _rocketCells.clear();
            co_return;
        }
    }
    _rocketCells.clear();
    _target.Clear();
    ZEventSystem::Dispatch(EventType::OnUsePropOver, MatchPropKind::Rocket);
    lock.Release();
    // Run once after the loop, so a single pass deals with everything the whole line has cut
    // loose.
    match.DropFloatingGroups(true);
}

eng::Routine ShootManager::_afterShot() {
    const uint32_t epoch = _queueEpoch;
    // The refill has to finish first, because UseProp ignores calls while _queueBusy is set.
    // Bubbles created with a booster still loaded are hidden, and the unloading below shows them.
    co_await _fillQueue(false);
    if (epoch != _queueEpoch) co_return;
    if (_propKind != MatchPropKind::None) UseProp(MatchPropKind::None, false, false);
    UseNextQueuedProp();
}

// The answer is None until a source supplies a type, so early exits report no bubble. The pointer
// must stay valid across suspensions; both callers pass a local and await the routine.
eng::Routine ShootManager::_getRefillType(std::vector<ItemType> allowed, ItemType* answer) {
    *answer = ItemType::None;
    MatchLogic& match = MatchLogic::Instance();
    const LevelData* level = match.GetLevelData();
    if (!level || level->Config.empty()) co_return;

    // A refill the level file scripts: its own weights, restricted to the board's colours only on
    // phones.
    for (const ShootWeightConfig& config : level->Config) {
        // Serials count from 1, since _refill raises the number before it asks. A recolouring does
        // not raise it and so matches the script of the latest refill.
        if (config.Serial != _refillSerial) continue;
        *answer = GameUtil::PickShootType(config.Weights, ScreenAdapter::IsMobile() ? &allowed : nullptr, true);
        co_return;
    }

    // The first entry doubles as the default weights for refills without a script; the check for
    // an empty Config above makes front() valid.
    const ShootWeightConfig& defaults = level->Config.front();
    const int grade = match.Grade();
    bool advise = true;
    ShootColorMode mode = ShootColorMode::Easy;
    if (grade >= 0) {
        // The mode draw is the engine's own, so it never shifts the level's seeded streams.
        const int r = eng::Random::Range(0, 10);
        // With grade 3, draws of 0 to 2 give Hard and the rest Random. With grade 2, draws of 0
        // and 1 give Hard and the rest Easy. Grade 0 never gives Hard.
        mode = r < grade ? ShootColorMode::Hard : (grade > 2 ? ShootColorMode::Random : ShootColorMode::Easy);
    } else {
        // An easy start: the advisor waits for a number of turns in a row without a pop.
        advise = match.DryTurns() >= _advisorDelay;
    }
    // With a delay of 3, two dry turns go straight to the weighted pick and the third brings in
    // the advisor. An advisor that answers None also falls through to the weights.
    if (advise) {
        ItemType advised = ItemType::None;
        co_await ShootColorAdvisor::Instance().ChooseNextColor(mode, defaults, allowed,
                                                               static_cast<int>(_queue.size()), &advised);
        if (advised != ItemType::None) {
            ++match.Counters.AdvisorPicks;
            *answer = advised;
            co_return;
        }
    }
    *answer = GameUtil::PickShootType(defaults.Weights, &allowed, true);
}
