/*
 * Runs the shooter's boosters: one blasts an area, one a row, one clears colour groups and one
 * collects the cells along a flight path. A landing or a touching bubble calls Fire, which starts
 * a routine holding the item by token, because a pooled item may be recycled while the routine
 * waits. The routine takes the board lock, asks BoosterAreas what is in reach, blasts or
 * eliminates it, and keeps the lock for a short hold. Around this, LentEffect keeps one idle
 * effect per item across pool reuse and takes a new one when the effect pools were dropped.
 */
#include "items/BoosterItems.h"

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"
#include "core/RoutineTask.h"
#include "core/SortingLayers.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/fx/Animated.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/BoardCamera.h"
#include "match/BoosterAreas.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(PropBombItemBinding, "KTV_ITEM_PROP_BOMB",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });
BG_UI_BINDING(PropHorizonItemBinding, "KTV_ITEM_PROP_HORIZON",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/effect", eng::ui::Kind<eng::Node>()},
              });
BG_UI_BINDING(PropSameItemBinding, "KTV_ITEM_PROP_SAME",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/effect", eng::ui::Kind<eng::Node>()},
              });
// Here the effect node lies under "sp", not directly under "show" as in the two bindings above, so
// Show needs the sprite before it can attach the flame.
BG_UI_BINDING(PropRocketItemBinding, "KTV_ITEM_PROP_ROCKET",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/sp/effect", eng::ui::Kind<eng::Node>()},
              });

namespace {
// A null start gives a null result, so lookups can be chained without a check after each step.
eng::Node* Part(eng::Node* from, const char* path) { return from ? from->Find(path) : nullptr; }

void PlaySound(AudioName id) { SoundMgr::Instance().PlaySound(id, 0.01f, 1.0f); }
}  // namespace

// ---- LentEffect ----

ParticleObject* LentEffect::Get() const {
    // An effect counts as gone when none was taken, when its root node was destroyed, or when the
    // manager's epoch has moved on since Take. Callers treat null as the sign to take again.
    if (!_effect || !_root || _epoch != ParticleMgr::Instance().Epoch()) return nullptr;
    return _effect;
}

// While the held effect is still alive it is only re-parented and moved, and `id` is ignored; a
// different prefab is taken only after the old effect is gone. Returns null when the manager has
// none to give.
ParticleObject* LentEffect::Take(PrefabName id, eng::Node* parent, eng::Vec3 at) {
    ParticleObject* effect = Get();
    if (!effect) {
        // A dropped pool left its instance's picture behind, switched off: it goes too.
        if (eng::Node* stale = _root.get()) eng::Node::Destroy(stale);
        _root.Reset(nullptr);
        _effect = ParticleMgr::Instance().Get(id, {0, 0}, 0, false);
        _epoch = ParticleMgr::Instance().Epoch();
        _id = id;
        effect = _effect;
        if (!effect) return nullptr;
        _root.Reset(effect->Root());
    }
    if (eng::Node* root = _root.get()) {
        // A null parent leaves the effect under its present node, yet the local position is still
        // set.
        if (parent) root->SetParent(parent, false);
        root->setLocalPosition(at);
    }
    return effect;
}

void LentEffect::ToShooterLayer() { ToLayer(SortingLayers::GetShooterParticle()); }

void LentEffect::ToLayer(int layerId) {
    if (ParticleObject* effect = Get()) {
        effect->SetSortingLayer(layerId);
        // The orders depend on the prefab, so the id remembered by Take is used, not one passed in
        // by the caller.
        effect->SetSortingOrders(_id);
    }
}

// ---- PropBombItem ----

bool PropBombItem::CollectArea(std::vector<BubbleCell*>* out, BubbleCell* centre) {
    // False means a missing argument, not an empty area. The explosion relies on this: a bomb
    // without a cell plays no burst and blasts nothing.
    if (!out || !centre) return false;
    BoosterAreas::CollectBombArea(*out, centre);
    return true;
}

void PropBombItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_PROP_BOMB);
    _view.Reset(view);
    _show.Reset(Part(view, "show"));
    _sprite.Reset(Part(_show.get(), "sp"));
    // The item's own renderers are listed before the fuse joins: the fuse keeps the shooter's
    // particle layer and its own orders whatever layer the bomb is put on.
    GetRenderers();
    _lightFuse();
}

// Clears the animator first, so that none from an earlier fuse stays in use when the new one
// cannot be taken. Only direct children of the effect's root are searched, and the first animated
// one wins.
void PropBombItem::_lightFuse() {
    _idleAnimator.Reset(nullptr);
    ParticleObject* fuse = _idleEffect.Take(PrefabName::KTV_EFFECT_PROP_BOMB_IDLE, _show.get(), {0, 0, -1});
    eng::Node* root = fuse ? fuse->Root() : nullptr;
    if (!root) return;
    for (const auto& child : root->children())
        if (auto* animated = child->GetComponent<eng::Animated>()) {
            _idleAnimator.Reset(animated);
            return;
        }
}

