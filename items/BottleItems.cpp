/*
 * Three board items that go off when a bubble lands beside them or a blast reaches them, and then
 * act on other cells. Both triggers lead to Fire: two of the bottles start a routine there, the
 * third does its work within the call. The routines hold items and cells as tokens and ask for
 * them again after a wait, since either may have gone meanwhile. A bottle leaves its cell when it
 * goes off, and a later trigger notices that and stops. The two bottles that need a colour ask the
 * shot first, then the shooter's override, then a fallback of their own.
 */
#include "items/BottleItems.h"

#include <utility>
#include <vector>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemPool.h"
#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"
#include "core/GameUtil.h"
#include "core/RandomUtil.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"

BG_UI_BINDING(MagicBottleItemBinding, "KTV_ITEM_MAGIC_BOTTLE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });
BG_UI_BINDING(PaintBottleItemBinding, "KTV_ITEM_PAINT_BOTTLE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });
BG_UI_BINDING(BubbleBottleItemBinding, "KTV_ITEM_BUBBLE_BOTTLE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {

// Both ring bottles reach two rings around their cell.
constexpr int kRings = 2;

// Both references are reset even when the load gives null, so they never keep pointing at the
// nodes of an earlier view.
void LoadBottleView(Item* item, PrefabName id, eng::Ref<eng::Node>& view, eng::Ref<eng::Node>& show) {
    eng::Node* root = item->LoadView(id);
    view.Reset(root);
    show.Reset(root ? root->Find("show") : nullptr);
}

void PlayBottleSound() { SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BOTTLE, 0.01f, 1.0f); }

// Every coloured bubble within two rings of `centre` (not busy) becomes `kind`, but `keep`.
void ReplaceRings(BubbleCell* centre, ItemType kind, const Item* keep = nullptr) {
    // The group is pooled and has to go back through Release, so the loop below must not return
    // early.
    CellGroup* rings = CellGroup::Get();
    centre->GetCellsInRange(rings, kRings, false, false);
    for (BubbleCell* cell : rings->Cells) {
        Item* item = cell->GetItem();
        // A busy cell is one that another effect is working on, such as the target of a magic
        // bottle's projectile. Replacing its item now would put a different one under that
        // projectile.
        if (cell->IsBusy || !Item::IsColorBubble(item) || item == keep) continue;
        // The effect plays only where Replace reports success, so an item that refuses shows no
        // change.
        if (item->Replace(kind, false)) ParticleMgr::Instance().PlayAtCell(cell, PrefabName::KTV_EFFECT_BUBBLE_REPLACE, 1);
    }
    CellGroup::Release(rings);
}

// The shot's colour when it has one, else the shooter's override.
BubbleColor ShotOrOverride(BubbleColor shotColor) {
    if (shotColor != BubbleColor::None) return shotColor;
    return ShootManager::Instance().ColorOverride();
}

}  // namespace

// ---- MagicBottleItem ----

void MagicBottleItem::CreateView() { LoadBottleView(this, PrefabName::KTV_ITEM_MAGIC_BOTTLE, _view, _show); }

bool MagicBottleItem::OnNeighbourAttached(Item* shot) {
    Fire(shot);
    return true;
}

// A blast brings no bubble along, so Fire gets null and the colour comes from the later choices in
// PickColor.
bool MagicBottleItem::OnBlast() {
    Fire(nullptr);
    return false;
}

// Both items are passed as tokens because the routine outlives this call, and either may be
// recycled before it ends.
void MagicBottleItem::Fire(Item* shot) {
    RoutineTask::Get()->Run(_fireRoutine(ItemToken(this), ItemToken(shot)));
}

// None keeps the projectile loop in _fireRoutine from starting: the bottle is still used up, but
// nothing is thrown.
PrefabName MagicBottleItem::GetProjectileEffect(BubbleColor color) {
    switch (color) {
        case BubbleColor::Red: return PrefabName::KTV_EFFECT_SAME_FLY_RED;
        case BubbleColor::Yellow: return PrefabName::KTV_EFFECT_SAME_FLY_YELLOW;
        case BubbleColor::Blue: return PrefabName::KTV_EFFECT_SAME_FLY_BLUE;
        case BubbleColor::Green: return PrefabName::KTV_EFFECT_SAME_FLY_GREEN;
        case BubbleColor::Purple: return PrefabName::KTV_EFFECT_SAME_FLY_PURPLE;
        case BubbleColor::Pink: return PrefabName::KTV_EFFECT_SAME_FLY_PINK;
        case BubbleColor::Cyan: return PrefabName::KTV_EFFECT_SAME_FLY_CYAN;
        case BubbleColor::Orange: return PrefabName::KTV_EFFECT_SAME_FLY_ORANGE;
        default: return PrefabName::None;
    }
}

BubbleColor MagicBottleItem::PickColor(Item* shot) {
    const BubbleColor first = ShotOrOverride(shot ? shot->GetColor() : BubbleColor::None);
    if (first != BubbleColor::None) return first;
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) return BubbleColor::None;
    // One draw over the coloured items, each once (a footprint counts at its anchor).
    std::vector<BubbleColor> colors;
    // Items in rows before this one stay out of the draw, so a colour found only there can't be
    // chosen.
    const int firstRow = grid->_firstSearchRow();
    grid->ForEachCell([&](BubbleCell* cell) {
        Item* item = cell->GetItem();
        if (cell->Row < firstRow || !item || item->GetCell() != cell) return;
        if (const BubbleColor c = item->GetColor(); c != BubbleColor::None) colors.push_back(c);
    });
    if (colors.empty()) return BubbleColor::None;
    // Each item is one entry, so frequent colours are more likely: six red and two blue items give
    // red six chances in eight.
    return colors[static_cast<size_t>(RandomUtil::Range(0, static_cast<int>(colors.size())))];
}

