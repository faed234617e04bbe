/*
 * Lets a lava item drip once per turn step: the routine finds the cells below, locks the board,
 * flies a pooled drop effect to them and blasts them when it lands. Targets are fixed before the
 * fall and blasted even if their contents change on the way. A blast on the lava itself removes
 * it, while its glow is borrowed from the effect pool and checked at every Show.
 */
#include "items/LavaItem.h"

#include <cmath>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"
#include "core/RoutineTask.h"
#include "core/SortingLayers.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(LavaItemBinding, "KTV_ITEM_LAVA",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

void LavaItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_LAVA);
    _view.Reset(view);
    eng::Node* show = view ? view->Find("show") : nullptr;
    _show.Reset(show);
    if (show) _idleEffect.Take(PrefabName::KTV_EFFECT_LAVA, show, {0, 0, 0});
}

void LavaItem::Show() {
    Item::Show();
    // A dropped effect pool took the glow with it: a new one.
    if (!_idleEffect.Get())
        if (eng::Node* show = _show.get()) _idleEffect.Take(PrefabName::KTV_EFFECT_LAVA, show, {0, 0, 0});
    _idleEffect.ToLayer(SortingLayers::GetItemParticle(0));
}

bool LavaItem::OnBlast() {
    Eliminate(false, true);
    return false;
}

void LavaItem::OnTurnStep() { RoutineTask::Get()->Run(_dropRoutine(ItemToken(this))); }

CellGroup* LavaItem::FindTargetsBelow(BubbleCell* cell) {
    CellGroup* group = CellGroup::Get();
    // A null cell gives an empty group rather than null, so the caller can release the result in
    // every case.
    BubbleGrid* grid = cell ? cell->Grid : nullptr;
    if (!grid) return group;
    const float x0 = cell->GetPosition().x;
    for (int r = cell->Row + 1; r < grid->RowCount(); ++r) {
        bool occupied = false;
        for (int c = 0; c < grid->RowLength(r); ++c) {
            BubbleCell* below = grid->GetCell(c, r);
            // In the row just below, two cells lie half a pitch to either side (about 0.39) and
            // both count; a cell a full 0.785 away fails against 0.775.
            if (!below || std::fabs(below->GetPosition().x - x0) >= kReach) continue;
            group->Cells.push_back(below);
            occupied = occupied || below->GetItem();
        }
        if (occupied) return group;
        // An empty row is passed through, so its cells must not stay among the targets.
        group->Cells.clear();
    }
    return group;
}

eng::Routine LavaItem::_dropRoutine(ItemToken token) {
    Item* self = token.Get();
    BubbleCell* cell = self ? self->GetCell() : nullptr;
    BubbleGrid* grid = cell ? cell->Grid : nullptr;
    if (!grid) co_return;
    // The targets are kept in the routine's own list; the pooled group goes back at once.
    BubbleCell* targets[2] = {};
    int count = 0;
    {
        CellGroup* group = FindTargetsBelow(cell);
        count = static_cast<int>(group->Cells.size());
        for (int i = 0; i < count && i < 2; ++i) targets[i] = group->Cells[static_cast<size_t>(i)];
        CellGroup::Release(group);
    }
    if (count != 1 && count != 2) co_return;
    eng::Vec2 aim = targets[0]->GetPosition();
    if (count == 2) aim = (aim + targets[1]->GetPosition()) * 0.5f;

    BoardLock lock(grid);
    ParticleMgr& effects = ParticleMgr::Instance();
    ParticleObject* drop = effects.PlayAtCell(cell, PrefabName::KTV_EFFECT_LAVA_DROP, 0);
    eng::Node* root = drop ? drop->Root() : nullptr;
    if (!root) co_return;
    // A changed epoch after the fall means the drop no longer belongs to the current pool, so it
    // must not be recycled there.
    const uint64_t epoch = effects.Epoch();
    // Speed-based: the third argument is units per second, so a fall of 2.5 units takes half a
    // second.
    eng::Tween fall = eng::tw::LocalMove(root, {aim.x, aim.y, 0}, kDropSpeed).SetSpeedBased().SetEase(eng::Ease::InCubic);
    co_await fall;
    if (ParticleMgr::Instance().Epoch() == epoch) ParticleMgr::Instance().Recycle(drop);
    if (!lock.Grid()) co_return;
    for (int i = 0; i < count; ++i) targets[i]->Blast();
    lock.Release();
}
