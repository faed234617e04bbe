/*
 * Fires lightning effects that seek out colour bubbles at random. A LightingItem sends out
 * fireflies in three chained routines: _fireRoutine spreads them and draws targets,
 * _fireflyRoutine picks a colour and marks the matching group busy, and _flightRoutine flies there
 * and eliminates the group. LightingPlusItem starts the same chain from a neighbouring shot or a
 * blast, then removes itself. LightingColorItem sends one light that repaints the bubbles around
 * its target. After a wait the routines look up the board, cells and effects again through
 * handles, and the fireflies' board locks overlap from stage to stage.
 */
#include "items/LightningItems.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/BoardLock.h"
#include "board/BoardTemplates.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"
#include "core/GameUtil.h"
#include "core/RandomUtil.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "match/BoardCamera.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(LightingItemBinding, "KTV_ITEM_LIGHTING",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/back", eng::ui::Kind<eng::Node>()},
                  {"show/front", eng::ui::Kind<eng::SpriteRenderer>()},
              });
BG_UI_BINDING(LightingPlusItemBinding, "KTV_ITEM_LIGHTING_PLUS",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/back", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });
BG_UI_BINDING(LightingColorItemBinding, "KTV_ITEM_LIGHTING_COLOR",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {
constexpr float kTriangleOffset = 0.21650635f;
// A firefly below this far under its target's row follows the shooter while the Ghost line moves.
constexpr float kGhostFollowMargin = 0.785f;
constexpr float kFlightUnitsPerSecond = 10.0f;
constexpr float kMinFlightSeconds = 0.8f;

void PlaySound(AudioName id) { SoundMgr::Instance().PlaySound(id, 0.01f, 1.0f); }

// The idle glow of a view: a plain instance of its template under `parent`, kept with the view.
void AddIdleEffect(eng::Node* parent, PrefabName effect) {
    if (parent) InstantiateBoardTemplate(effect, parent);
}
}  // namespace

// ---- LightingItem ----

void LightingItem::_loadView(PrefabName view, PrefabName idleEffect) {
    eng::Node* root = LoadView(view);
    _view.Reset(root);
    _show.Reset(root ? root->Find("show") : nullptr);
    AddIdleEffect(_show ? _show->Find("back") : nullptr, idleEffect);
}

void LightingItem::CreateView() { _loadView(PrefabName::KTV_ITEM_LIGHTING, PrefabName::KTV_EFFECT_LIGHTING_IDLE); }

void LightingItem::Show() {
    Item::Show();
    RefreshView();
}

bool LightingItem::OnHit(BubbleColor color) {
    (void)color;
    Fire();
    return false;
}

bool LightingItem::OnBlast() {
    Fire();
    return false;
}

// The routine is given the cell and the count, not the item, so it carries on if the item is
// eliminated right after the call, as LightingPlusItem does.
void LightingItem::Fire() {
    BubbleCell* source = GetActingCell();
    if (!source) return;
    RoutineTask::Get()->Run(_fireRoutine(CellUse(source), GetFireflyCount()));
}

eng::Vec2 LightingItem::GetFireflyOffset(int k, int n) {
    // Three fireflies form a triangle, one above and two below; with another count they all stay
    // at the centre.
    if (n != 3) return {0, 0};
    if (k == 0) return {0, 0.25f};
    if (k == 1) return {-kTriangleOffset, -kTriangleOffset};
    return {kTriangleOffset, -kTriangleOffset};
}

// A cell already claimed by a flight is busy and so is not drawn again. Among sub-items a Lighting
// one is allowed; another kind rules the bubble out.
bool LightingItem::IsFireflyTarget(BubbleCell* cell) {
    if (!cell || cell->IsFloating() || cell->IsBusy) return false;
    Item* item = cell->GetItem();
    if (!item || cell->IsAnchor() || item->HasBlockingSubItem() || !Item::IsColorBubble(item)) return false;
    for (int slot = 0; slot < Item::kSubItemSlots; ++slot)
        if (Item* sub = item->GetSubItem(slot); sub && sub->GetItemType() != ItemType::Lighting) return false;
    return true;
}

// A half bubble joins by either of its colours, since its own colour is None. The result is null
// without a grid; otherwise the caller owns the group and must release it or pass it on.
CellGroup* LightingItem::GetColorGroup(Item* item, BubbleColor color) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) return nullptr;
    return grid->GetMatchGroup(item, [color](Item* it) {
        return !it->HasBlockingSubItem() &&
               (it->GetColor() == color || it->GetHalfColor1() == color || it->GetHalfColor2() == color);
    });
}

