/*
 * Turns touches into an aimed shot for the running match: it traces the shot's path, picks the
 * cell it will land in and draws the guide. While a finger is down, _checkInput sends the touch to
 * AimAt, whose trace fills the shared _target: DisplayPath for the guide, FlightPath for the
 * bubble, HitCell and TargetCell for the landing. ShowAim draws from _target, and a later release
 * fires from it without tracing again, so whatever changes _target in between changes the shot.
 * Guide parts are pooled by colour, grown on demand and hidden between uses until StopUpdate
 * destroys them.
 */
#include "match/ShootManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/BoardTemplates.h"
#include "board/BubbleCell.h"
#include "board/BubbleCellView.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/SceneRoots.h"
#include "core/EventType.h"
#include "core/GameUtil.h"
#include "core/RoutineTask.h"
#include "core/SortingLayers.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "match/AimGuide.h"
#include "match/BoardCamera.h"
#include "match/BoosterPreview.h"
#include "match/MatchLogic.h"
#include "match/TouchUtil.h"

namespace {
// The guide's templates by colour value, None .. Orange; None draws with the red ones.
constexpr PrefabName kLineTemplates[ShootManager::kColorCount] = {
    PrefabName::KTV_EFFECT_RAY_RED,   PrefabName::KTV_EFFECT_RAY_RED,  PrefabName::KTV_EFFECT_RAY_YELLOW,
    PrefabName::KTV_EFFECT_RAY_BLUE,  PrefabName::KTV_EFFECT_RAY_GREEN, PrefabName::KTV_EFFECT_RAY_PURPLE,
    PrefabName::KTV_EFFECT_RAY_PINK,  PrefabName::KTV_EFFECT_RAY_CYAN, PrefabName::KTV_EFFECT_RAY_ORANGE,
};
// Has to keep the same colour order as kLineTemplates, since _ensureGuide reads both tables with
// one index.
constexpr PrefabName kDotTemplates[ShootManager::kColorCount] = {
    PrefabName::KTV_EFFECT_RAY_DOT_RED,    PrefabName::KTV_EFFECT_RAY_DOT_RED,   PrefabName::KTV_EFFECT_RAY_DOT_YELLOW,
    PrefabName::KTV_EFFECT_RAY_DOT_BLUE,   PrefabName::KTV_EFFECT_RAY_DOT_GREEN, PrefabName::KTV_EFFECT_RAY_DOT_PURPLE,
    PrefabName::KTV_EFFECT_RAY_DOT_PINK,   PrefabName::KTV_EFFECT_RAY_DOT_CYAN,  PrefabName::KTV_EFFECT_RAY_DOT_ORANGE,
};
constexpr float kRadToDeg = 57.29578f;
// Distances closer than this count as equal when _chooseLandingCell looks for the nearest empty
// cell.
constexpr float kTieTolerance = 1e-4f;

// Mirrors d about a surface whose normal n must have length 1. For d = (0.6, 0.8) and a right-hand
// wall with n = (-1, 0), the dot product is -0.6 and the result is (-0.6, 0.8).
eng::Vec2 Reflect(eng::Vec2 d, eng::Vec2 n) { return d - n * (2 * eng::Vec2::Dot(d, n)); }

// Does nothing for a part whose node is already gone, so callers can pass pool entries unchecked.
template <class T>
void SetShown(const eng::Ref<T>& part, bool on) {
    if (T* p = part.get()) p->node()->SetActive(on);
}

// A colour's guide parts, made from its template until there are `count`, hidden; parts the
// scene took are made again.
template <class T>
void GrowParts(std::vector<eng::Ref<T>>& parts, size_t count, PrefabName id, eng::Node* root) {
    // Dead entries go first, because the loop below compares size() with the number of usable
    // parts wanted.
    std::erase_if(parts, [](const eng::Ref<T>& p) { return !p; });
    while (root && parts.size() < count) {
        eng::Node* n = InstantiateBoardTemplate(id, root);
        T* part = n ? n->GetComponent<T>() : nullptr;
        // Giving up here also ends the loop: without a new part the size would never reach
        // `count`. Callers must therefore cope with a pool shorter than they asked for.
        if (!part) return;
        n->SetActive(false);
        parts.emplace_back(part);
    }
}

template <class T>
void DestroyParts(std::vector<eng::Ref<T>>& parts) {
    for (auto& part : parts)
        if (T* p = part.get()) eng::Node::Destroy(p->node());
    parts.clear();
}
}  // namespace

