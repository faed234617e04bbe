/*
 * Gives items a count of hits: Show fills it, Damage lowers it and then either eliminates the item
 * or plays its hit effect and redraws it. Ice loses a hit through a routine started by a
 * neighbouring shot, and a blast takes it out whatever its count; iron loses one hit per blast.
 * The ice routine can span a frame, so it holds a board lock and reaches both items through
 * tokens.
 */
#include "items/HitCountItem.h"

#include <algorithm>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ParticleMgr.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

// LoadWithSprite looks up these same paths in two steps, so a renamed node must change in both
// places.
BG_UI_BINDING(IceBubbleItemBinding, "KTV_ITEM_ICE_BUBBLE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

BG_UI_BINDING(IronBallItemBinding, "KTV_ITEM_IRON_BALL",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {
void LoadWithSprite(Item& item, PrefabName id, eng::Ref<eng::Node>& view, eng::Ref<eng::Node>& show,
                    eng::Ref<eng::SpriteRenderer>& sprite) {
    eng::Node* root = item.LoadView(id);
    view.Reset(root);
    show.Reset(root ? root->Find("show") : nullptr);
    eng::Node* sp = show.get() ? show.get()->Find("sp") : nullptr;
    sprite.Reset(sp ? sp->GetComponent<eng::SpriteRenderer>() : nullptr);
}

void ShowSprite(eng::SpriteRenderer* sr, SpriteName id) {
    if (sr) sr->sprite = ResRef::GetSprite(id);
}
}  // namespace

// ---- The base ----

void HitCountItem::Show() {
    Item::Show();
    // The count comes before the redraw because RefreshView picks the sprite from it.
    _hits = GetMaxHits();
    RefreshView();
}

void HitCountItem::Damage(int n) {
    const int previous = _hits;
    // A negative hit heals nothing.
    _hits = std::max(previous - std::max(n, 0), 0);
    // From 2 hits, Damage(1) leaves 1 and goes on to OnDamaged(2); Damage(5) stops at 0 and
    // eliminates. The last hit returns here, so it plays no hit effect and touches nothing after
    // Eliminate.
    if (_hits == 0) {
        Eliminate(false, true);
        return;
    }
    OnDamaged(previous);
    RefreshView();
}

// ---- Ice ----

void IceBubble1Item::CreateView() { LoadWithSprite(*this, PrefabName::KTV_ITEM_ICE_BUBBLE, _view, _show, _sprite); }

bool IceBubble1Item::OnNeighbourAttached(Item* shot) {
    Crack(shot);
    return true;
}

// Bypasses Damage, so two-hit ice goes in one blast.
bool IceBubble1Item::OnBlast() {
    Eliminate(false, true);
    return false;
}

void IceBubble1Item::RefreshView() {
    if (_hits == 1) ShowSprite(_sprite.get(), SpriteName::KTV_ITEM_ICE_BUBBLE_01);
    else if (_hits == 2) ShowSprite(_sprite.get(), SpriteName::KTV_ITEM_ICE_BUBBLE_02);
}

void IceBubble1Item::OnDamaged(int previousHits) {
    (void)previousHits;
    if (_cell) ParticleMgr::Instance().PlayAtCell(_cell, PrefabName::KTV_EFFECT_ICE_BUBBLE_HIT, 1);
}

void IceBubble1Item::Crack(Item* shot) {
    RoutineTask::Get()->Run(_crackRoutine(ItemToken(this), shot ? ItemToken(shot) : ItemToken()));
}

eng::Routine IceBubble1Item::_crackRoutine(ItemToken ice, ItemToken shot) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) co_return;
    BoardLock lock(grid);
    if (auto* self = static_cast<HitCountItem*>(ice.Get())) self->Damage(1);
    if (shot) {
        // The ice has taken its hit by now; the shot stays for one more frame and may be gone or
        // busy when the routine resumes.
        co_await eng::NextFrame();
        if (!lock.Grid()) co_return;
        // The first of two cracking neighbours takes the shot; the second finds it gone.
        if (Item* touching = shot.Get()) {
            BubbleCell* cell = touching->GetCell();
            if (cell && !cell->IsBusy) touching->Eliminate(false, true);
        }
    }
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_ICE_BALL, 0.01f, 1.0f);
    lock.Release();
}

// ---- Iron ----

void IronBallItem::CreateView() { LoadWithSprite(*this, PrefabName::KTV_ITEM_IRON_BALL, _view, _show, _sprite); }

bool IronBallItem::OnBlast() {
    Damage(1);
    return false;
}

void IronBallItem::RefreshView() {
    // 2 hits left show the full ball, 1 left the dented one.
    ShowSprite(_sprite.get(), _hits == GetMaxHits() ? SpriteName::KTV_ITEM_IRON_BALL_2 : SpriteName::KTV_ITEM_IRON_BALL_1);
}

void IronBallItem::OnDamaged(int previousHits) {
    (void)previousHits;
    if (_cell) ParticleMgr::Instance().PlayAtCell(_cell, PrefabName::KTV_EFFECT_IRON_BALL_HIT, 1);
}