void LightingItem::SetCellsBusy(CellGroup* group, bool busy) {
    if (!group) return;
    for (BubbleCell* cell : group->Cells) cell->IsBusy = busy;
}

eng::Routine LightingItem::_fireRoutine(CellUse source, int count) {
    MatchLogic& match = MatchLogic::Instance();
    BoardLock lock(match.Grid());
    if (!lock.IsHeld()) co_return;
    co_await eng::NextFrame();
    BubbleCell* from = source.Get();
    if (!lock.Grid() || !from) co_return;

    // The fireflies rise out of the cell and spread before they fly.
    std::vector<EffectUse> fireflies;
    eng::Sequence spread = eng::tw::NewSequence();
    for (int k = 0; k < count; ++k) {
        ParticleObject* firefly = ParticleMgr::Instance().PlayAtCell(from, PrefabName::KTV_EFFECT_FIREFLY_WITH_WORM, 0);
        eng::Node* root = firefly ? firefly->Root() : nullptr;
        if (!root) {
            ZLog::Error("effect null");
            // An empty handle takes the place, so that the list keeps one entry per firefly; later
            // steps skip it.
            fireflies.emplace_back();
            continue;
        }
        root->setLocalEuler({0, 0, 0});
        const eng::Vec3 at = root->localPosition();
        const eng::Vec2 offset = GetFireflyOffset(k, count);
        spread.Join(eng::tw::LocalMove(root, {at.x + offset.x, at.y + offset.y, at.z}, kSpreadSeconds)
                        .SetEase(eng::Ease::OutSine));
        fireflies.emplace_back(firefly);
    }
    spread.AppendInterval(kHoverSeconds);
    co_await spread;
    if (!lock.Grid()) {
        for (EffectUse& f : fireflies) f.Recycle();
        co_return;
    }

    BoardCamera::Instance().UpdateShooterAnchor();
    // Loose bubbles are dropped before the draw, so that no firefly picks one.
    match.DropFloatingGroups(false);
    // Independent draws: two fireflies may pick one cell.
    std::vector<BubbleCell*> targets;
    for (EffectUse& f : fireflies) targets.push_back(f.Get() ? GetRandomCell(IsFireflyTarget) : nullptr);

    // Shared, because a firefly routine may still lower it after this one has ended with the board
    // gone.
    auto pending = std::make_shared<int>(0);
    for (size_t k = 0; k < fireflies.size(); ++k) {
        if (!fireflies[k].Get()) continue;
        if (targets[k] && targets[k]->GetItem()) {
            // Counted before Run, so a routine that finishes at once brings it back to zero and
            // not below.
            ++*pending;
            RoutineTask::Get()->Run(_fireflyRoutine(fireflies[k], CellUse(targets[k]), pending));
        } else {
            fireflies[k].Recycle();
        }
    }
    if (*pending > 0) {
        BoardToken board = lock.Token();
        // The counter falls when a firefly sets off or gives up, not when it lands; each flight
        // keeps its own lock from then on. The second condition ends the wait if the board goes
        // first.
        eng::WaitAwaiter landed = eng::WaitUntil([pending, board] { return *pending <= 0 || !board.Get(); });
        co_await landed;
    }
    lock.Release();
}