// Any value outside the colour range falls back to 0, the None entry, so the result can index the
// template and part arrays directly.
int ShootManager::_index(BubbleColor color) {
    const int i = static_cast<int>(color);
    return i >= 0 && i < kColorCount ? i : 0;
}

// ---- Match lifetime ----

void ShootManager::StartUpdate() {
    UpdatableSingleton<ShootManager>::StartUpdate();
    // StopUpdate raises this too, so an epoch number remembered from before a start or stop no
    // longer matches the current one.
    ++_queueEpoch;
    _flightLeft = 0;  // an older match's flight ends at its next step
    _refillSerial = 0;
    RoutineTask::Get()->Run(_fillQueue(false));
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    // The lowest aim is a fraction of half the board's width, so it grows with the board.
    // _checkAnimTarget compares it with the touch's height above the launch point; with 0 it
    // refuses just the points below the launch.
    _minAimHeight = grid ? grid->GetWidth() * 0.5f * kMinAimFactor : 0.0f;
}

void ShootManager::StopUpdate() {
    UpdatableSingleton<ShootManager>::StopUpdate();
    ++_queueEpoch;
    _flightLeft = 0;
    _queueBusy = false;
    _colorOverride = BubbleColor::None;
    _slotCount = 2;
    _finishQueueTweens();
    _releaseQueue();
    _destroyGuide();
    UseProp(MatchPropKind::None, false, false);
    QueuedProps.clear();
    _passCells.clear();
    _shotKind = MatchPropKind::None;
}

// Keeps the latest finger position, then acts on the match state. On frames without a touch
// _touchPos holds the last point.
void ShootManager::OnTick() {
    if (TouchUtil::IsTouchBegan() || TouchUtil::IsTouching()) {
        eng::Vec2 p = TouchUtil::GetTouchPos();
        _touchPos = {p.x, p.y, 0};
    }
    switch (MatchLogic::Instance().State()) {
        case MatchState::Play:
            // A replay fires from its records alone.
            if (!_queueBusy && !MatchLogic::Instance().IsReplaying) _checkInput();
            break;
        // The step is scaled by the frame time, so the change per second doesn't depend on the
        // frame rate: at 50 frames a second it is +0.2 a frame with a finger down and -0.2
        // without.
        case MatchState::Start:
            // Holding a finger down plays the intro scroll faster.
            BoardCamera::Instance().SpeedIntro((TouchUtil::IsTouching() ? 10.0f : -10.0f) * eng::Time::deltaTime());
            break;
        default: break;
    }
}

// ---- Input ----

bool ShootManager::_toWorld(eng::Camera& camera, eng::Vec2 screen, eng::Vec2& world) const {
    // The window may have been resized since start-up: its current size is the screen.
    if (screen.x < 0 || screen.y < 0 || screen.x >= static_cast<float>(eng::Screen::width()) ||
        screen.y >= static_cast<float>(eng::Screen::height()))
        return false;
    // Written only for a point on the screen; after a false return the caller's `world` is
    // unchanged. The upper bounds are exclusive: on a screen 1080 wide, x = 1079 passes and x =
    // 1080 doesn't.
    world = camera.ScreenToWorld(screen);
    return true;
}

