#pragma once
#include "core/UpdatableSingleton.h"

// The level editor's manager. Ticks while the editor runs the board (started by
// MatchLogic::EnterEditor, stopped by MatchLogic::ClearMatch) and shows the editor's touch
// receiver meanwhile. Its outline switch shows the outline of every cell in editor mode.
class EditorMgr : public UpdatableSingleton<EditorMgr> {
public:
    void StartUpdate() override;
    void StopUpdate() override;

    bool IsOutlineOn() const { return _outlineOn; }
    // Sets the switch and every cell view's outline of the match's board.
    void SetOutlineOn(bool on);

private:
    friend class Singleton<EditorMgr>;
    EditorMgr() = default;
    void _showTouchReceiver(bool on);

    bool _outlineOn = false;
};