eng::Routine LightingItem::_fireflyRoutine(EffectUse firefly, CellUse target, std::shared_ptr<int> pending) {
    MatchLogic& match = MatchLogic::Instance();
    BubbleCell* cell = target.Get();
    ParticleObject* effect = firefly.Get();
    eng::Node* root = effect ? effect->Root() : nullptr;
    eng::Node* shooter = match.Shooter();
    if (!cell || !root) {
        firefly.Recycle();
        --*pending;
        co_return;
    }
    const BoardToken board(cell->Grid);
    const float rowY = cell->Grid->GetRowY(cell->Row);
    // The height above the shooter is kept while riding: a firefly at -3 over a shooter at -5
    // keeps 2, so when the shooter reaches -4 the firefly is put at -2.
    const float fromShooter = root->localPosition().y - (shooter ? shooter->localPosition().y : 0.0f);
    // While the Ghost line moves the board up, a firefly below the target's row rides with the
    // shooter.
    while (match.IsMovingGhostLine() && root->localPosition().y < rowY - kGhostFollowMargin) {
        if ((shooter = match.Shooter()) != nullptr) {
            const eng::Vec3 p = root->localPosition();
            root->setLocalPosition({p.x, shooter->localPosition().y + fromShooter, p.z});
        }
        co_await eng::NextFrame();
        effect = firefly.Get();
        root = effect ? effect->Root() : nullptr;
        // Leaving early must still lower the counter, or _fireRoutine would wait on and keep the
        // board locked.
        if (!board.Get() || !target.Get() || !root) {
            firefly.Recycle();
            --*pending;
            co_return;
        }
    }
    cell = target.Get();
    Item* item = cell->GetItem();
    CellGroup* group = nullptr;
    BubbleColor color = BubbleColor::None;
    if (item) {
        color = item->GetColor();
        // A half bubble has colour None, so one of its two colours is drawn: a 1 takes the second,
        // a 0 the first.
        if (color == BubbleColor::None) color = RandomUtil::Range(0, 2) == 1 ? item->GetHalfColor2() : item->GetHalfColor1();
        group = GetColorGroup(item, color);
    }
    if (group) {
        // SetCellsBusy goes by Cells, so the cells of the matched items are added there; the check
        // keeps one from being listed twice.
        for (Item* member : group->Items)
            if (BubbleCell* c = member->GetCell(); c && !group->ContainsCell(c)) group->Cells.push_back(c);
        // Busy before the flight starts, so later fires pass these bubbles over until it lands.
        SetCellsBusy(group, true);
        // The group now belongs to the flight, which releases it or hands it to EliminateGroup; it
        // must not be used here after this call.
        RoutineTask::Get()->Run(_flightRoutine(firefly, target, ItemToken(item), group, color));
    } else {
        firefly.Recycle();
    }
    --*pending;
}

eng::Routine LightingItem::_flightRoutine(EffectUse firefly, CellUse target, ItemToken item, CellGroup* group,
                                          BubbleColor color) {
    MatchLogic& match = MatchLogic::Instance();
    BubbleCell* cell = target.Get();
    ParticleObject* effect = firefly.Get();
    eng::Node* root = effect ? effect->Root() : nullptr;
    if (!cell || !root || !match.Grid()) {
        // Nothing can fly: the group's cells are free again.
        if (cell) SetCellsBusy(group, false);
        CellGroup::Release(group);
        firefly.Recycle();
        co_return;
    }
    BoardLock lock(cell->Grid);
    cell->IsBusy = true;
    BezierMoveData move(root);
    const eng::Vec3 from = root->position();
    move.startPos = {from.x, from.y};
    move.endPos = cell->GetPosition();
    move.curveOffset = move.endPos.x >= move.startPos.x ? 1.0f : -1.0f;
    const float dx = move.endPos.x - move.startPos.x, dy = move.endPos.y - move.startPos.y;
    // At 10 units a second a 12-unit flight takes 1.2 seconds; below 8 units the minimum of 0.8
    // applies.
    move.duration = std::max(std::sqrt(dx * dx + dy * dy) / kFlightUnitsPerSecond, kMinFlightSeconds);
    move.ease = eng::Ease::InOutSine;
    move.rotateAlong = true;
    eng::Routine flight = GameUtil::BezierMoveRoutine(move);
    co_await flight;
    if (!lock.Grid()) {
        CellGroup::Release(group);
        firefly.Recycle();
        co_return;
    }
    SetCellsBusy(group, false);
    // The token finds the item first aimed at; a newcomer in the same cell is not hit in its
    // place.
    if (Item* hit = item.Get(); hit && hit->GetCell()) {
        hit->EliminateGroup(group, color, 0);
    } else {
        // The target left meanwhile: its group is not hit.
        CellGroup::Release(group);
    }
    PlaySound(AudioName::KTV_SOUND_LIGHTING);
    if (BubbleCell* c = target.Get()) c->IsBusy = false;
    firefly.Recycle();
    lock.Release();
    // The pop may leave bubbles without support; a landing drops them itself, after giving back
    // its lock.
    match.DropFloatingGroups(true);
}

// ---- LightingPlusItem ----

void LightingPlusItem::CreateView() {
    _loadView(PrefabName::KTV_ITEM_LIGHTING_PLUS, PrefabName::KTV_EFFECT_LIGHTING_PLUS);
}

bool LightingPlusItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    Fire();
    return true;
}

