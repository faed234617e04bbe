#include "items/BombItems.h"

#include <utility>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ParticleMgr.h"
#include "core/RoutineTask.h"
#include "core/SortingLayers.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "match/BoardCamera.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(BubbleBombItemBinding, "KTV_ITEM_BUBBLE_BOMB",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });
BG_UI_BINDING(BubbleHorizonItemBinding, "KTV_ITEM_BUBBLE_HORIZON",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/effect", eng::ui::Kind<eng::Node>()},
              });

namespace {

eng::Node* Part(eng::Node* from, const char* path) { return from ? from->Find(path) : nullptr; }

// One explosion's report to its chain: made when the explosion is set, it reports the end once,
// at the routine's last step or, should the routine be stopped, when its frame goes.
class ChainReport {
public:
    explicit ChainReport(std::shared_ptr<BubbleBombItem::Chain> chain) : _chain(std::move(chain)) {
        if (_chain) ++_chain->pending;
    }
    ~ChainReport() { Done(); }
    ChainReport(const ChainReport&) = delete;
    ChainReport& operator=(const ChainReport&) = delete;
    void Done() {
        if (_chain) --_chain->pending;
        _chain.reset();
    }

private:
    std::shared_ptr<BubbleBombItem::Chain> _chain;
};

}  // namespace

// ---- BubbleBombItem ----

void BubbleBombItem::OnClear() {
    _swell.Kill(false);
    if (eng::Node* show = _show.get()) show->setLocalScale({1, 1, 1});
    Item::OnClear();
    _fired = false;
}

void BubbleBombItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BUBBLE_BOMB);
    _view.Reset(view);
    _show.Reset(Part(view, "show"));
    // The bomb's own renderers are listed before the fuse joins, so that the fuse keeps the
    // item-particle layer whatever layer the bomb is put on.
    GetRenderers();
    _takeIdleEffect();
}

void BubbleBombItem::_takeIdleEffect() {
    if (_show) _idleEffect.Take(PrefabName::KTV_EFFECT_BUBBLE_BOMB_IDLE, _show.get(), {0, 0, 0});
}

void BubbleBombItem::Show() {
    Item::Show();
    // The effect pools go with the game scene; a bomb used again lights a new fuse.
    if (!_idleEffect.Get()) _takeIdleEffect();
    _idleEffect.ToLayer(SortingLayers::GetItemParticle(GetLayer()));
}

bool BubbleBombItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    Trigger();
    return true;
}

bool BubbleBombItem::OnBlast() {
    Trigger();
    return false;
}

void BubbleBombItem::Trigger() {
    if (_fired) return;
    RoutineTask::Get()->Run(_chainRoutine(ItemToken(this)));
}

void BubbleBombItem::Explode(float delay) { _explode(delay, nullptr); }

void BubbleBombItem::_explode(float delay, std::shared_ptr<Chain> chain) {
    _fired = true;
    // It swells while it waits for its wave, and bursts at its fullest.
    if (eng::Node* show = _show.get(); show && delay > 0) {
        _swell.Kill(false);
        _swell = eng::tw::Scale(show, 1.16f, delay).SetEase(eng::Ease::InQuad);
    }
    RoutineTask::Get()->Run(_explodeRoutine(ItemToken(this), delay, std::move(chain)));
}

eng::Routine BubbleBombItem::_chainRoutine(ItemToken self) {
    Item* bomb = self.Get();
    BubbleCell* cell = bomb ? bomb->GetCell() : nullptr;
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* grid = match.Grid();
    if (!cell || !grid) co_return;
    BoardLock lock(grid);
    // The bombs connected to this one through bombs, each with its wave; one that carries a
    // blocking sub item (a chain) stays out, and so does what lies beyond it.
    CellGroup* group = grid->GetMatchGroup(bomb, [](Item* item) {
        return item->GetItemType() == ItemType::BubbleBomb && !item->HasBlockingSubItem();
    });
    // The chain waits for the ends its explosions report, not for its bombs to be back in their
    // pool: a pocket opened by a blast may take an exploded bomb out again in the same frame.
    auto chain = std::make_shared<Chain>();
    for (Item* item : group->Items) {
        auto* member = static_cast<BubbleBombItem*>(item);
        // A bomb set off by another chain explodes on that chain's wave.
        if (member->IsInPool || member->_fired) continue;
        member->_explode(static_cast<float>(member->WaveIndex()) * kWaveDelay, chain);
    }
    CellGroup::Release(group);
    while (chain->pending > 0) {
        co_await eng::NextFrame();
        if (!lock.Grid()) co_return;
    }
    lock.Release();
    match.DropFloatingGroups(true);
}

eng::Routine BubbleBombItem::_explodeRoutine(ItemToken self, float delay, std::shared_ptr<Chain> chain) {
    ChainReport report(std::move(chain));
    Item* bomb = self.Get();
    BubbleCell* cell = bomb ? bomb->GetCell() : nullptr;
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!cell || !grid) {
        report.Done();
        co_return;
    }
    // The busy cell keeps its group hanging while the bomb waits for its wave.
    cell->IsBusy = true;
    BoardLock lock(grid);
    co_await eng::WaitSeconds(delay);
    // A cleared board took the cell and the bomb with it.
    if (!lock.Grid()) {
        report.Done();
        co_return;
    }
    bomb = self.Get();
    if (bomb && bomb->GetCell() == cell) {
        ParticleMgr::Instance().PlayAtCell(cell, PrefabName::KTV_EFFECT_BOMB_BIRD, 1);
        BoardCamera::Instance().ShakeCamera();
        SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BOMB_BUBBLE, kSoundInterval, 1.0f);
        bomb->Eliminate(false, true);
        // Bombs of the chain among them are set already and let the blast pass.
        cell->ForEachNeighbour([](BubbleCell* n) { n->Blast(); });
    }
    cell->IsBusy = false;
    lock.Release();
    report.Done();
}

// ---- BubbleHorizonItem ----

void BubbleHorizonItem::LoadHorizonView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BUBBLE_HORIZON);
    _view.Reset(view);
    _show.Reset(Part(view, "show"));
}

void BubbleHorizonItem::ShowIdleEffect() {
    if (!_idleEffect.Get()) _idleEffect.Take(PrefabName::KTV_EFFECT_HORIZON_IDLE, Part(_show.get(), "effect"), {0, 0, 0});
    _idleEffect.ToLayer(SortingLayers::GetItemParticle(GetLayer()));
}