// Holding and releasing test the same zones in the same order: above the top row, on the shooter,
// then the aiming area. Keep the two chains alike, or the guide would promise something other than
// what the release does.
void ShootManager::_checkInput() {
    eng::Camera* camera = SceneRoots::Instance().GetCamera();
    if (!camera) {
        ZLog::Error("ShootManager._checkInput failed, camera is null");
        return;
    }
    eng::Vec2 w;
    if (TouchUtil::IsTouching() && _toWorld(*camera, {_touchPos.x, _touchPos.y}, w)) {
        // In the top dead zone the guide keeps what it showed.
        if (_isAboveTopRow(w)) {
        } else if (_checkSwitch(w)) {
            HideAim();
        } else {
            AimAt(w);
        }
    }
    if (!TouchUtil::IsTouchEnded()) return;
    // A release off the screen leaves everything as it is.
    if (!_toWorld(*camera, TouchUtil::GetTouchPos(), w)) return;
    // Letting go above the top row cancels the shot, although the guide was still showing until
    // then.
    if (_isAboveTopRow(w)) {
        HideAim();
    } else if (_checkSwitch(w)) {
        Switch();
        HideAim();
    } else {
        // The shot flies the trace of the last frame the finger was down.
        if (!_target.DisplayPath.empty() && _isTargetFree()) _fire();
        // The path is empty when the last trace was refused, for example for a touch too low,
        // because _checkAnimTarget clears _target before its checks. Such a release fires nothing.
        HideAim();
    }
}

bool ShootManager::_isAboveTopRow(eng::Vec2 p) const {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    // Without a board every point counts as above it, so _checkInput neither aims, swaps nor
    // fires.
    if (!grid) return true;
    return p.y > grid->GetRowY(BoardCamera::Instance().FirstVisibleRow) + kCellRadius;
}

bool ShootManager::_checkSwitch(eng::Vec2 p) const {
    eng::Node* shooter = MatchLogic::Instance().Shooter();
    if (!shooter) {
        ZLog::Error("ShootManager._checkSwitch failed, shooter is null");
        return false;
    }
    return eng::Vec3::Distance({p.x, p.y, 0}, shooter->position()) <= kSwapRadius;
}

// A missing target cell counts as free, so a trace that ends without meeting a cell can still be
// fired.
bool ShootManager::_isTargetFree() const {
    const BubbleCell* cell = _target.TargetCell;
    const Item* item = cell ? cell->GetItem() : nullptr;
    return !item || !item->BlocksShot();
}

bool ShootManager::_hasLoadedBubble() const {
    // A loaded booster keeps the bubbles queued (hidden), so this holds for it too.
    return !_queue.empty();
}

eng::Vec2 ShootManager::_shooterPos() const {
    eng::Node* shooter = MatchLogic::Instance().Shooter();
    return shooter ? shooter->position().xy() : eng::Vec2{0, 0};
}

// ---- Trace ----

void ShootManager::AimAt(eng::Vec2 p) {
    if (_checkAnimTarget(p))
        ShowAim();
    else
        HideAim();
}

