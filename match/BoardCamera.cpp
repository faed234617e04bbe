/*
 * Works out the local y of the camera and the shooter for each board mode and applies it at once,
 * through a scroll routine or through tweens. Layouts measure in the visible height, 2 *
 * CameraSize, so _fitCamera has to run before them. The first layout of a match caches offsets
 * that hold kUnset until then; later layouts and the ghost-line moves add them to row positions,
 * which keeps camera, shooter and line at fixed distances. IsScrolling blocks the scroll and drill
 * layouts while a scroll is under way. OnMatchCleared stops what is still moving before the next
 * match.
 */
#include "match/BoardCamera.h"

#include <algorithm>
#include <cmath>

#include "board/BoardTemplates.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/SceneRoots.h"
#include "core/EventType.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/ScreenAdapter.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"
#include "ui/UIViewRoot.h"

// The shooter's halo and the ghost line are what the layout touches of their templates.
BG_UI_BINDING(ShooterEffectBinding, "KTV_ITEM_SHOOTER", {{"effect", eng::ui::Kind<eng::SpriteRenderer>()}});
BG_UI_BINDING(GhostBottomBinding, "KTV_ITEM_GHOST_BOTTOM", {{"", eng::ui::Kind<eng::SpriteRenderer>()}});

namespace {
constexpr float kCell = BubbleGrid::kCellSize;
constexpr float kRow = BubbleGrid::kRowFactor;
constexpr float kRadius = BubbleGrid::kCellRadius;

// A null node is ignored, so callers pass the camera, shooter or ghost line unchecked.
void SetLocalY(eng::Node* node, float y) {
    if (!node) return;
    eng::Vec3 p = node->localPosition();
    node->setLocalPosition({p.x, y, p.z});
}
float LocalY(const eng::Node* node) { return node ? node->localPosition().y : 0.0f; }
eng::Node* Shooter() { return MatchLogic::Instance().Shooter(); }
eng::Node* CameraNode() { return SceneRoots::Instance().GetCameraTransform(); }
}  // namespace

// ---- Building blocks ----

float BoardCamera::RowsHeight(int n) { return n >= 1 ? ((n - 1) * kRow + 1) * kCell : 0.0f; }

// The inverse of RowsHeight, rounded up to whole rows: 0.05 gives 0 and 0.5 gives 1. Negative
// heights also give 0, which _layoutScroll relies on when its gap is below zero.
int BoardCamera::RowsForHeight(float h) {
    if (h <= 0.1f) return 0;
    if (h <= kCell) return 1;
    return static_cast<int>(std::ceil((h / kCell - 1) / kRow + 1));
}

float BoardCamera::_shooterDistance(int columns) {
    float d = ResRef::GetConfigFloat("ShooterFromGridStardard");
    // Past a hundred cells the layout's row counts would overflow: such a setting is unset.
    if (!(d > 0 && d <= 100)) d = kDefaultShooterDistance;
    // Twelve columns with the default distance give 4.317 * 12 / 11, about 4.71.
    if (columns >= 12) d = d * columns / 11.0f;
    return d;
}

// Row numbers grow downwards, so the scan starts at the last row and the first counted item ends
// it. An empty board answers 0, the same as a board with items in row 0 alone.
int BoardCamera::_highestRow(const BubbleGrid& grid, bool countRebound) {
    for (int r = grid.RowCount() - 1; r >= 0; --r) {
        for (int c = 0; c < grid.RowLength(r); ++c) {
            BubbleCell* cell = grid.GetCell(c, r);
            Item* item = cell ? cell->GetItem() : nullptr;
            if (item && (countRebound || !Item::IsRebound(item))) return r;
        }
    }
    return 0;
}

// Callers divide by this height, so a missing view root or a height of 0 falls back to the design
// height.
float BoardCamera::_uiRootHeight() {
    float h = UIViewRoot::Instance ? UIViewRoot::Instance->GetLayerRectHeight() : eng::kDesignHeight;
    return h > 0 ? h : eng::kDesignHeight;
}

