#pragma once
#include <limits>

#include "board/BoardLock.h"
#include "core/Singleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace eng {
class Node;
}

class BubbleGrid;

// Where the board camera stands and where the shooter sits below the bubbles, for every board
// mode, and the camera's small per-frame effects (follow, shake, the shooter's glow). The match
// drives it: _fitCamera when a match is built, the mode's first layout in the start sequence,
// UpdateShooterAnchor after each turn, RelayoutBoard when the banner may have gone, TickEffects
// in its tick and OnMatchCleared in ClearMatch. Layouts compute targets; moves over several
// frames are the scroll and ghost-line routines (BoardCameraScroll.cpp).
//
// Positions are local y values in the game origin's space (camera and shooter alike); x is
// never changed. Board geometry: a cell is 0.785 wide, row r's centre is at GetRowY(r), the
// board's top edge at y 0.
//
//   BoardCamera& cam = BoardCamera::Instance();
//   cam._fitCamera();                         // once per match
//   cam._layoutScroll(true, false);           // the intro scroll of a Scroll level
//   if (!cam.IsScrolling) ...                // the start sequence waits for it
class BoardCamera : public Singleton<BoardCamera> {
public:
    // The value of a cached offset that a layout has not computed yet.
    static constexpr float kUnset = -std::numeric_limits<float>::max();
    static constexpr float kDefaultShooterDistance = 4.317f;
    // UI units kept free at the bottom for the HUD's bottom bar, and the drill bands at the top.
    static constexpr float kBottomBarUnits = 133.0f;
    static constexpr float kDrillPanelUnits = 310.0f;
    static constexpr float kDrillCharacterUnits = 550.0f;
    // Moves smaller than this are not animated.
    static constexpr float kMinScroll = 0.1f;
    static constexpr float kIntroScrollSpeed = 12.0f;
    static constexpr float kScrollSpeed = 10.0f;
    static constexpr float kMinScrollSeconds = 0.5f;
    static constexpr float kShakeSeconds = 0.25f;
    static constexpr float kGhostStepSeconds = 0.1f;
    static constexpr float kGlowTurnSpeed = 100.0f;
    // The ghost line's template is this wide at scale 1 and hangs this far below its row.
    static constexpr float kGhostLineWidth = 7.2f;
    static constexpr float kGhostLineHalfHeight = 0.555f;

    // ---- Layout state (read by the shooter, the HUD, items and the colour advisor) ----

    // The board camera's orthographic size (half the visible height), set once per match.
    float CameraSize = 0;
    // The shooter's resting local position after the last turn's layout; zero until laid out.
    eng::Vec3 ShooterAnchor{};
    // The first row on screen; rows above it are scrolled out.
    int FirstVisibleRow = 0;
    // The lowest occupied row found by the last layout.
    int BottomRow = 0;
    // The ad banner covers the bottom of the screen (written by the HUD).
    bool BannerShown = false;
    // The HUD's top bar has a band of its own (written by the HUD).
    bool TopBarBackdropShown = false;
    // UI units the HUD's top bar covers below the safe area (written by the HUD; 0 without
    // one). Outside drill levels the layouts keep the board's rows below it.
    float TopBarUnits = 0;
    // A scroll routine runs; layouts refuse to run meanwhile.
    bool IsScrolling = false;
    // Ghost levels: the row of the ghost bottom line.
    int GhostRow = 0;
    // Camera follow, from the desktop settings (off unless "EnableCameraFollow" is set).
    bool CameraFollowEnabled = false;
    float CameraFollowSpeed = 0;
    int CameraFollowMinLine = 0;

    // ---- Match lifetime ----

    // Reads the camera-follow settings (CreateMatch).
    void LoadFollowSettings();
    // Sizes the board camera so that the board's full width and as many rows as it has
    // columns, the shooter and the bars fit (CreateMatch).
    void _fitCamera();
    // ClearMatch: the cached offsets and the follow mark forgotten, the ghost line destroyed,
    // a running scroll and shake stopped; a partial clear outside Rotate levels also puts the
    // camera back at y 0.
    void OnMatchCleared(bool full);
    // The camera's local y back to 0 (x and z kept).
    void _resetCameraY();

    // ---- Layouts; each answers the shooter's target (0, y, 0), zero when it did nothing ----

    // Scroll and Ghost levels. intro: the first layout of a match (rebound walls count for the
    // bottom row, the scroll is faster); immediate: place at once instead of scrolling.
    eng::Vec3 _layoutScroll(bool intro, bool immediate);
    // Drill levels: the drill panel and character band at the top.
    eng::Vec3 _layoutDrill(bool intro, bool immediate);
    // Rotate levels: the board's top edge at the top margin, nothing moves afterwards.
    void _layoutRotate();
    // After each turn: the mode's layout, or the shooter where it stands.
    void UpdateShooterAnchor();
    // After a store purchase (the banner may be gone): lays the board out again at once.
    void RelayoutBoard();

