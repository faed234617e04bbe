#include <algorithm>
#include <cmath>
#include <memory>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/SceneRoots.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"

// The board's two multi-frame moves: the scroll after a layout and the ghost line's climb.

namespace {

// Shared by a scroll routine and its tween's updates.
struct ScrollProgress {
    float progress = 0;
    int rowsCrossed = 0;
    int rowsHandled = 0;
    int oldBottomRow = 0;
    int16_t dropCount = 0;
    eng::Vec3 cameraFrom, cameraTo, shooterFrom, shooterTo;
    eng::Ref<eng::Node> camera, shooter;
    BoardToken board;
};

// The rows the camera scrolls past fall, one at a time, as the progress passes each 1/n.
void DropPassedRows(ScrollProgress& p) {
    if (p.rowsCrossed <= 0) return;
    const int k = static_cast<int>(p.progress * p.rowsCrossed);
    if (k <= p.rowsHandled) return;
    p.rowsHandled = k;
    const int row = p.oldBottomRow - k + 1;
    BubbleGrid* grid = p.board.Get();
    if (!grid || row < 1 || row >= grid->RowCount()) return;
    for (int c = 0; c < grid->RowLength(row); ++c) {
        BubbleCell* cell = grid->GetCell(c, row);
        if (Item* item = cell ? cell->GetItem() : nullptr) item->Drop(p.dropCount, 0, 1);
    }
}

void StepScroll(ScrollProgress& p) {
    DropPassedRows(p);
    const float t = eng::Clamp01(p.progress);
    if (eng::Node* camera = p.camera.get()) camera->setLocalPosition(eng::Vec3::Lerp(p.cameraFrom, p.cameraTo, t));
    if (eng::Node* shooter = p.shooter.get()) shooter->setLocalPosition(eng::Vec3::Lerp(p.shooterFrom, p.shooterTo, t));
}

eng::Vec3 WithY(eng::Vec3 v, float y) { return {v.x, y, v.z}; }

}  // namespace

eng::Routine BoardCamera::_scrollRoutine(eng::Ref<eng::Node> camera, float cameraY, eng::Ref<eng::Node> shooter,
                                        float shooterY, bool intro, int oldBottomRow, int rowsCrossed) {
    auto p = std::make_shared<ScrollProgress>();
    p->rowsCrossed = rowsCrossed;
    p->oldBottomRow = oldBottomRow;
    p->camera = camera;
    p->shooter = shooter;
    p->board = BoardToken(MatchLogic::Instance().Grid());
    if (_scrollTween.valid()) _scrollTween.Kill();
    IsScrolling = true;
    if (eng::Node* c = camera.get()) p->cameraFrom = c->localPosition();
    if (eng::Node* s = shooter.get()) p->shooterFrom = s->localPosition();
    p->cameraTo = WithY(p->cameraFrom, cameraY);
    p->shooterTo = WithY(p->shooterFrom, shooterY);
    const float speed = intro ? kIntroScrollSpeed : kScrollSpeed;
    const float duration = std::max(std::fabs(p->cameraFrom.y - cameraY) / speed, kMinScrollSeconds);
    eng::Tween tween = eng::tw::Float(0, 1, duration, [p](float v) {
                           p->progress = v;
                           StepScroll(*p);
                       }).SetEase(eng::Ease::OutSine);
    _scrollTween = tween;
    co_await tween;
    // A newer scroll owns the flag once it has replaced this one's tween.
    if (_scrollTween == tween) IsScrolling = false;
    // The rows it passed are a drop like any other: a big one makes the character cheer.
    if (p->board && p->dropCount > 0) MatchLogic::Instance().OnBubblesDropped(p->dropCount);
}

eng::Routine BoardCamera::_followRoutine(int alienRow) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (alienRow < 0 || !grid) co_return;
    int target;
    if (alienRow <= 5) {
        // Six rows from the top the line stops at row 7.
        target = 7;
        if (GhostRow < 8) co_return;
    } else {
        target = GhostRow + 1;
        for (int r = std::min(GhostRow, grid->RowCount() - 1); r >= 0; --r) {
            bool held = false;
            for (int c = 0; c < grid->RowLength(r) && !held; ++c) {
                BubbleCell* cell = grid->GetCell(c, r);
                held = cell && cell->GetItem();
            }
            if (held) {
                target = r + 1;
                break;
            }
        }
    }
    // The line never moves down.
    if (target >= GhostRow) co_return;

    eng::Sequence seq = eng::tw::NewSequence();
    eng::Node* line = _ghostBottomLine.get();
    eng::Node* camera = SceneRoots::Instance().GetCameraTransform();
    eng::Node* shooter = MatchLogic::Instance().Shooter();
    // One 0.1 s step per row, line, camera and shooter together.
    int step = 0;
    for (int k = GhostRow - 1; k >= target; --k, ++step) {
        const float at = step * kGhostStepSeconds;
        const float cameraY = grid->GetRowY(k) + _ghostCameraOffset;
        if (line) seq.Insert(at, eng::tw::LocalMoveY(line, _ghostLineY(k), kGhostStepSeconds).SetEase(eng::Ease::Linear));
        if (camera) seq.Insert(at, eng::tw::LocalMoveY(camera, cameraY, kGhostStepSeconds).SetEase(eng::Ease::Linear));
        if (shooter)
            seq.Insert(at, eng::tw::LocalMoveY(shooter, cameraY - _shooterOffset, kGhostStepSeconds).SetEase(eng::Ease::Linear));
        seq.InsertCallback(at + kGhostStepSeconds, [this, k] {
            GhostRow = k;
            FirstVisibleRow = std::max(0, k - _ghostVisibleRows + 1);
            MatchLogic::Instance()._dropBelowGhostLine();
        });
    }
    _ghostSeq = seq;
    // The line counts as moving until the climb ends, a stop of the routine included.
    struct MoveHold {
        uint64_t epoch;
        bool held = true;
        void Release() {
            if (held) _endGhostMove(epoch);
            held = false;
        }
        ~MoveHold() { Release(); }
    };
    _beginGhostMove();
    MoveHold hold{_ghostMoveEpoch};
    co_await seq;
    hold.Release();
}