eng::Routine MagicBottleItem::_fireRoutine(ItemToken self, ItemToken shot) {
    Item* bottle = self.Get();
    BubbleCell* cell = bottle ? bottle->GetCell() : nullptr;
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* grid = match.Grid();
    // Off its cell from the first trigger on: a second one finds no cell and does nothing.
    if (!cell || !grid) co_return;
    bottle->SetCell(nullptr);
    // Hidden but not yet recycled: the item stays alive, without a cell, until the last projectile
    // has landed and Eliminate is called below.
    bottle->SetViewHidden(true);
    BoardLock lock(grid);
    PlayBottleSound();
    ParticleMgr::Instance().PlayAtCell(cell, PrefabName::KTV_EFFECT_MAGIC_BOTTLE_HIT, 1);
    const CellUse from(cell);

    // Read before the first wait, while the shot still has the colour it landed with.
    const BubbleColor color = PickColor(shot.Get());
    if (color != BubbleColor::None) {
        const PrefabName effect = GetProjectileEffect(color);
        CellGroup* targets = grid->GetCellsOfColor(color);
        // Counted in this firing's frame: the projectiles outlive nothing but this routine.
        auto inFlight = std::make_shared<int>(0);
        // All projectiles are made in this step and each waits out its own delay: target 0 leaves
        // at once, target 10 after 0.5 s.
        for (size_t k = 0; k < targets->Cells.size() && effect != PrefabName::None; ++k) {
            ParticleObject* projectile = ParticleMgr::Instance().PlayAtCell(cell, effect, 0);
            // Only a started routine counts itself off again. Counting a projectile that was never
            // made would keep the wait below from ending.
            if (!projectile) continue;
            ++*inFlight;
            RoutineTask::Get()->Run(_projectileRoutine(EffectUse(projectile), CellUse(targets->Cells[k]),
                                                       static_cast<float>(k) * kProjectileInterval, inFlight));
        }
        // Each routine has its own CellUse by now, so the group can go back to its pool while the
        // projectiles fly.
        CellGroup::Release(targets);
        // The count is already zero when there was no target or no projectile could be made; the
        // bottle then goes without waiting a frame.
        while (*inFlight > 0) {
            co_await eng::NextFrame();
            if (!lock.Grid()) {
                // Off the board, the cleared board's cells did not take it back.
                if (Item* item = self.Get()) ItemPool::Recycle(item);
                co_return;
            }
        }
    }
    if (Item* item = self.Get()) item->Eliminate(false, true);
    lock.Release();
    // What the hits cut loose falls in one pass, after the last projectile has landed and the
    // board has been given back.
    match.DropFloatingGroups(true);
}