BoardCamera::Margins BoardCamera::_screenMargins() const {
    // The UI root's safe-area insets are the screen's safe ratios times its height. The top bar
    // is opaque: the rows start below it.
    const float h = _uiRootHeight();
    // Given h as the visible height, _topBarHeight returns plain UI units, and dividing by h makes
    // them a share. At h 1330 the bottom bar's 133 units are a share of 0.1.
    return {ScreenAdapter::GetSafeTopRatio() + _topBarHeight(h) / h,
            ScreenAdapter::GetSafeBottomRatio() + kBottomBarUnits / h};
}

float BoardCamera::_topBarHeight(float v) const {
    // Drill levels show their own panel instead of the bar.
    if (MatchLogic::Instance().Mode() == LevelMode::Drill) return 0;
    // v over the UI root's height is world units per UI unit: with v 16, a height of 1600 and 100
    // units, the bar is 1 world unit high.
    return v * std::max(0.0f, TopBarUnits) / _uiRootHeight();
}

float BoardCamera::_topShare(const Margins& m) const {
    return m.top + std::max(0.0f, ScreenAdapter::TallMargin() - ScreenAdapter::TallMarginBottom());
}

float BoardCamera::_bottomShare(const Margins& m) const {
    float banner = 0;
    if (BannerShown && ScreenAdapter::Height() > 0)
        banner = static_cast<float>(ScreenAdapter::GetBannerHeight()) / static_cast<float>(ScreenAdapter::Height());
    // The banner and the tall-screen margin overlap, so the larger one counts, not their sum.
    return m.bottom + std::max(banner, ScreenAdapter::TallMarginBottom());
}

// ---- Match lifetime ----

void BoardCamera::LoadFollowSettings() {
    CameraFollowEnabled = ResRef::GetConfigInt("EnableCameraFollow") != 0;
    CameraFollowSpeed = CameraFollowEnabled ? ResRef::GetConfigFloat("CameraFollowSpeed") : 0.0f;
    CameraFollowMinLine = CameraFollowEnabled ? ResRef::GetConfigInt("CameraFollowEnableMinLine") : 0;
}

void BoardCamera::_fitCamera() {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) return;
    const int w = grid->W;
    const Margins m = _screenMargins();
    // The same d + 1 that the layouts set aside for the shooter, plus as many rows as the board
    // has columns.
    const float content = _shooterDistance(w) + RowsHeight(w) + 0.1f + 1;
    // The margins take a share of the screen, so the content is divided by what remains: 12 units
    // with margins of 0.1 and 0.1 need 15, a size of 7.5. The second term is half the height at
    // which the board's width fills the screen; the larger size fits both.
    CameraSize = std::max(content / (1 - m.top - m.bottom) * 0.5f, w * kCell * ScreenAdapter::Aspect() * 0.5f);
    if (eng::Camera* camera = SceneRoots::Instance().GetCamera()) camera->orthographicSize = CameraSize;
}

void BoardCamera::OnMatchCleared(bool full) {
    CameraSize = 0;
    TopBarBackdropShown = false;
    ShooterAnchor = {};
    _shooterOffset = _ghostCameraOffset = _ghostFollowOffset = _ghostLineOffset = _followMark = kUnset;
    _visibleRows = 0;
    // Zeroed before the _tickShake call below, which then takes its ending branch and levels the
    // camera.
    _shakeEndTime = 0;
    // The scroll and the shake belong to the board that is going; the next match lays out anew.
    if (_scrollTween.valid()) _scrollTween.Kill();
    // Left set, this would make the next match's layouts return without doing anything.
    IsScrolling = false;
    if (_ghostSeq.valid()) _ghostSeq.Kill();
    if (_ghostMoveSeq.valid()) _ghostMoveSeq.Kill();
    _ghostMoves = 0;
    // Ends that arrive from now on carry an older epoch and are ignored, so they cannot lower the
    // count of the next match's moves.
    _ghostMoveEpoch = ++s_ghostEpochs;
    MatchLogic::Instance().SetMovingGhostLine(false);
    _tickShake();
    if (!full && MatchLogic::Instance().Mode() != LevelMode::Rotate) _resetCameraY();
    if (eng::Node* line = _ghostBottomLine.get()) eng::Node::Destroy(line);
    _ghostBottomLine = nullptr;
}

void BoardCamera::_resetCameraY() { SetLocalY(CameraNode(), 0); }

// ---- Layouts ----

