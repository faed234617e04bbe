#pragma once
#include <array>
#include <vector>

#include "board/BubbleColor.h"
#include "core/UpdatableSingleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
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

    // ---- The queue's side (the queue itself comes with firing) ----

    // The swap: its sound, then the queue's rotation.
    void Switch();
    // The colour of the bubble in the launch slot; None while nothing is loaded.
    BubbleColor GetCurrentColor() const;
    // SEAM (queue): stands for the launch slot's bubble until the queue exists; None is an
    // empty queue. The provisional --level start and the tests set it.
    void SetProvisionalLoadedColor(BubbleColor color) { _provisionalColor = color; }
    // SEAM (queue): UseProp sets the loaded booster; until then the tests load one here.
    void SetLoadedProp(MatchPropKind kind) { _propKind = kind; }
    MatchPropKind LoadedProp() const { return _propKind; }
    // SEAM (firing): releases that would have fired the last trace, until firing exists.
    int FireRequests() const { return _fireRequests; }

    // The booster kind of the shot in flight; None while a plain bubble flies.
    MatchPropKind FlyingProp() const { return _flyingProp; }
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
    void _fire();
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
    MatchPropKind _propKind = MatchPropKind::None;
    // SEAM (queue): the booster item shown at the launch slot while a booster is loaded.
    Item* _propItem = nullptr;
    bool _queueBusy = false;
    BubbleColor _provisionalColor = BubbleColor::None;
    int _fireRequests = 0;

    MatchPropKind _flyingProp = MatchPropKind::None;
    BubbleColor _colorOverride = BubbleColor::None;
};