eng::Routine MagicBottleItem::_projectileRoutine(EffectUse projectile, CellUse target, float delay,
                                                 std::shared_ptr<int> inFlight) {
    // Counts itself off on every path, a stop included.
    struct Landed {
        std::shared_ptr<int> count;
        ~Landed() {
            if (count) --*count;
        }
    } landed{std::move(inFlight)};
    if (!projectile.Get() || !target.Get()) {
        projectile.Recycle();
        co_return;
    }
    if (delay > 0) co_await eng::WaitSeconds(delay);
    // Looked up again, since the board may have been cleared during the delay.
    BubbleCell* cell = target.Get();
    ParticleObject* effect = projectile.Get();
    eng::Node* root = effect ? effect->Root() : nullptr;
    if (!cell || !root) {
        projectile.Recycle();
        co_return;
    }
    // Busy while the projectile flies: other effects and pickers leave the target alone.
    cell->IsBusy = true;
    BezierMoveData move(root);
    move.startPos = root->position().xy();
    move.endPos = cell->GetPosition();
    // The sign follows the side the target lies on: flying from x 2 to x 5 gives 1, from x 2 to x
    // 0 gives -1, and an equal x counts as right.
    move.curveOffset = move.endPos.x >= move.startPos.x ? 1.0f : -1.0f;
    move.speed = kProjectileSpeed;
    move.ease = eng::Ease::InSine;
    move.rotateAlong = true;
    eng::Routine fly = GameUtil::BezierMoveRoutine(move);
    co_await fly;
    if ((cell = target.Get())) {
        // Busy goes off before the blast, so the cell is free again for whatever the blast sets
        // off.
        cell->IsBusy = false;
        cell->Blast();
    }
    projectile.Recycle();
}

// ---- PaintBottleItem ----

void PaintBottleItem::CreateView() { LoadBottleView(this, PrefabName::KTV_ITEM_PAINT_BOTTLE, _view, _show); }

bool PaintBottleItem::OnNeighbourAttached(Item* shot) {
    Fire(shot);
    return true;
}

bool PaintBottleItem::OnBlast() {
    Fire(nullptr);
    return false;
}

void PaintBottleItem::Fire(Item* shot) { RoutineTask::Get()->Run(_paintRoutine(ItemToken(this), ItemToken(shot))); }

BubbleColor PaintBottleItem::PickColor(Item* shot) {
    const BubbleColor first = ShotOrOverride(shot ? shot->GetColor() : BubbleColor::None);
    if (first != BubbleColor::None) return first;
    if (const BubbleColor current = ShootManager::Instance().GetCurrentColor(); current != BubbleColor::None)
        return current;
    // The drawn item type is turned into a colour index, which is used directly as a BubbleColor
    // value, so the two must share one numbering.
    return static_cast<BubbleColor>(
        GameUtil::ToColorIndex(static_cast<int>(MatchLogic::Instance().GetDefaultRandomItemType())));
}

eng::Routine PaintBottleItem::_paintRoutine(ItemToken self, ItemToken shot) {
    Item* bottle = self.Get();
    // The cell is kept apart from the item: the bottle is eliminated before the repaint, which
    // still needs its centre.
    const CellUse at(bottle ? bottle->GetCell() : nullptr);
    if (!at.Get()) co_return;
    // The shot's colour as it touched: it may have popped by the next frame.
    const BubbleColor shotColor = shot.Get() ? shot.Get()->GetColor() : BubbleColor::None;
    co_await eng::NextFrame();
    // Set off twice in a frame: the first firing removed it and this one ends.
    bottle = self.Get();
    BubbleCell* cell = at.Get();
    if (!bottle || !cell || bottle->GetCell() != cell) co_return;
    bottle->Eliminate(false, true);
    PlayBottleSound();
    BubbleColor color = ShotOrOverride(shotColor);
    // PickColor asks for the override once more, finds None again, and goes on to the shooter's
    // current bubble and the level's table.
    if (color == BubbleColor::None) color = PickColor(nullptr);
    const ItemType kind = GameUtil::ToBubbleType(static_cast<int>(color));
    // The bottle is already gone here, so a colour without a bubble kind uses it up and leaves the
    // neighbours as they are.
    if (kind == ItemType::None) co_return;
    ReplaceRings(cell, kind);
}

// ---- BubbleBottleItem ----

void BubbleBottleItem::CreateView() { LoadBottleView(this, PrefabName::KTV_ITEM_BUBBLE_BOTTLE, _view, _show); }

bool BubbleBottleItem::OnNeighbourAttached(Item* shot) {
    Fire(shot);
    return true;
}

bool BubbleBottleItem::OnBlast() {
    Fire();
    return false;
}

void BubbleBottleItem::Fire(Item* shot) {
    // Removed by its first firing: a second trigger finds it off the board.
    BubbleCell* cell = _cell;
    if (!cell || IsInPool) return;
    // The centre lives on in the local copy, because the bottle is eliminated before its rings are
    // replaced.
    Eliminate(false, true);
    PlayBottleSound();
    // Swapping the shot now would recycle it inside its own landing.
    ReplaceRings(cell, ItemType::PureBubble, shot);
}
