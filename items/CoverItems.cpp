/*
 * Implements three covers that sit on a bubble as sub items and decide which events reach it. In
 * the touch, match, hit and blast handlers, true stops the event at the cover and false lets it
 * through. Grove and rope simply go when triggered, each with its own Eliminate for sound and
 * effects. Mud takes damage through _hurt, and if it survives, _jumpRoutine carries it to another
 * bubble under a board lock. That routine waits twice, so it looks up its mud again after each
 * wait and checks its target before landing.
 */
#include "items/CoverItems.h"

#include "board/BoardLock.h"
#include "board/BoardTemplates.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/CellUse.h"
#include "board/ParticleMgr.h"
#include "core/GameUtil.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"

BG_UI_BINDING(GroveItemBinding, "KTV_ITEM_GROVE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });
BG_UI_BINDING(RopeItemBinding, "KTV_ITEM_ROPE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });
// Ink and octopus are declared as sprites here, but MudItem keeps just their nodes, since it only
// switches them on and off.
BG_UI_BINDING(MudItemBinding, "KTV_ITEM_MUD",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/octopus", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/ink", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {
constexpr float kCoverSoundInterval = 0.1f;

// Both references are overwritten even when the view fails to load, so neither can keep a node
// from an earlier view.
void KeepShow(Item* item, eng::Ref<eng::Node>& view, eng::Ref<eng::Node>& show, PrefabName id) {
    eng::Node* v = item->LoadView(id);
    view.Reset(v);
    show.Reset(v ? v->Find("show") : nullptr);
}

void SetActive(const eng::Ref<eng::Node>& node, bool on) {
    if (eng::Node* n = node.get()) n->SetActive(on);
}
}  // namespace

// ---- Grove ----

void GroveItem::CreateView() { KeepShow(this, _view, _show, PrefabName::KTV_ITEM_GROVE); }

bool GroveItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    Eliminate(false, true);
    return false;  // the touch goes on to the bubble
}

bool GroveItem::OnNeighbourEliminated() {
    Eliminate(false, true);
    return true;
}

void GroveItem::Eliminate(bool isDrop, bool recycle) {
    (void)recycle;
    // The caller's recycle flag is ignored and true is passed on.
    Item::Eliminate(isDrop, true);
    if (!isDrop) SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_GROVE, kCoverSoundInterval, 1);
}

// ---- Rope ----

void RopeItem::CreateView() { KeepShow(this, _view, _show, PrefabName::KTV_ITEM_ROPE); }

bool RopeItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    // The touch is stopped even when it breaks the rope, so a touch-activated host needs a second
    // shot beside it to react.
    if (Item* host = GetParent(); host && IsTouchActivatedType(host->GetItemType())) Eliminate(false, true);
    return true;
}

bool RopeItem::OnNearMatch(BubbleColor color) {
    (void)color;
    // Example: a roped clone beside a popping red group loses only its rope; the next group
    // popping beside it gives it a colour.
    if (Item* host = GetParent(); host && IsCloneType(host->GetItemType())) Eliminate(false, true);
    return true;
}

bool RopeItem::OnHit(BubbleColor color) {
    (void)color;
    Eliminate(false, true);
    return true;
}

bool RopeItem::OnBlast() {
    Eliminate(false, true);
    return true;
}

void RopeItem::Eliminate(bool isDrop, bool recycle) {
    (void)recycle;
    if (!isDrop) {
        // The effect needs the rope's cell, so it is placed before Item::Eliminate takes the rope
        // away. A falling rope skips both effect and sound.
        if (BubbleCell* at = GetActingCell()) ParticleMgr::Instance().PlayAtCell(at, PrefabName::KTV_EFFECT_ROPE_DIE, 1);
        SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_WEB_DESTROY, kCoverSoundInterval, 1);
    }
    Item::Eliminate(isDrop, true);
}

// ---- Mud ----

void MudItem::CreateView() {
    KeepShow(this, _view, _show, PrefabName::KTV_ITEM_MUD);
    eng::Node* show = _show.get();
    _ink.Reset(show ? show->Find("ink") : nullptr);
    _octopus.Reset(show ? show->Find("octopus") : nullptr);
    eng::Node* fly = show ? InstantiateBoardTemplate(PrefabName::KTV_EFFECT_MUD_FLY, show) : nullptr;
    if (fly) fly->SetActive(false);
    _flyEffect.Reset(fly);
}

void MudItem::Show() {
    HitCountItem::Show();
    // Undoes what a jump leaves behind, so a reused mud starts as the octopus and not as ink.
    SetActive(_octopus, true);
    SetActive(_ink, false);
    SetActive(_flyEffect, false);
}

bool MudItem::ShowsInk() const {
    // The ink node's own active flag is the only record of this state; without a view the answer
    // is false.
    eng::Node* ink = _ink.get();
    return ink && ink->activeSelf();
}