void PropBombItem::Show() {
    Item::Show();
    // The effect pools go with the game scene; a bomb used again lights a new fuse.
    if (!_idleEffect.Get() && _show) _lightFuse();
    // Comes after the fuse is renewed, because it switches on whichever animator _lightFuse found.
    // It also undoes an earlier switch-off when the bomb is used again.
    SetIdleAnimation(true);
    _idleEffect.ToShooterLayer();
}

void PropBombItem::SetIdleAnimation(bool on) {
    if (eng::Animated* animator = _idleAnimator.get()) animator->setEnabled(on);
    if (!on)
        if (eng::Node* sp = _sprite.get()) sp->setLocalPosition({0, 0, 0});
}

void PropBombItem::OnAttached(eng::Vec2 shotDirection) {
    Item::OnAttached(shotDirection);
    PlayLandBounce(shotDirection, _cell);
    Fire();
}

bool PropBombItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    Fire();
    return true;
}

// A blast removes the bomb without firing it. Its own explosion blasts the bomb's cell too, so
// firing here would start the explosion again from inside its own loop.
bool PropBombItem::OnBlast() {
    Eliminate(false, true);
    return false;
}

void PropBombItem::Fire() { RoutineTask::Get()->Run(_explodeRoutine(ItemToken(this))); }

// Nothing waits between collecting the area and the last blast, so the cell pointers stay current.
// Floating groups drop at once, under the lock, which then lasts another kHoldSeconds.
eng::Routine PropBombItem::_explodeRoutine(ItemToken self) {
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* grid = match.Grid();
    Item* bomb = self.Get();
    if (!grid || !bomb) co_return;
    BoardLock lock(grid);
    BoardCamera::Instance().ShakeCamera();
    PlaySound(AudioName::KTV_SOUND_BOMB_BUBBLE);
    // The list lives here: the last blast below recycles the bomb.
    std::vector<BubbleCell*> area;
    BubbleCell* centre = bomb->GetCell();
    if (CollectArea(&area, centre)) ParticleMgr::Instance().PlayAtCell(centre, PrefabName::KTV_EFFECT_BOMB_BIRD, 1);
    for (BubbleCell* cell : area) cell->Blast();
    area.clear();
    match.DropFloatingGroups(true);
    co_await eng::WaitSeconds(kHoldSeconds);
    lock.Release();
}

// ---- PropHorizonItem ----

bool PropHorizonItem::CollectRow(std::vector<BubbleCell*>* out, BubbleCell* cell) {
    if (!out || !cell || !cell->Grid) return false;
    BoosterAreas::CollectRow(*out, cell);
    return true;
}

void PropHorizonItem::OnClear() {
    Item::OnClear();
    // A row left from an earlier use would send the next shot's line to the wrong place; null
    // makes the routine use the item's own cell.
    _rowCell = nullptr;
}

// Goes through a virtual step so that BubbleHorizonItem can swap the picture and keep the rest.
void PropHorizonItem::CreateView() { LoadHorizonView(); }

void PropHorizonItem::LoadHorizonView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_PROP_HORIZON);
    _view.Reset(view);
    _show.Reset(Part(view, "show"));
}

void PropHorizonItem::Show() {
    Item::Show();
    ShowIdleEffect();
}

void PropHorizonItem::ShowIdleEffect() {
    if (!_idleEffect.Get()) _idleEffect.Take(PrefabName::KTV_EFFECT_HORIZON_IDLE, Part(_show.get(), "effect"), {0, 0, 0});
    _idleEffect.ToShooterLayer();
}

void PropHorizonItem::OnAttached(eng::Vec2 shotDirection) {
    Item::OnAttached(shotDirection);
    PlayLandBounce(shotDirection, _cell);
    Fire(nullptr, _rowCell);
}

bool PropHorizonItem::OnNeighbourAttached(Item* shot) {
    Fire(shot, nullptr);
    return true;
}

// Unlike the bomb, a blasted line fires, so a line whose row holds another line sets that one off
// as well.
bool PropHorizonItem::OnBlast() {
    Fire(nullptr, nullptr);
    return false;
}

void PropHorizonItem::Fire(Item* shot, BubbleCell* rowCell) {
    RoutineTask::Get()->Run(_lineRoutine(ItemToken(this), ItemToken(shot), rowCell));
}

eng::Routine PropHorizonItem::_lineRoutine(ItemToken self, ItemToken shot, BubbleCell* rowCell) {
    Item* line = self.Get();
    // A given row cell wins over the item's own cell. The target is fixed before the line is
    // eliminated, since afterwards the item can no longer tell where it was.
    BubbleCell* target = rowCell ? rowCell : (line ? line->GetCell() : nullptr);
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* grid = match.Grid();
    if (!target || !grid) co_return;
    BoardLock lock(grid);
    ParticleMgr::Instance().PlayAtCell(target, PrefabName::KTV_EFFECT_HORIZON, 1);
    PlaySound(AudioName::KTV_SOUND_PROP_LINE);
    // The line leaves before its row is blasted; still in its cell, it would be blasted with the
    // row and fire again.
    if (line) line->Eliminate(false, true);
    if (shot.Get()) {
        // The bubble that touched the line goes a frame later, unless something holds its cell.
        co_await eng::NextFrame();
        if (!lock.Grid()) co_return;
        if (Item* s = shot.Get(); s && s->GetCell() && !s->GetCell()->IsBusy) s->Eliminate(false, true);
    }
    // Collected only after the possible one-frame wait, so the row is read from the board as it
    // stands now.
    std::vector<BubbleCell*> row;
    CollectRow(&row, target);
    for (BubbleCell* cell : row) cell->Blast();
    row.clear();
    co_await eng::WaitSeconds(kHoldSeconds);
    if (!lock.Grid()) co_return;
    lock.Release();
    match.DropFloatingGroups(true);
}