// Follows the shot from wall to wall with circle casts and fills _target. False means that no aim
// is possible: no queued bubble, no shooter or a touch too low. True promises a path to draw but
// not a landing cell, so users of TargetCell must check it for null.
bool ShootManager::_checkAnimTarget(eng::Vec2 p) {
    _target.Clear();
    eng::Node* shooter = MatchLogic::Instance().Shooter();
    if (!_hasLoadedBubble() || !shooter) return false;
    const eng::Vec2 launch = _shooterPos() + eng::Vec2{0, kLaunchOffset};
    if (p.y - launch.y < _minAimHeight) return false;
    _target.AimPoint = p;
    _target.DisplayPath.push_back(launch);
    _target.FlightPath.push_back(launch);

    const uint32_t mask = eng::Physics::LayerBit(SortingLayers::GetGame());
    const float shooterY = shooter->position().y;
    eng::Vec2 dir = (p - launch).Normalized();
    eng::Vec2 origin = launch, normal{0, 0};
    eng::Collider* previous = nullptr;
    // Counting from -1 makes the first wall hit number 0, so with a limit of 2 the shot turns at
    // two walls and ends at the third. The origin is the last contact point on the wall; adding
    // the normal times the cast radius puts the circle's centre back where it touched. The first
    // cast has a zero normal and starts at the launch itself.
    for (int reflections = -1;;) {
        // The wall just reflected from sits out the next cast: starting on it would hit it again.
        eng::RaycastHit hit =
            eng::Physics::CircleCast(origin + normal * kCastRadius, kCastRadius, dir, kCastLength, mask, previous);
        // Nothing in reach: the path runs on for the full cast length and no target cell is set,
        // yet the guide is still drawn.
        if (!hit) {
            const eng::Vec2 end = origin + dir * kCastLength;
            _target.DisplayPath.push_back(end);
            _target.FlightPath.push_back(end);
            return true;
        }
        origin = hit.point;
        eng::Node* node = hit.collider->node();
        BubbleCellView* view = node->GetComponent<BubbleCellView>();
        // A tagged cell ends the trace unless its view is a polygon, which reflects the shot like
        // a wall. A tagged node without a view ends it too, and _onCellHit then sets no cell.
        if (node->CompareTag(BubbleCellView::kTag) && (!view || !view->IsPolygon())) {
            _onCellHit(view, hit.centroid, dir);
            return true;
        }
        // A wall: a side or the top wall, or a rebound cell's outline.
        _target.DisplayPath.push_back(hit.point);
        _target.FlightPath.push_back(hit.point);
        normal = hit.normal;
        // Normalising again keeps rounding from changing the direction's length over several
        // bounces; the path ends above count on length 1.
        dir = Reflect(dir, normal).Normalized();
        // A shot that has come back below the shooter is not followed further. The wall point was
        // added before this test, so the path still includes it.
        if (hit.point.y < shooterY) return true;
        if (++reflections >= kMaxReflections) return true;
        previous = hit.collider;
    }
}

// Finishes the trace at a cell. `centroid` is the centre of the cast circle at the moment of
// contact, not the contact point.
void ShootManager::_onCellHit(BubbleCellView* view, eng::Vec2 centroid, eng::Vec2 dir) {
    BubbleCell* cell = view ? view->GetCell() : nullptr;
    const Item* item = cell ? cell->GetItem() : nullptr;
    // A top-row cell that doesn't block can be hit itself, and the shot then lands in that cell
    // rather than beside it.
    const bool openCeiling = cell && cell->Row == 0 && (!item || !item->BlocksShot());
    if (openCeiling) {
        // The guide ends where the shot's line leaves the top cell's circle.
        const eng::Vec2 centre = cell->GetPosition();
        // The contact point: from the circle's centre, one cast radius towards the cell's centre.
        const eng::Vec2 rim = centroid + (centre - centroid).Normalized() * kCastRadius;
        const float h = GameUtil::PointLineDistance(rim, rim + dir, centre);
        // The chord through the cell is twice the root of r² - h², with h the line's distance from
        // the centre: for h = 0.6 r it is 1.6 r long. The max guards the root against a negative
        // value when the line just grazes the circle.
        _target.DisplayPath.push_back(rim + dir * (2 * std::sqrt(std::max(0.0f, kCellRadiusSq - h * h))));
    } else {
        _target.DisplayPath.push_back(centroid + dir * kCastRadius);
    }
    if (!cell) return;
    _target.HitCell = cell;
    // A hit in the last row: the cells below it must exist to land in.
    if (!cell->GetNeighbour(HexDir::LeftDown) && !cell->GetNeighbour(HexDir::RightDown) && cell->Grid)
        cell->Grid->_addRow(false);
    if (openCeiling) {
        _target.TargetCell = cell;
        _target.FlightPath.push_back(cell->GetPosition());
        return;
    }
    // Needs DisplayPath complete with its end point, since the search starts from the last
    // segment.
    _chooseLandingCell();
}