bool MudItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    _hurt();
    return true;
}

bool MudItem::OnHit(BubbleColor color) {
    (void)color;
    // A direct hit is absorbed without damage; only a neighbouring shot or a blast calls _hurt.
    return true;
}

bool MudItem::OnBlast() {
    _hurt();
    return true;
}

bool MudItem::CanJumpTo(BubbleCell* cell, BubbleCell* from) {
    // The busy test also keeps two muds from choosing one cell, because a jump marks its target
    // busy before its first wait.
    if (!cell || cell == from || cell->IsBusy) return false;
    Item* item = cell->GetItem();
    // A colourless chameleon is refused here, while one showing red qualifies if nothing covers
    // it.
    return item && item->GetColor() != BubbleColor::None && !item->HasSubItems();
}

void MudItem::_hurt() {
    Item* host = GetParent();
    BubbleCell* from = host ? host->GetCell() : nullptr;
    if (!from) {
        ZLog::Error("MudItem._hurt failed, curCell is null");
        return;
    }
    // Damage can remove this mud, so the host's cell is read before it and the token tells
    // afterwards whether the mud is still there. With two hits allowed, the first ends in a jump
    // and the second in the other sound with no jump.
    ItemToken self(this);
    Damage(1);
    const bool alive = static_cast<bool>(self);
    SoundMgr::Instance().PlaySound(alive ? AudioName::KTV_SOUND_MUD_1 : AudioName::KTV_SOUND_MUD_2);
    if (alive) RoutineTask::Get()->Run(_jumpRoutine(self, from));
}

eng::Routine MudItem::_jumpRoutine(ItemToken mud, BubbleCell* from) {
    BubbleGrid* grid = from ? from->Grid : nullptr;
    if (!grid || !mud) co_return;
    BubbleCell* target = GetRandomCell([from](BubbleCell* c) { return CanJumpTo(c, from); });
    if (!target) {
        // With nowhere to land, the mud goes after its first hurt instead of staying on its
        // bubble.
        mud.Get()->Eliminate(false, true);
        co_return;
    }
    // Item and cell are tracked separately: during the waits the bubble may leave its cell, or the
    // cell may be put to another use.
    ItemToken host(target->GetItem());
    CellUse targetUse(target);
    const eng::Vec2 start = from->GetPosition(), end = target->GetPosition();
    BoardLock lock(grid);
    target->IsBusy = true;
    // The busy mark ends with the jump on every path, never on a cell reused meanwhile.
    struct Busy {
        CellUse use;
        ~Busy() {
            if (BubbleCell* c = use.Get()) c->IsBusy = false;
        }
    } busy{targetUse};
    ParticleMgr::Instance().PlayAtCell(from, PrefabName::KTV_EFFECT_MUD_HURT, 1);
    co_await eng::WaitSeconds(kHurtWaitSeconds);

    // Hurt again (and gone) or the match cleared while it waited: the jump ends here.
    auto finish = [&busy, &lock] {
        if (BubbleCell* c = busy.use.Get()) c->IsBusy = false;
        busy.use = CellUse();
        lock.Release();
    };
    MudItem* self = static_cast<MudItem*>(mud.Get());
    if (!lock.Grid() || !self) {
        finish();
        co_return;
    }
    SetActive(self->_octopus, false);
    SetActive(self->_flyEffect, true);
    // Only the view travels here; the mud joins its new host at AddSubItem after the flight.
    BezierMoveData move(self->GetView());
    move.startPos = start;
    move.endPos = end;
    move.curveOffset = 0;
    move.speed = kJumpUnitsPerSecond;
    move.ease = eng::Ease::InQuad;
    eng::Routine flight = GameUtil::BezierMoveRoutine(move);
    co_await flight;

    // The pointer fetched before the flight may be stale by now, so it is resolved from the token
    // again.
    self = static_cast<MudItem*>(mud.Get());
    if (!lock.Grid() || !self) {
        finish();
        co_return;
    }
    SetActive(self->_flyEffect, false);
    SetActive(self->_ink, true);
    // The target may have popped, fallen or taken another cover while the mud flew.
    BubbleCell* landing = targetUse.Get();
    Item* newHost = host.Get();
    // AddSubItem stands last because it changes the host: it runs only when the cell still holds
    // the very item chosen at the start. If any test fails, the mud is removed rather than left
    // hanging at the end of its flight.
    if (!landing || !newHost || landing->GetItem() != newHost || !newHost->AddSubItem(self)) {
        self->Eliminate(false, true);
    } else {
        // Layer, order and position are set again now that the mud belongs to a different bubble.
        self->UpdateSortingLayer(false);
        self->UpdateSortingOrder(false);
        self->UpdatePosition();
    }
    finish();
}