// ---- PropSameItem ----

bool PropSameItem::CollectColorGroups(std::vector<CellGroup*>* out, BubbleCell* centre) {
    if (!out || !centre) return false;
    return BoosterAreas::CollectColorGroups(*out, centre);
}

void PropSameItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_PROP_SAME);
    _view.Reset(view);
    _show.Reset(Part(view, "show"));
}

void PropSameItem::Show() {
    Item::Show();
    if (!_idleEffect.Get()) _idleEffect.Take(PrefabName::KTV_EFFECT_PROP_SAME, Part(_show.get(), "effect"), {0, 0, 0});
    _idleEffect.ToShooterLayer();
}

void PropSameItem::OnAttached(eng::Vec2 shotDirection) {
    Item::OnAttached(shotDirection);
    PlayLandBounce(shotDirection, _cell);
    // The groups are found while the booster still holds its cell; only then does it go.
    Fire();
    // Eliminating does not fire: OnHit and OnBlast below also only remove the booster, so the
    // groups are cleared once per landing.
    Eliminate(false, true);
}

bool PropSameItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    Fire();
    return true;
}

bool PropSameItem::OnHit(BubbleColor color) {
    (void)color;
    Eliminate(false, true);
    return true;
}

bool PropSameItem::OnBlast() {
    Eliminate(false, true);
    return false;
}

void PropSameItem::Fire() { RoutineTask::Get()->Run(_sameRoutine(ItemToken(this))); }

eng::Routine PropSameItem::_sameRoutine(ItemToken self) {
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* grid = match.Grid();
    Item* same = self.Get();
    if (!grid || !same) co_return;
    BoardLock lock(grid);
    PlaySound(AudioName::KTV_SOUND_PROP_SAME_HIT);
    PlaySound(AudioName::KTV_SOUND_PROP_SAME);
    std::vector<CellGroup*> groups;
    // Read before the routine's first wait, while a booster that has just landed is still in its
    // cell. Without a cell the list stays empty.
    CollectColorGroups(&groups, same->GetCell());
    // The neighbours first (they are blasted), then the rest of their areas (hit with the
    // colour each was reached with), every item once.
    CellGroup* all = CellGroup::Get();
    for (CellGroup* group : groups) all->AddItem(group->Cells.front()->GetItem());
    // A neighbour's item met twice (a big item over two neighbours) is blasted once.
    const int blasts = static_cast<int>(all->Items.size());
    // Index 0 is skipped because each front item is already in. With three groups whose fronts are
    // items A, B and B, the list starts as A, B and `blasts` is 2; whatever is appended here lies
    // from index 2 on and is hit, not blasted.
    for (CellGroup* group : groups)
        for (size_t i = 1; i < group->Cells.size(); ++i) all->AddItem(group->Cells[i]->GetItem());
    // The groups go back only after their items were copied into `all`, and the list is emptied so
    // that no released group is held through the wait below.
    for (CellGroup* group : groups) CellGroup::Release(group);
    groups.clear();
    same->EliminateGroup(all, BubbleColor::None, blasts);
    co_await eng::WaitSeconds(kHoldSeconds);
    lock.Release();
}

// ---- PropRocketItem ----

bool PropRocketItem::CollectCellsOnPath(std::vector<BubbleCell*>* out, eng::Vec2 from, eng::Vec2 to) {
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* grid = match.Grid();
    // False means no list or no grid; true does not promise that a cell was found. The search is
    // given the first visible row along with the path's two ends.
    if (!out || !grid) return false;
    BoosterAreas::CollectCellsOnPath(*out, *grid, match.FirstVisibleRow(), from, to);
    return true;
}

void PropRocketItem::OnClear() {
    Item::OnClear();
    // The shooter turns the rocket towards the aim.
    if (eng::Node* view = _view.get()) view->setLocalRotationZ(0);
}

void PropRocketItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_PROP_ROCKET);
    _view.Reset(view);
    _show.Reset(Part(view, "show"));
}

void PropRocketItem::Show() {
    Item::Show();
    // The sprite is looked up here, not in CreateView, and must come before Take: its "effect"
    // child is the flame's parent.
    if (!_sprite) _sprite.Reset(Part(_show.get(), "sp"));
    if (!_idleEffect.Get()) _idleEffect.Take(PrefabName::KTV_EFFECT_HUOQIU_IDLE, Part(_sprite.get(), "effect"), {0, 0, 0});
    _idleEffect.ToShooterLayer();
}