// Picks the cell the shot comes to rest in, next to the one it hit. If no segment passes a
// neighbour, TargetCell is not set here and FlightPath gets no end cell.
void ShootManager::_chooseLandingCell() {
    const std::vector<eng::Vec2>& path = _target.DisplayPath;
    BubbleCell* hit = _target.HitCell;
    if (path.size() < 2) {
        ZLog::Error("ShootManager._checkAnimTarget faile, path point not enough");
        return;
    }
    // The first neighbour of the hit cell (in HexDir order) that the path's last segment passes,
    // else the one before, and so on back to the launch.
    for (size_t i = path.size() - 1; i-- > 0;) {
        // With three path points, i is 1 and then 0, so the segment into the hit cell is tried
        // before the one from the launch.
        const eng::Vec2 a = path[i], b = path[i + 1];
        BubbleCell* found = nullptr;
        for (HexDir dir : kHexDirs) {
            BubbleCell* n = hit->GetNeighbour(dir);
            if (!n) continue;
            const eng::Vec2 c = n->GetPosition();
            // The dot product rejects cells beyond the segment's end b. With a = (0, 0) and b =
            // (0, 4), a cell at (0.3, 5) gives -4 and fails, while one at (0.3, 3.5) gives 2 and
            // goes on to the distance test.
            if (eng::Vec2::Dot(a - b, c - b) >= 0 && GameUtil::PointLineDistance(a, b, c) <= kCellRadius) {
                found = n;
                break;
            }
        }
        if (!found) continue;
        _target.TargetCell = found;
        // Added before the target may move to another cell below, so the flight path ends at the
        // cell the line passed in either case.
        _target.FlightPath.push_back(found->GetPosition());
        const Item* item = found->GetItem();
        if (item && item->BlocksShot()) {
            // Taken: the empty neighbour of it nearest the hit cell; the shot snaps into it. On
            // the hex grid several are often equally near: the first in direction order wins,
            // whatever the rounding of their positions says.
            BubbleCell* best = nullptr;
            float bestDistance = std::numeric_limits<float>::max();
            const eng::Vec2 centre = hit->GetPosition();
            for (HexDir dir : kHexDirs) {
                BubbleCell* n = found->GetNeighbour(dir);
                // Stricter than the test above: any item rules the cell out here, even one that
                // doesn't block shots.
                if (!n || n->GetItem()) continue;
                const float d = eng::Vec2::Distance(n->GetPosition(), centre);
                // A later cell must be nearer by more than the tolerance. After 0.78500, a
                // distance of 0.78496 is 0.00004 less and doesn't replace the first.
                if (d < bestDistance - kTieTolerance) {
                    bestDistance = d;
                    best = n;
                }
            }
            // Null when the taken cell has no empty neighbour.
            _target.TargetCell = best;
        }
        return;
    }
}

// ---- The guide ----

void ShootManager::ShowAim() {
    ZEventSystem::Dispatch(EventType::OnShooterAim, true);
    BoosterPreview& preview = BoosterPreview::Instance();
    const std::vector<eng::Vec2>& path = _target.DisplayPath;
    switch (_propKind) {
        case MatchPropKind::Rocket: {
            if (path.size() < 2) return;
            const eng::Vec2 from = path[0], aim = _target.AimPoint;
            // The rocket points at the touch.
            float angle = std::acos(std::clamp(eng::Vec2::Dot((aim - from).Normalized(), {0, 1}), -1.0f, 1.0f)) * kRadToDeg;
            // The arc cosine gives the angle from straight up without a side, and positive
            // rotation turns left. An aim 45 degrees to the right therefore becomes -45. The clamp
            // above matters because rounding can push the dot product past 1, where acos has no
            // result.
            if (aim.x >= from.x) angle = -angle;
            if (_propItem && _propItem->GetView()) _propItem->GetView()->setLocalRotationZ(angle);
            preview.ShowRocketPreview(from, aim);
            // Draws the first stretch alone, up to the first wall or cell, even if the trace went
            // on after a bounce.
            _drawBoosterLine(from, path[1]);
            return;
        }
        case MatchPropKind::Bomb:
        case MatchPropKind::Same:
        case MatchPropKind::Horizon:
            if (_target.TargetCell)
                preview.ShowBoosterPreview(_propKind, BubbleColor::None, _target.TargetCell, _target.HitCell);
            else
                preview.HidePreview();
            _drawPath(path, BubbleColor::None);
            return;
        case MatchPropKind::None: {
            // The landing hint in the bubble's colour.
            const BubbleColor color = GetCurrentColor();
            if (_target.TargetCell)
                preview.ShowBoosterPreview(MatchPropKind::None, color, _target.TargetCell, _target.HitCell);
            else
                preview.HidePreview();
            _drawPath(path, color);
            return;
        }
    }
}

