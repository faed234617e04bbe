#pragma once
#include <string>
#include <array>
#include <vector>

#include "board/BubbleColor.h"
#include "board/ItemType.h"
#include "core/UpdatableSingleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "match/MatchState.h"
#include "match/ShotTarget.h"

namespace eng {
class Camera;
class Collider;
class Node;
}  // namespace eng

class AimDot;
class AimLine;
class BubbleCell;
class BubbleCellView;
class Item;

// The shooter: it reads the first touch, traces the aim from the launch point (a circle cast
// that reflects off the walls and rebound cells and stops on a cell), draws the aim guide and
// the landing hint, and fires on release. Ticked at priority 2 before the match from StartUpdate
// to StopUpdate; screens that cover the board set IsPaused, and no input is read meanwhile.
//
// Input works in state Play only: a press or drag aims at the touch's world point, except in
// the top dead zone above the first visible row (the guide keeps what it shows) and in the swap
// zone around the shooter (the guide hides); a release fires the last frame's trace, swaps in
// the swap zone, and does nothing in the top dead zone or off the screen.
//
//   ShootManager& shooter = ShootManager::Instance();
//   shooter.AimAtPoint({1.2f, -3.0f});                 // the tutorial's hand
//   const ShotTarget& aim = shooter.GetShotTarget();   // aim.TargetCell, aim.FlightPath ...
class ShootManager : public UpdatableSingleton<ShootManager> {
public:
    // Launch point = shooter + (0, kLaunchOffset); also the queue slots' circle radius.
    static constexpr float kLaunchOffset = 0.8255f;
    // The aim point must lie this share of half the board width above the launch point.
    static constexpr float kMinAimFactor = 0.1673426f;
    // Radius of the cast circle, and the push-off from a wall along its normal.
    static constexpr float kCastRadius = 0.12f;
    static constexpr float kCastLength = 20.0f;
    // Wall contacts allowed to reflect; the tenth contact ends the trace.
    static constexpr int kMaxReflections = 9;
    // A cell's radius: the landing search's reach and the top dead zone's height.
    static constexpr float kCellRadius = 0.3925f;
    static constexpr float kCellRadiusSq = 0.15405626f;
    static constexpr float kSwapRadius = 1.6105f;
    static constexpr int kColorCount = 9;  // BubbleColor None .. Orange

    // ---- Match lifetime ----

    // Registers the tick and sets the minimum aim height from the board's width.
    void StartUpdate() override;
    // Unregisters, clears the pause flag, destroys the aim guide's objects.
    void StopUpdate() override;
    void OnTick() override;

    // ---- Aiming ----

    // Traces towards p and shows the guide, or hides it when there is no aim.
    void AimAt(eng::Vec2 p);
    // The same for the tutorial's hand.
    void AimAtPoint(eng::Vec2 p) { AimAt(p); }
    // Announces the aim (OnShooterAim true) and draws the guide and previews of the last trace.
    void ShowAim();
    // Announces no aim (OnShooterAim false), hides the previews and the guide.
    void HideAim();
    // The match's game over.
    void CancelAim() { HideAim(); }
    eng::Vec3 GetLaunchOffset() const { return {0, kLaunchOffset, 0}; }
    const ShotTarget& GetShotTarget() const { return _target; }
    float GetMinAimHeight() const { return _minAimHeight; }

    // Traces from the launch point towards p into the shot target; false when there is no aim
    // (nothing loaded, or p too low).
    bool _checkAnimTarget(eng::Vec2 p);
    // p lies within kSwapRadius of the shooter.
    bool _checkSwitch(eng::Vec2 p) const;
    // p lies above the first visible row (or there is no board).
    bool _isAboveTopRow(eng::Vec2 p) const;