void BoardCamera::_moveTo(float cameraY, float shooterY, bool intro, bool immediate, int oldBottomRow,
                          int newBottomRow) {
    eng::Node* camera = CameraNode();
    eng::Node* shooter = Shooter();
    if (immediate) {
        SetLocalY(camera, cameraY);
        SetLocalY(shooter, shooterY);
        return;
    }
    // The camera's distance alone decides: below 0.1 the shooter stays put as well.
    if (std::fabs(cameraY - LocalY(camera)) < kMinScroll) return;
    // The routine spans frames, so it gets Refs rather than raw pointers. The last argument is the
    // number of rows the bottom has risen: from row 20 to row 17 it is 3.
    RoutineTask::Get()->Run(_scrollRoutine(eng::Ref<eng::Node>(camera), cameraY, eng::Ref<eng::Node>(shooter), shooterY,
                                          intro, oldBottomRow, oldBottomRow - newBottomRow));
}

eng::Vec3 BoardCamera::_layoutScroll(bool intro, bool immediate) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (IsScrolling || !grid) return {};
    const int w = grid->W;
    const float d = _shooterDistance(w);
    const int e = _highestRow(*grid, intro);
    // Read before BottomRow is overwritten; _moveTo needs both values.
    const int oldBottom = BottomRow;
    BottomRow = e;

    const Margins m = _screenMargins();
    const float v = _visibleHeight(), topShare = _topShare(m), bottomShare = _bottomShare(m);
    const float available = v * (1 - topShare - bottomShare) - (d + 1);
    // Counts the rows whose total height stays strictly below the free height, at most w of them.
    int fit = 0;
    while (fit < w && RowsHeight(fit + 1) < available) ++fit;
    const float fitHeight = RowsHeight(fit);
    // Fixed by the first layout. With 11 rows, the shooter's height below uses row 8 at the least,
    // so it stops climbing once the lowest bubbles are above row 8.
    if (_visibleRows == 0) _visibleRows = std::min(w, fit);

    // d below the bottom of the lowest row, but never above where row _visibleRows - 3 puts it.
    float s = -(std::max(e, _visibleRows - 3) * kRow + 1) * kCell - d;
    // Solved so that the top of a block of fit rows, at s + d + fitHeight, lies the top margin
    // below the screen's upper edge, c + CameraSize. With v 16, a top share of 0.1, d 4.317 and
    // fitHeight 8 this is 1.6 + 4.317 + 8 - 8 = 5.917. Kept for later layouts, so camera and
    // shooter move by equal amounts.
    if (_shooterOffset == kUnset) _shooterOffset = v * topShare + d + fitHeight - CameraSize;
    float c = s + _shooterOffset;

    // The window ends at the lowest row: e 20 and fit 11 show rows 10 to 20. A short board is
    // clamped to row 0.
    FirstVisibleRow = std::max(0, e - fit + 1);
    if (!TopBarBackdropShown) {
        // Without a band of its own the top bar leaves room above that row: the rows seen
        // between the bar's lower edge and that row.
        const float gap = c + CameraSize - _topBarHeight(v) - (grid->GetRowY(FirstVisibleRow) + kRadius);
        FirstVisibleRow = std::max(0, FirstVisibleRow - RowsForHeight(gap));
    }

    if (MatchLogic::Instance().Mode() == LevelMode::Ghost) {
        grid->_addRow(false);
        GhostRow = e + 1;
        // Rows e + 1 and e - 6 are seven apart, the lead that FollowGhost asks for between alien
        // and line. The value is negative, as y falls with the row number.
        _ghostFollowOffset = grid->GetRowY(e + 1) - grid->GetRowY(e - 6);
        _ghostVisibleRows = fit + 1;
        if (_ghostCameraOffset == kUnset) _ghostCameraOffset = c - grid->GetRowY(GhostRow);
        // Placed before the next line measures the camera's distance from it.
        _placeGhostBottomLine();
        if (_ghostLineOffset == kUnset && _ghostBottomLine) _ghostLineOffset = c - LocalY(_ghostBottomLine.get());
    }

    // With rows scrolled out above, the whole view sits 0.1 lower. The shift comes after the
    // offsets are cached, so they do not contain it.
    if (FirstVisibleRow > 0) {
        s -= 0.1f;
        c -= 0.1f;
    }
    _moveTo(c, s, intro, immediate, oldBottom, e);
    // The target, which the shooter may still be scrolling towards.
    return {0, s, 0};
}

