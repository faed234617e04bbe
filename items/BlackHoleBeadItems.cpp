#include "items/BlackHoleBeadItems.h"

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/CellUse.h"
#include "board/ItemPool.h"
#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"
#include "core/RoutineTask.h"
#include "core/SortingLayers.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(BlackHoleItemBinding, "KTV_ITEM_BLACK_HOLE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });
BG_UI_BINDING(BeadItemBinding, "KTV_ITEM_BEAD",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {

// The shot shrinks to nothing while it slides into the hole.
eng::Sequence ShrinkInto(eng::Node* view, eng::Vec2 hole) {
    view->setLocalScale(1.0f);
    eng::Sequence seq = eng::tw::NewSequence();
    seq.Append(eng::tw::Scale(view, 0.0f, BlackHoleItem::kSwallowTime).SetEase(eng::Ease::OutSine));
    seq.Join(eng::tw::Move(view, {hole.x, hole.y, 0}, BlackHoleItem::kSwallowTime).SetEase(eng::Ease::OutSine));
    return seq;
}

}  // namespace

// ---- BlackHoleItem ----

void BlackHoleItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BLACK_HOLE);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    _sprite.Reset(view ? view->Find("show/sp") : nullptr);
    if (eng::Node* show = _show.get()) _idleEffect.Take(PrefabName::KTV_EFFECT_BLACK_HOLE_OPEN, show, {0, 0, 0});
}

void BlackHoleItem::Show() {
    Item::Show();
    // Dropped effect pools (a level left) took the swirl with them: take a new one.
    if (!_idleEffect.Get())
        if (eng::Node* show = _show.get()) _idleEffect.Take(PrefabName::KTV_EFFECT_BLACK_HOLE_OPEN, show, {0, 0, 0});
    _idleEffect.ToLayer(SortingLayers::GetItemParticle(0));
    RefreshView();
}

bool BlackHoleItem::OnNeighbourAttached(Item* shot) {
    if (shot && IsColorBubble(shot)) RoutineTask::Get()->Run(_swallowRoutine(ItemToken(this), ItemToken(shot)));
    return true;
}

eng::Routine BlackHoleItem::_swallowRoutine(ItemToken self, ItemToken shotUse) {
    Item* hole = self.Get();
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid || !hole || !hole->GetCell()) co_return;
    const eng::Vec2 holeAt = hole->GetCell()->GetPosition();
    BoardLock lock(grid);
    co_await eng::NextFrame();
    if (!lock.Grid()) co_return;

    Item* shot = shotUse.Get();
    if (!shot) {
        lock.Release();
        co_return;
    }
    const bool counts = IsColorBubble(shot);
    BubbleCell* cell = shot->GetCell();
    if (cell && !cell->IsBusy) {
        // Off the board at once: nothing else can pop or move it while it shrinks.
        shot->SetCell(nullptr);
        if (eng::Node* view = shot->GetView()) {
            eng::Sequence seq = ShrinkInto(view, holeAt);
            co_await seq;
        }
        if (!lock.Grid()) {
            // The cleared board did not take the loose shot back.
            if (Item* left = shotUse.Get()) ItemPool::Recycle(left);
            co_return;
        }
        if (Item* left = shotUse.Get()) {
            ItemPool::Recycle(left);
            // A landed bubble counted one more to collect; the hole took it off the board.
            if (counts) left->ReportCollect(cell, 1, 0);
        }
        co_await eng::NextFrame();
        lock.Release();
        co_return;
    }

    // Its cell busy (an effect on it): look again a frame later, and shrink it in its cell.
    co_await eng::NextFrame();
    if (!lock.Grid()) co_return;
    shot = shotUse.Get();
    cell = shot ? shot->GetCell() : nullptr;
    if (shot && cell && !cell->IsBusy) {
        if (eng::Node* view = shot->GetView()) {
            eng::Sequence seq = ShrinkInto(view, holeAt);
            co_await seq;
        }
        if (!lock.Grid()) co_return;
        // Whatever took the shot meanwhile counted it itself.
        if (Item* left = shotUse.Get()) {
            BubbleCell* at = left->GetCell();
            ItemPool::Recycle(left);
            if (counts) left->ReportCollect(at, 1, 0);
        }
    }
    lock.Release();
}

// ---- BeadItem ----

void BeadItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BEAD);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
}

bool BeadItem::OnNeighbourAttached(Item* shot) {
    // The token first: once popped, the shot's object may serve another item.
    ItemToken shotUse(shot);
    if (shot) shot->Eliminate(false, true);
    Burst(shotUse);
    Eliminate(false, true);
    return true;
}

bool BeadItem::OnBlast() {
    Burst(ItemToken());
    Eliminate(false, true);
    return false;
}

void BeadItem::Burst(ItemToken shot) { RoutineTask::Get()->Run(_burstRoutine(ItemToken(this), shot)); }

bool BeadItem::IsTarget(BubbleCell* cell) { return cell && cell->GetItem() && !cell->IsBusy && !cell->IsAnchor(); }

eng::Routine BeadItem::_burstRoutine(ItemToken self, ItemToken shot) {
    auto* bead = static_cast<BeadItem*>(self.Get());
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!bead || !bead->GetCell() || !grid) co_return;
    const CellUse from(bead->GetCell());
    const int shots = bead->GetShotCount();
    BoardLock lock(grid);
    if (shot) {
        co_await eng::NextFrame();
        if (!lock.Grid()) co_return;
        if (Item* left = shot.Get(); left && left->GetCell() && !left->GetCell()->IsBusy) left->Eliminate(false, true);
    }
    for (int k = 0; k < shots; ++k) {
        // Never its own cell: a blast's bead is still there in this step.
        BubbleCell* target = Item::GetRandomCell([&from](BubbleCell* c) { return c != from.Get() && IsTarget(c); });
        if (!target) continue;
        BubbleCell* at = from.Get();
        ParticleObject* effect = at ? ParticleMgr::Instance().PlayAtCell(at, PrefabName::KTV_EFFECT_BEAD, 0) : nullptr;
        // No effect to throw (its template missing): the rest of the throws are dropped.
        if (!effect) break;
        const CellUse hit(target);
        RoutineTask::Get()->Run(Item::FlyEffectToCell(effect, target, false, [hit] {
            if (BubbleCell* cell = hit.Get()) cell->Blast();
        }));
    }
    lock.Release();
}