    // ---- The queue ----
    // The queued bubbles sit on a circle of kLaunchOffset around the shooter: the launch slot on
    // top, slot 1 lower right, slot 2 (the third ball) lower left.
    static constexpr int kMaxSlots = 3;
    static constexpr float kSlotAngles[kMaxSlots] = {0.0f, -4.1887798f, -2.0944056f};
    static constexpr float kSlotScales[kMaxSlots] = {1.0f, 0.8f, 0.64f};
    static constexpr float kSlotTweenTime = 0.3f;
    // The flight starts at 30 units a second and speeds up by 40 a second up to 60.
    static constexpr float kFlyStartSpeed = 30.0f;
    static constexpr float kFlyMaxSpeed = 60.0f;
    static constexpr float kFlyAcceleration = 40.0f;
    // A pure bubble pops when the shot passes this close to its cell's centre.
    static constexpr float kPassReach = 0.785f;

    // The swap: its sound, then the queue's rotation (nothing more with a booster loaded).
    void Switch();
    // The colour of the bubble in the launch slot; None while the queue is empty.
    BubbleColor GetCurrentColor() const;
    // Loads a booster into the shooter in place of the bubble (None unloads it). Ignored while
    // the queue fills or turns.
    void UseProp(MatchPropKind kind, bool free, bool costsMove);
    // Fires one shot of the record (MatchLogic's replay): a rocket at its aim point, any other
    // shot straight to its cell; a cell that does not exist fires nothing. It pays nothing and
    // counts as no booster use.
    void ReplayShot(const std::string& record);
    // Loads the first of QueuedProps (free, costing a move) and drops it from the list.
    void UseNextQueuedProp();
    // The pre-level extra ball: a third slot, filled at once.
    void AddThirdBall();
    // Tells the board's items which bubble (or booster) the shooter holds now.
    void NotifyCurrentBubble();
    bool IsQueueBusy() const { return _queueBusy; }
    // The victory: both queue animations stopped where they stand, every bubble back to its pool.
    void ClearQueue();
    // The slot's local position (scale untouched).
    void PlaceInSlot(eng::Node* transform, int slot) const;
    eng::Vec3 GetSlotOffset(int slot) const;
    // The queue itself, launch slot first.
    std::vector<Item*>& GetQueue() { return _queue; }
    const std::vector<Item*>& GetQueue() const { return _queue; }
    // Remembers the launch slot's type at the start of a turn (a different type fired means the
    // player swapped first).
    void _rememberColor();
    MatchPropKind LoadedProp() const { return _propKind; }
    bool LoadedPropCostsMove() const { return _propCostsMove; }
    Item* LoadedPropItem() const { return _propItem; }
    int SlotCount() const { return _slotCount; }
    int RefillSerial() const { return _refillSerial; }
    ItemType LaunchType() const { return _launchType; }
    // The speed of the bubble in flight (units a second).
    float FlySpeed() const { return _flySpeed; }
    // Of the bubble in flight: the path's length still to go (0 when none flies).
    float FlightLeft() const { return _flightLeft; }
    // Set by the match at creation: how many dry turns an easy start waits before the advisor helps.
    void SetAdvisorDelay(int turns) { _advisorDelay = turns; }
    int AdvisorDelay() const { return _advisorDelay; }
    // Boosters loaded one after another at turn ends (the revive offer fills it).
    std::vector<MatchPropKind> QueuedProps;

    // Routines of the queue and the shot; each runs on a RoutineTask and ends early when the
    // match is cleared meanwhile.
    // Trims the queue to the moves left, recolours bubbles whose colour left the board and
    // refills the free slots; instant places them at once, else they slide into their slots.
    eng::Routine _fillQueue(bool instant);
    // The turn end's part: refill, unload the fired booster, load the next queued one.
    eng::Routine _afterShot();
    // The start sequence, once the shooter is laid out: the first fill chose its bubbles before
    // the colour advisor knew where the shooter stands, so the queue is filled again from the
    // first serial (the shooter is hidden meanwhile).
    eng::Routine _refillFirstQueue();
    // One new bubble at the end of the queue.
    eng::Routine _refill();
    // Bubbles whose type is not among `colors` replaced in place.
    eng::Routine _recolorQueue(std::vector<ItemType> colors);
    // The swap's turn of the queue by one slot.
    eng::Routine _rotateQueue();
    // Moves an item from one slot to another around the shooter's centre (the same slot: pops
    // it in from nothing).
    eng::Tween _tweenSlot(eng::Node* transform, int from, int to, bool instant);
    // The type of the next bubble (None when there is none): a scripted refill, the advisor or
    // the level's weights.
    eng::Routine _getRefillType(std::vector<ItemType> allowed, ItemType* answer);
    // The loaded bubble or booster flies the last trace and lands.
    eng::Routine _flight(bool costsMove);
    // The rocket burns a laser from the launch point through the aim point instead of flying:
    // the occupied cells near the line (PropRocketItem::CollectCellsOnPath) are blasted as the
    // laser's probe passes them, the board stays locked for kRocketSeconds, then the floating
    // drop. The loaded rocket, else (a replay) the launch-slot item, goes back to its pool.
    eng::Routine _rocketRoutine(bool costsMove);
    static constexpr float kRocketSeconds = 0.5f;
    static constexpr float kRocketProbeSpeed = 10000.0f;
    // The firing of the last trace: state Run, the booster's cost, the counters, the flight.
    void _fire();

