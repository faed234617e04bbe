#include "editor/EditorMgr.h"

#include "board/BubbleCellView.h"
#include "board/BubbleGrid.h"
#include "board/SceneRoots.h"
#include "editor/EditorTouchReceiver.h"
#include "engine/core/Node.h"
#include "match/MatchLogic.h"

void EditorMgr::StartUpdate() {
    UpdatableSingleton<EditorMgr>::StartUpdate();
    _showTouchReceiver(true);
}

void EditorMgr::StopUpdate() {
    UpdatableSingleton<EditorMgr>::StopUpdate();
    _showTouchReceiver(false);
}

void EditorMgr::_showTouchReceiver(bool on) {
    if (EditorTouchReceiver* touch = SceneRoots::Instance().GetEditorTouchReceiver()) touch->node()->SetActive(on);
}

void EditorMgr::SetOutlineOn(bool on) {
    _outlineOn = on;
    if (BubbleGrid* grid = MatchLogic::Instance().Grid())
        grid->ForEachCell([on](BubbleCell* cell) {
            if (BubbleCellView* view = cell->GetView()) view->SetOutlineVisible(on);
        });
}