    // ---- Ghost levels ----

    // The ghost line's local y for a row.
    float _ghostLineY(int row) const;
    // Moves line, camera and shooter to a row over the given seconds (the alien's walk).
    void MoveGhostLine(int row, float seconds);
    // At each step of the alien's walk (its path cell's row and its view's local y): the view
    // climbs behind it, never down.
    void FollowGhost(int alienRow, float alienY);
    eng::Node* GhostBottomLine() const { return _ghostBottomLine.get(); }
    // Rows that fit on screen, plus one (the alien's walk keeps the first shown row by it).
    int GhostVisibleRows() const { return _ghostVisibleRows; }

    // ---- Effects ----

    // Raises the follow mark to y when it is higher (eliminated groups, camera follow on).
    void TrackHighestBubble(float y);
    // A quarter second of camera shake (blasts).
    void ShakeCamera();
    // The intro scroll's playback speed moves by delta, within 1 and 2 (touch speeds it up).
    void SpeedIntro(float delta);
    // The match's per-frame effects: the shooter glow, the camera follow, the shake.
    void TickEffects();

    // ---- Routines (run on a RoutineTask) ----

    // Moves camera and shooter to their targets, dropping the rows it scrolls past.
    eng::Routine _scrollRoutine(eng::Ref<eng::Node> camera, float cameraY, eng::Ref<eng::Node> shooter,
                               float shooterY, bool intro, int oldBottomRow, int rowsCrossed);
    // Ghost levels, at turn end: raises the ghost line row by row behind the climbing alien
    // (the row of its path cell; a negative row is no alien).
    eng::Routine _followRoutine(int alienRow);

    // ---- Building blocks ----

    // Height of n rows (0 for none).
    static float RowsHeight(int n);
    // Rows needed to cover a height: 0 up to 0.1, 1 up to one cell, then by row spacing.
    static int RowsForHeight(float h);
    // Between the lowest shown row and the shooter: the "ShooterFromGridStardard" setting
    // (4.317 when unset), scaled up on boards of 12 or more columns.
    static float _shooterDistance(int columns);
    // The lowest row holding a main item that counts (rebound walls only with the flag); 0.
    static int _highestRow(const BubbleGrid& grid, bool countRebound);
    // Camera y - shooter y; kUnset until the first layout.
    float ShooterOffset() const { return _shooterOffset; }
    float GhostCameraOffset() const { return _ghostCameraOffset; }
    float GhostFollowOffset() const { return _ghostFollowOffset; }
    int VisibleRows() const { return _visibleRows; }
    float FollowMark() const { return _followMark; }
    const eng::Tween& ScrollTween() const { return _scrollTween; }
    float GlowValue() const { return _glowValue; }

private:
    friend class Singleton<BoardCamera>;
    BoardCamera() = default;

    // The screen margins as shares of the UI root's height.
    struct Margins {
        float top = 0, bottom = 0;
    };
    Margins _screenMargins() const;
    // The top bar's height in world units, for a visible height v.
    float _topBarHeight(float v) const;
    static float _uiRootHeight();
    float _visibleHeight() const { return 2 * CameraSize; }
    float _topShare(const Margins& m) const;
    float _bottomShare(const Margins& m) const;
    // Places camera and shooter at once, or scrolls there when the camera moves 0.1 or more.
    void _moveTo(float cameraY, float shooterY, bool intro, bool immediate, int oldBottomRow, int newBottomRow);
    void _placeGhostBottomLine();
    void _tickGlow();
    void _tickFollow();
    void _tickShake();

    int _visibleRows = 0;
    float _shooterOffset = kUnset;
    float _drillTopOffset = kUnset;
    int _ghostVisibleRows = 0;
    float _ghostCameraOffset = kUnset;
    float _ghostFollowOffset = kUnset;
    float _ghostLineOffset = kUnset;
    float _followMark = kUnset;
    double _shakeEndTime = 0;
    eng::Tween _shakeTween;
    eng::Tween _scrollTween;
    eng::Sequence _ghostSeq;
    eng::Sequence _ghostMoveSeq;
    // The line moves under way (MoveGhostLine's sequences, _followRoutine): the match's
    // IsMovingGhostLine while any runs. A clear starts a new epoch, so a stale end counts nothing.
    void _beginGhostMove();
    // Safe from a tween callback or a routine frame that outlives this camera.
    static void _endGhostMove(uint64_t epoch);
    static inline uint64_t s_ghostEpochs = 0;
    int _ghostMoves = 0;
    uint64_t _ghostMoveEpoch = ++s_ghostEpochs;
    float _glowValue = 0;
    bool _glowRising = true;
    eng::Ref<eng::Node> _ghostBottomLine;
};
