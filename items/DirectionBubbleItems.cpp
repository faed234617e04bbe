/*
 * Turns a trigger on the bubble into a timed line of blasts. A landing neighbour and a blast both
 * end in Fire, which starts _shootRoutine; the routine takes the bubble off the board first and
 * then walks from cell to cell by itself. It therefore works on what it took before the removal:
 * the start cell, the direction and a token. _dir is set by Show and stepped by OnTurnStep, and
 * RefreshView has to follow each change for the arrow to match.
 */
#include "items/DirectionBubbleItems.h"

#include "board/BoardLock.h"
#include "board/BoardTemplates.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/CellUse.h"
#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(BubbleDirItemBinding, "KTV_ITEM_BUBBLE_DIR",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/arrow", eng::ui::Kind<eng::Node>()},
              });

void BubbleDirLeftItem::OnClear() {
    Item::OnClear();
    // A line still running belongs to the old life: the next show may fire again.
    _firing = false;
}

void BubbleDirLeftItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BUBBLE_DIR);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    _arrow.Reset(_show ? _show->Find("arrow") : nullptr);
    if (eng::Node* arrow = _arrow.get()) InstantiateBoardTemplate(PrefabName::KTV_EFFECT_BUBBLE_DIR_ARROW, arrow);
}

void BubbleDirLeftItem::Show() {
    Item::Show();
    // Set again on each show, because a reused bubble may still hold the direction it had turned
    // to in its last life.
    _dir = GetStartDir();
    RefreshView();
}

bool BubbleDirLeftItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    Fire();
    return true;
}

bool BubbleDirLeftItem::OnBlast() {
    Fire();
    return false;
}

// Angles grow counterclockwise and the unmirrored art points left, at 180. LeftUp is 180 - 60 =
// 120. A right-hand direction starts from the mirrored arrow at 0, so RightUp is 0 + 60 = 60 and
// RightDown is 0 - 60, the same as 300 in GetShotRotation.
float BubbleDirLeftItem::GetArrowRotation(HexDir dir) {
    switch (dir) {
        case HexDir::LeftUp: return -60;
        case HexDir::RightUp: return 60;
        case HexDir::RightDown: return -60;
        case HexDir::LeftDown: return 60;
        default: return 0;
    }
}

bool BubbleDirLeftItem::IsArrowMirrored(HexDir dir) {
    return dir == HexDir::RightUp || dir == HexDir::Right || dir == HexDir::RightDown;
}

float BubbleDirLeftItem::GetShotRotation(HexDir dir) {
    switch (dir) {
        case HexDir::LeftUp: return 120;
        case HexDir::RightUp: return 60;
        case HexDir::RightDown: return 300;
        case HexDir::LeftDown: return 240;
        case HexDir::Left: return 180;
        default: return 0;
    }
}

HexDir BubbleDirLeftItem::NextClockwise(HexDir dir) {
    switch (dir) {
        case HexDir::LeftUp: return HexDir::RightUp;
        case HexDir::RightUp: return HexDir::Right;
        case HexDir::Right: return HexDir::RightDown;
        case HexDir::RightDown: return HexDir::LeftDown;
        case HexDir::LeftDown: return HexDir::Left;
        case HexDir::Left: return HexDir::LeftUp;
        default: return dir;
    }
}

void BubbleDirLeftItem::RefreshView() {
    eng::Node* arrow = _arrow.get();
    if (!arrow) return;
    arrow->setLocalRotationZ(GetArrowRotation(_dir));
    arrow->setLocalScale({IsArrowMirrored(_dir) ? -1.0f : 1.0f, 1, 1});
}

void BubbleDirLeftItem::OnTurnStep() {
    _dir = NextClockwise(_dir);
    RefreshView();
}

void BubbleDirLeftItem::Fire() {
    // Gone from the board with its first trigger: a second one in the same frame does nothing.
    if (_firing || !_cell) return;
    RoutineTask::Get()->Run(_shootRoutine(ItemToken(this)));
}

eng::Routine BubbleDirLeftItem::_shootRoutine(ItemToken self) {
    auto* bubble = static_cast<BubbleDirLeftItem*>(self.Get());
    BubbleCell* start = bubble ? bubble->GetCell() : nullptr;
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!start || !grid) co_return;
    BoardLock lock(grid);
    // Copied before Eliminate: once the bubble is gone it may be reused and turned, while the line
    // must keep its course.
    const HexDir dir = bubble->_dir;
    bubble->_firing = true;
    bubble->Eliminate(false, true);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_ROCKET, 0.1f, 1.0f);
    if (ParticleObject* shot = ParticleMgr::Instance().PlayAtCell(start, PrefabName::KTV_EFFECT_BUBBLE_DIR_ARROW_SHOOT, 2))
        if (eng::Node* root = shot->Root()) root->setLocalRotationZ(GetShotRotation(dir));
    CellUse current(start);
    co_await eng::WaitSeconds(kOpeningDelay);
    if (!lock.Grid()) co_return;
    const int firstRow = MatchLogic::Instance().FirstVisibleRow();
    while (true) {
        BubbleCell* cell = current.Get();
        // The row test comes before the blast, so the first visible row is still hit and the one
        // above it is not: with firstRow 3, a line going up from row 5 blasts rows 5, 4 and 3. A
        // null cell, such as a missing neighbour at the edge, ends the line too.
        if (!cell || cell->Row < firstRow) break;
        cell->Blast();
        co_await eng::WaitSeconds(kStepDelay);
        if (!lock.Grid()) co_return;
        cell = current.Get();
        current = CellUse(cell ? cell->GetNeighbour(dir) : nullptr);
    }
    // A reused bubble is not reached through the old token, so a finished line cannot lower the
    // flag of a later one.
    if (auto* item = static_cast<BubbleDirLeftItem*>(self.Get())) item->_firing = false;
    lock.Release();
}