// Hides the display but leaves _target as it is, so hiding the guide doesn't discard the trace.
void ShootManager::HideAim() {
    ZEventSystem::Dispatch(EventType::OnShooterAim, false);
    BoosterPreview::Instance().HidePreview();
    _hidePath();
}

// Cheap to call for every draw: parts are made only when this colour's pool is too short, and a
// longer pool is kept for later.
void ShootManager::_ensureGuide(BubbleColor color, size_t count) {
    eng::Node* root = SceneRoots::Instance().GetAimLineRoot();
    const int c = _index(color);
    GrowParts(_aimLines[c], count, kLineTemplates[c], root);
    GrowParts(_aimDots[c], count, kDotTemplates[c], root);
}

// Draws one line and one dot per segment, the dot at the segment's start, so three points give two
// of each and the last point has no dot. The size check keeps an empty path from wrapping the
// unsigned count.
void ShootManager::_drawPath(const std::vector<eng::Vec2>& path, BubbleColor color) {
    const size_t segments = path.size() > 1 ? path.size() - 1 : 0;
    _ensureGuide(color, segments);
    const int shown = _index(color);
    // All colours are visited, not just the shown one, so parts left from another bubble's colour
    // or from a path with more bounces are switched off.
    for (int c = 0; c < kColorCount; ++c) {
        for (size_t i = 0; i < _aimLines[c].size(); ++i) {
            const bool on = c == shown && i < segments;
            if (AimLine* line = _aimLines[c][i].get(); line && on) {
                line->SetPoint(0, path[i].x, path[i].y, 0);
                line->SetPoint(1, path[i + 1].x, path[i + 1].y, 0);
            }
            SetShown(_aimLines[c][i], on);
        }
        for (size_t i = 0; i < _aimDots[c].size(); ++i) {
            const bool on = c == shown && i < segments;
            if (AimDot* dot = _aimDots[c][i].get(); dot && on) dot->SetLocalPos(path[i].x, path[i].y, 0);
            SetShown(_aimDots[c][i], on);
        }
    }
}

void ShootManager::_drawBoosterLine(eng::Vec2 from, eng::Vec2 to) {
    // This method switches on a single line and turns nothing off itself, so whatever was drawn
    // before must go first.
    _hidePath();
    _ensureGuide(BubbleColor::None, 2);
    auto& lines = _aimLines[_index(BubbleColor::None)];
    // The pool can be empty even after _ensureGuide, when the root is missing or a part couldn't
    // be made.
    if (lines.empty() || !lines[0]) return;
    lines[0]->SetPoint(0, from.x, from.y, 0);
    lines[0]->SetPoint(1, to.x, to.y, 0);
    SetShown(lines[0], true);
}

void ShootManager::_hidePath() {
    for (auto& lines : _aimLines)
        for (auto& line : lines) SetShown(line, false);
    for (auto& dots : _aimDots)
        for (auto& dot : dots) SetShown(dot, false);
}

// Empties the pools as well, so the next draw builds new parts from the templates.
void ShootManager::_destroyGuide() {
    for (auto& lines : _aimLines) DestroyParts(lines);
    for (auto& dots : _aimDots) DestroyParts(dots);
}