    // The booster kind fired by the latest shot; None after a plain bubble.
    MatchPropKind ShotKind() const { return _shotKind; }
    // A colour the magic and paint bottles take first; None in play (nothing sets it).
    BubbleColor ColorOverride() const { return _colorOverride; }
    void SetColorOverride(BubbleColor color) { _colorOverride = color; }

    // The guide's objects of one colour (for tests and the screenshot tool).
    const std::vector<eng::Ref<AimLine>>& AimLines(BubbleColor color) const { return _aimLines[_index(color)]; }
    const std::vector<eng::Ref<AimDot>>& AimDots(BubbleColor color) const { return _aimDots[_index(color)]; }

private:
    friend class Singleton<ShootManager>;
    ShootManager() = default;

    static int _index(BubbleColor color);
    bool _hasLoadedBubble() const;
    eng::Vec2 _shooterPos() const;
    void _checkInput();
    // The world point of a screen position, false when it lies off the screen.
    bool _toWorld(eng::Camera& camera, eng::Vec2 screen, eng::Vec2& world) const;
    // The cast's cell hit: the guide's end point, then the landing cell.
    void _onCellHit(BubbleCellView* view, eng::Vec2 centroid, eng::Vec2 dir);
    void _chooseLandingCell();
    bool _isTargetFree() const;
    void _drawPath(const std::vector<eng::Vec2>& path, BubbleColor color);
    void _drawBoosterLine(eng::Vec2 from, eng::Vec2 to);
    void _hidePath();
    void _ensureGuide(BubbleColor color, size_t count);
    void _destroyGuide();

    eng::Vec3 _touchPos{};
    float _minAimHeight = 0;
    ShotTarget _target;
    std::array<std::vector<eng::Ref<AimLine>>, kColorCount> _aimLines;
    std::array<std::vector<eng::Ref<AimDot>>, kColorCount> _aimDots;
    // A new bubble of the type, parented to the shooter at the slot, on the "Shooter" layer.
    Item* _createQueueItem(ItemType type, int slot);
    void _releaseQueue();
    // The queue's animations ended (jumping to their ends).
    void _finishQueueTweens();

    std::vector<Item*> _queue;
    int _slotCount = 2;
    MatchPropKind _propKind = MatchPropKind::None;
    // The booster item shown at the launch slot while a booster is loaded.
    Item* _propItem = nullptr;
    bool _propFree = false;
    bool _propCostsMove = false;
    bool _queueBusy = false;
    int _refillSerial = 0;
    std::vector<ItemType> _boardColors;
    ItemType _launchType = ItemType::None;
    float _flySpeed = 0;
    float _flightLeft = 0;
    std::vector<BubbleCell*> _passCells;
    // The cells on the laser line not yet blasted.
    std::vector<BubbleCell*> _rocketCells;
    eng::Sequence _fillSeq, _rotateSeq;
    int _advisorDelay = 0;
    // Bumped by every start and stop: a routine of an older match ends at its next step.
    uint32_t _queueEpoch = 0;

    MatchPropKind _shotKind = MatchPropKind::None;
    BubbleColor _colorOverride = BubbleColor::None;
};