eng::Vec3 BoardCamera::_layoutDrill(bool intro, bool immediate) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (IsScrolling || !grid) return {};
    const int w = grid->W;
    const float d = _shooterDistance(w);
    const float h = _uiRootHeight(), v = _visibleHeight();
    const float safeBottom = ScreenAdapter::GetSafeBottomRatio() * v;
    const float safeTop = ScreenAdapter::GetSafeTopRatio() * v;
    const int e = _highestRow(*grid, intro);
    const int oldBottom = BottomRow;
    BottomRow = e;

    // UI units turned into world units: 310 of 1600 with v 16 are 3.1.
    const float panel = v * kDrillPanelUnits / h;
    const float available = v - safeBottom - panel - (d + 1) - safeTop;
    // Rows that fit above the drill panel.
    int n = 0;
    float shown = 0;
    if (available > kCell && w > 0 && e >= 0) {
        // Starts at one row, as the test above made sure that one cell fits, and stops at the e +
        // 1 rows the board has.
        n = 1;
        while (n < std::min(w, e + 1) && RowsHeight(n + 1) < available) ++n;
        shown = RowsHeight(n);
    }
    const float band = v * kDrillCharacterUnits / h;
    const float rest = v - shown - (d + 1) - safeTop;
    float top = rest;
    int k = n;
    // Otherwise the space left above the n rows becomes the top offset and k stays n.
    if (band < rest) {
        // Room for the character's band: count the rows that fit below it.
        top = band;
        k = 0;
        if (w > 0 && e >= 0) {
            while (RowsHeight(k + 1) < available) {
                if (k + 1 == w) break;
                // Rows 0 to e number e + 1, so one last step takes in the whole board. With e 4,
                // ample room and a wide board, k ends at 5 and FirstVisibleRow at 0.
                if (k == e) {
                    ++k;
                    break;
                }
                ++k;
            }
        }
    }
    // Cached so that the rows keep their distance from the screen's top as the board shrinks.
    if (_drillTopOffset == kUnset) _drillTopOffset = top;
    FirstVisibleRow = e - k + 1;
    const float rowTop = FirstVisibleRow <= 0 ? 0.1f : grid->GetRowY(FirstVisibleRow) + kRadius;
    // The panel's offset in UI units: world units times UI height per visible height.
    if (intro) ZEventSystem::Dispatch(EventType::OnUIDrillOffset, h * (_drillTopOffset - panel) / v);
    if (_shooterOffset == kUnset) _shooterOffset = CameraSize - 1 - safeTop;
    // Puts the screen's upper edge, c + CameraSize, at rowTop + _drillTopOffset: 0.1 + 5.5 - 8
    // gives a camera at -2.4 with its edge at 5.6.
    float c = rowTop + _drillTopOffset - CameraSize;
    float s = c - _shooterOffset;
    if (FirstVisibleRow > 0) {
        s -= 0.1f;
        c -= 0.1f;
    }
    _moveTo(c, s, intro, immediate, oldBottom, e);
    return {0, s, 0};
}

void BoardCamera::_layoutRotate() {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) return;
    FirstVisibleRow = 0;
    const Margins m = _screenMargins();
    const float v = _visibleHeight(), d = _shooterDistance(grid->W);
    const float top = v * _topShare(m);
    // The screen's upper edge comes to y top, which leaves exactly the top margin above the
    // board's edge at 0.
    const float cameraY = top - CameraSize;
    // The second value is a floor, one unit above the bottom margin: with CameraSize 8, cameraY -6
    // and a bottom share of 0.1 it is -14 + 1.6 + 1 = -11.4.
    const float shooterY = std::max(top - RowsHeight(grid->H) - (d + 1), cameraY - CameraSize + v * _bottomShare(m) + 1);
    SetLocalY(CameraNode(), cameraY);
    SetLocalY(Shooter(), shooterY);
}