bool LightingPlusItem::OnHit(BubbleColor color) {
    (void)color;
    return false;
}

bool LightingPlusItem::OnBlast() {
    Fire();
    return false;
}

// LightingItem::Fire is called by its full name in the routine; a plain call would come back here
// and start the routine again without end.
void LightingPlusItem::Fire() { RoutineTask::Get()->Run(_boosterRoutine(ItemToken(this))); }

eng::Routine LightingPlusItem::_boosterRoutine(ItemToken self) {
    auto* booster = static_cast<LightingPlusItem*>(self.Get());
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!booster || !booster->GetCell() || !grid) co_return;
    BoardLock lock(grid);
    // The fire routine takes its own count of the lock at once: the board stays locked.
    booster->LightingItem::Fire();
    // Removed after firing, because Fire reads the acting cell while the booster still sits in it.
    booster->Eliminate(false, true);
    lock.Release();
}

// ---- LightingColorItem ----

void LightingColorItem::CreateView() {
    eng::Node* root = LoadView(PrefabName::KTV_ITEM_LIGHTING_COLOR);
    _view.Reset(root);
    _show.Reset(root ? root->Find("show") : nullptr);
    AddIdleEffect(_show.get(), PrefabName::KTV_EFFECT_COLORED_LIGHTING_IDLE);
}

bool LightingColorItem::OnHit(BubbleColor color) {
    (void)color;
    Fire();
    return false;
}

bool LightingColorItem::OnBlast() {
    Fire();
    return false;
}

void LightingColorItem::Fire() {
    Item* host = GetParent();
    // Without a host the cell handle is empty, and the routine ends before it eliminates the
    // light.
    RoutineTask::Get()->Run(_fireRoutine(ItemToken(this), CellUse(host ? host->GetCell() : nullptr)));
}

// Stricter than IsFireflyTarget: a bubble with sub-items of any kind is refused.
bool LightingColorItem::IsTarget(BubbleCell* cell) {
    if (!cell || cell->IsFloating() || cell->IsBusy) return false;
    Item* item = cell->GetItem();
    return item && !cell->IsAnchor() && Item::IsColorBubble(item) && !item->HasSubItems();
}

eng::Routine LightingColorItem::_fireRoutine(ItemToken self, CellUse host) {
    MatchLogic& match = MatchLogic::Instance();
    BubbleCell* from = host.Get();
    if (!from || !match.Grid()) co_return;
    BoardLock lock(match.Grid());
    // The light goes at the start; from here on the routine works from the host's cell and not
    // from the item.
    if (Item* light = self.Get()) light->Eliminate(false, true);
    co_await eng::NextFrame();
    if (!lock.Grid() || !(from = host.Get())) co_return;

    EffectUse light(ParticleMgr::Instance().PlayAtCell(from, PrefabName::KTV_EFFECT_LIGHTING_COLORED, 0));
    co_await eng::WaitSeconds(kGatherSeconds);
    if (!lock.Grid()) {
        light.Recycle();
        co_return;
    }
    match.DropFloatingGroups(false);
    BubbleCell* target = GetRandomCell(IsTarget);
    if (!target || !light.Get()) {
        light.Recycle();
        lock.Release();
        co_return;
    }
    // The flight waits, so the target is watched through a handle and read again on arrival.
    const CellUse aim(target);
    eng::Routine fly = Item::FlyEffectToCell(light.Get(), target, false, nullptr);
    co_await fly;
    if (!lock.Grid() || !(target = aim.Get())) co_return;

    PlaySound(AudioName::KTV_SOUND_LIGHTING);
    // The item is read on landing, so a bubble that changed during the flight gives its present
    // colour.
    Item* source = target->GetItem();
    // A half bubble has no colour of its own to spread.
    if (source && source->GetColor() != BubbleColor::None) {
        const ItemType kind = GameUtil::ToBubbleType(static_cast<int>(source->GetColor()));
        CellGroup* rings = CellGroup::Get();
        target->GetCellsInRange(rings, kRepaintRings, false, false);
        for (BubbleCell* cell : rings->Cells) {
            Item* item = cell->GetItem();
            // Busy cells keep their bubbles, as a firefly's group was chosen by colour and may be
            // about to be popped.
            if (!cell->IsBusy && Item::IsColorBubble(item)) item->Replace(kind, false);
        }
        CellGroup::Release(rings);
    }
    lock.Release();
}