void BoardCamera::UpdateShooterAnchor() {
    // Stays zero when the layout declines to run or the camera-follow case returns early.
    ShooterAnchor = {};
    switch (MatchLogic::Instance().Mode()) {
        case LevelMode::Drill: ShooterAnchor = _layoutDrill(false, false); break;
        case LevelMode::Scroll:
            // A camera that follows the eliminations leaves the shooter where it is.
            if (CameraFollowEnabled && _followMark != kUnset) return;
            ShooterAnchor = _layoutScroll(false, false);
            break;
        default:
            if (eng::Node* shooter = Shooter()) ShooterAnchor = shooter->localPosition();
            break;
    }
}

void BoardCamera::RelayoutBoard() {
    MatchLogic& match = MatchLogic::Instance();
    if (match.State() == MatchState::Start) return;
    // The cached offsets were measured with the old margins; unset, they are worked out again by
    // the layout below.
    _shooterOffset = _ghostCameraOffset = _ghostLineOffset = _drillTopOffset = kUnset;
    _visibleRows = 0;
    // Cleared before the layout, since _bottomShare reads it.
    BannerShown = false;
    switch (match.Mode()) {
        case LevelMode::Drill: _layoutDrill(true, true); break;
        case LevelMode::Rotate: _layoutRotate(); break;
        default: _layoutScroll(true, true); break;
    }
    match._refreshShooterStand();
}

// ---- Ghost line ----

float BoardCamera::_ghostLineY(int row) const {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    const float rowY = grid ? grid->GetRowY(row) : (row * kRow + 0.5f) * -kCell;
    // The line hangs by its scaled half height, so its scale has to be set before this is asked.
    const float scaleY = _ghostBottomLine ? _ghostBottomLine->localScale().y : 1.0f;
    return rowY - kRadius - kGhostLineHalfHeight * scaleY;
}

void BoardCamera::_placeGhostBottomLine() {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) return;
    if (!_ghostBottomLine) {
        eng::Node* root = SceneRoots::Instance().GetGhostBottomLineRoot();
        if (!root) return;
        _ghostBottomLine.Reset(InstantiateBoardTemplate(PrefabName::KTV_ITEM_GHOST_BOTTOM, root));
        if (!_ghostBottomLine) return;
    }
    // Scale first, then position, because _ghostLineY reads the scale. A board 8.64 wide gives
    // 1.2, and the line's centre hangs 0.666 below the row's lower edge.
    const float s = grid->GetWidth() / kGhostLineWidth;
    _ghostBottomLine->setLocalScale({s, s, 1});
    _ghostBottomLine->setLocalPosition({0, _ghostLineY(GhostRow), 0});
}

void BoardCamera::MoveGhostLine(int row, float seconds) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) return;
    // Already names the destination while the nodes are still travelling.
    GhostRow = row;
    const float rowY = grid->GetRowY(row);
    // Needs the offset from an earlier ghost layout; kUnset here would be a huge negative target.
    const float cameraY = rowY + _ghostCameraOffset;
    // A newer move takes over the same nodes.
    if (_ghostMoveSeq.valid()) _ghostMoveSeq.Kill();
    eng::Sequence seq = eng::tw::NewSequence();
    if (eng::Node* line = _ghostBottomLine.get()) seq.Join(eng::tw::LocalMoveY(line, _ghostLineY(row), seconds));
    if (eng::Node* camera = CameraNode()) seq.Join(eng::tw::LocalMoveY(camera, cameraY, seconds));
    if (eng::Node* shooter = Shooter()) seq.Join(eng::tw::LocalMoveY(shooter, cameraY - _shooterOffset, seconds));
    _beginGhostMove();
    // Tied to the kill rather than to completion, so a move replaced halfway gives its count back
    // too.
    seq.OnKill([epoch = _ghostMoveEpoch] { _endGhostMove(epoch); });
    _ghostMoveSeq = seq;
}

void BoardCamera::_beginGhostMove() {
    ++_ghostMoves;
    MatchLogic::Instance().SetMovingGhostLine(true);
}

// Only the current epoch counts, and the match's flag drops when the last move ends. With two
// moves under way, the first end leaves it set.
void BoardCamera::_endGhostMove(uint64_t epoch) {
    if (!HasInstance()) return;
    BoardCamera& camera = Instance();
    if (epoch != camera._ghostMoveEpoch || camera._ghostMoves <= 0) return;
    if (--camera._ghostMoves == 0 && MatchLogic::HasInstance()) MatchLogic::Instance().SetMovingGhostLine(false);
}

void BoardCamera::FollowGhost(int alienRow, float alienY) {
    // The line must be at least seven rows below the alien: with GhostRow 20, row 13 goes on and
    // row 14 returns.
    if (alienRow < 0 || GhostRow < alienRow + 7) return;
    // The alien's y plus the seven-row drop is where the line's row belongs; the camera offset
    // then leads from that row to the camera.
    const float target = alienY + _ghostFollowOffset + _ghostCameraOffset;
    eng::Node* camera = CameraNode();
    if (camera && LocalY(camera) < target) {
        // The view only climbs.
        SetLocalY(camera, target);
        SetLocalY(Shooter(), target - _shooterOffset);
        SetLocalY(_ghostBottomLine.get(), target - _ghostLineOffset);
    }
    MatchLogic::Instance()._dropBelowGhostLine();
}

// ---- Effects ----

void BoardCamera::TrackHighestBubble(float y) {
    if (_followMark == kUnset || y > _followMark) _followMark = y;
}

// Another blast moves the end time on; _tickShake keeps the one tween running.
void BoardCamera::ShakeCamera() { _shakeEndTime = eng::Time::time() + kShakeSeconds; }

void BoardCamera::SpeedIntro(float delta) {
    if (!IsScrolling || !_scrollTween.valid() || !_scrollTween.IsActive()) return;
    _scrollTween.SetTimeScale(std::clamp(_scrollTween.timeScale() + delta, 1.0f, 2.0f));
}

void BoardCamera::TickEffects() {
    _tickGlow();
    if (CameraFollowEnabled) _tickFollow();
    _tickShake();
}

void BoardCamera::_tickGlow() {
    const float dt = eng::Time::deltaTime();
    // Forces the fall on every frame the button is held, so the halo fades out and stays out.
    if (eng::Input::GetMouseButton(eng::MouseButton::Left)) _glowRising = false;
    // Swings between about -2 and 3 at 2 per second, while the alpha is clamped to 0 to 1. The
    // halo therefore fades in half a second and rests for about two seconds fully bright and two
    // fully hidden.
    _glowValue += (_glowRising ? 2.0f : -2.0f) * dt;
    if (_glowRising && _glowValue > 3) _glowRising = false;
    else if (!_glowRising && _glowValue < -2) _glowRising = true;
    eng::Node* shooter = Shooter();
    eng::Node* effect = shooter ? shooter->Find("effect") : nullptr;
    if (!effect) return;
    effect->setLocalRotationZ(effect->localRotationZ() + kGlowTurnSpeed * dt);
    if (auto* sprite = effect->GetComponent<eng::SpriteRenderer>())
        sprite->color = eng::Color::Lerp(eng::Color{1, 1, 1, 0}, eng::Color::White(), eng::Clamp01(_glowValue));
}

void BoardCamera::_tickFollow() {
    eng::Node* camera = CameraNode();
    if (!camera || _followMark == kUnset || MatchLogic::Instance().State() != MatchState::Run) return;
    // True while the mark is at or above the screen's lower edge. With the camera at -10, size 8
    // and a mark of -15 the edge is at -18, so the camera climbs until it passes -7.
    if (CameraSize >= LocalY(camera) - _followMark)
        SetLocalY(camera, LocalY(camera) + CameraFollowSpeed * eng::Time::deltaTime());
}

void BoardCamera::_tickShake() {
    eng::Node* camera = CameraNode();
    if (eng::Time::time() < _shakeEndTime) {
        // Started once and looped without end; the end time decides when it stops.
        if (camera && !(_shakeTween.valid() && _shakeTween.IsActive()))
            _shakeTween = eng::tw::ShakeRotation(camera, 0.1f, 0.5f, 10, 90, true).SetLoops(-1);
        return;
    }
    if (_shakeTween.valid()) {
        _shakeTween.Kill(true);
        _shakeTween = {};
        // A shake can stop at any angle, so the camera is set level again.
        if (camera) camera->setLocalEuler({0, 0, 0});
    }
}
