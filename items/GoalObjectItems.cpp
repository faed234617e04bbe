/*
 * Collects the goal objects through three entries: a touch, a blast and a fall. A touch that is
 * answered runs a coroutine that locks the board, removes the landed shot after a frame and then
 * eliminates or damages the object; a blast or a fall calls Eliminate directly. Eliminate, own or
 * inherited, reports the collection, so OnBeforeDrop just calls it and adds no report. The
 * coroutines hold tokens instead of pointers, because both items can leave or be reused during the
 * wait.
 */
#include "items/GoalObjectItems.h"

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ParticleMgr.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/fx/Skeleton.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(RoleItemBinding, "KTV_ITEM_ROLE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

BG_UI_BINDING(RoleCagedItemBinding, "KTV_ITEM_ROLE_CAGE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/role", eng::ui::Kind<eng::SkeletonAnimation>()},
                  {"show/cage", eng::ui::Kind<eng::SpriteRenderer>()},
              });

BG_UI_BINDING(DiamondItemBinding, "KTV_ITEM_DIAMOND",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

BG_UI_BINDING(CollectLightingItemBinding, "KTV_ITEM_COLLECT_LIGHTING",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

BG_UI_BINDING(GoldItemBinding, "KTV_ITEM_GOLD",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

BG_UI_BINDING(DragonItemBinding, "KTV_ITEM_DRAGON",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/dragon", eng::ui::Kind<eng::SkeletonAnimation>()},
                  {"show/shadow", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {

void LoadShow(Item& item, PrefabName id, eng::Ref<eng::Node>& view, eng::Ref<eng::Node>& show) {
    eng::Node* root = item.LoadView(id);
    view.Reset(root);
    show.Reset(root ? root->Find("show") : nullptr);
}

eng::SkeletonAnimation* SkeletonUnder(eng::Node* show, const char* name) {
    eng::Node* n = show ? show->Find(name) : nullptr;
    return n ? n->GetComponent<eng::SkeletonAnimation>() : nullptr;
}

// The landed shot leaves, unless it already went (popped in its own group, or back to its pool
// and out again as another bubble: the token tells) or its cell turned busy meanwhile (an effect
// is on its way to it).
void RemoveShot(const ItemToken& shot) {
    Item* touching = shot.Get();
    if (!touching) return;
    BubbleCell* cell = touching->GetCell();
    if (cell && !cell->IsBusy) touching->Eliminate(false, true);
}

// The touch of the role, the diamond and the gold: a frame later the shot, then the item.
eng::Routine CollectRoutine(ItemToken self, ItemToken shot, bool withShot) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) co_return;
    BoardLock lock(grid);
    // Without a shot there is nothing to wait for, and the item goes at once. With one, the item
    // still goes when the shot is already gone: a shot landing beside a role and a diamond starts
    // two routines, the first removes it, and the second finds it gone and collects its own item
    // all the same.
    if (withShot) {
        co_await eng::NextFrame();
        if (!lock.Grid()) co_return;  // the match was cleared or restarted meanwhile
        RemoveShot(shot);
    }
    // Empty if a blast took the item during the wait, so one object is not reported twice.
    if (Item* item = self.Get()) item->Eliminate(false, true);
    lock.Release();
}

// The dragon's touch: the cage shakes at once; a frame later the shot leaves and the dragon
// takes its hit.
eng::Routine DragonTouchRoutine(ItemToken self, ItemToken shot, bool withShot) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) co_return;
    BoardLock lock(grid);
    if (Item* item = self.Get(); item && item->GetCell())
        ParticleMgr::Instance().PlayAtCell(item->GetCell(), PrefabName::KTV_EFFECT_WOODEN_CAGE, 1);
    if (withShot) {
        co_await eng::NextFrame();
        if (!lock.Grid()) co_return;
        RemoveShot(shot);
    }
    // The cast holds because only DragonItem::HitOnTouch starts this routine, with its own token.
    // Damage takes one of the two hits, whereas OnBlast and OnBeforeDrop skip the count and
    // eliminate directly.
    if (auto* dragon = static_cast<DragonItem*>(self.Get())) dragon->Damage(1);
    lock.Release();
}

}  // namespace

// ---- Role ----

void RoleItem::CreateView() { LoadShow(*this, PrefabName::KTV_ITEM_ROLE, _view, _show); }

bool RoleItem::OnNeighbourAttached(Item* shot) {
    CollectOnTouch(shot);
    return true;
}

void RoleItem::CollectOnTouch(Item* shot) {
    RoutineTask::Get()->Run(CollectRoutine(ItemToken(this), ItemToken(shot), shot != nullptr));
}

bool RoleItem::OnBlast() {
    Eliminate(false, true);
    return true;
}

void RoleItem::Eliminate(bool isDrop, bool recycle) {
    (void)recycle;
    // Reported before the base call, since the report needs _cell and the base takes the item off
    // the board. A fall is counted once: OnBeforeDrop comes here and returns true, which keeps the
    // item from falling.
    ReportCollect(_cell, 1, 0);
    Item::Eliminate(isDrop, true);
}

bool RoleItem::OnBeforeDrop() {
    Eliminate(false, true);
    return true;
}

// ---- Caged role ----

void RoleCagedItem::CreateView() {
    LoadShow(*this, PrefabName::KTV_ITEM_ROLE_CAGE, _view, _show);
    _skeleton.Reset(SkeletonUnder(_show.get(), "role"));
    if (eng::SkeletonAnimation* sk = _skeleton.get()) sk->Initialize(true);
}

// Overrides the role's touch so that CollectOnTouch is not reached; blast and fall are inherited
// and end in the Eliminate below through the virtual call.
bool RoleCagedItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    return false;
}

void RoleCagedItem::Eliminate(bool isDrop, bool recycle) {
    (void)recycle;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BIRD, 0.01f, 1.0f);
    ReportCollect(_cell, 1, 0);
    Item::Eliminate(isDrop, true);
}

// ---- Diamond and collectable lightning ----

void DiamondItem::CreateView() { LoadShow(*this, PrefabName::KTV_ITEM_DIAMOND, _view, _show); }

void CollectLightingItem::CreateView() { LoadShow(*this, PrefabName::KTV_ITEM_COLLECT_LIGHTING, _view, _show); }

bool DiamondItem::OnNeighbourAttached(Item* shot) {
    CollectOnTouch(shot);
    return true;
}

void DiamondItem::CollectOnTouch(Item* shot) {
    RoutineTask::Get()->Run(CollectRoutine(ItemToken(this), ItemToken(shot), shot != nullptr));
}

bool DiamondItem::OnBlast() {
    Eliminate(false, true);
    return true;
}

void DiamondItem::Eliminate(bool isDrop, bool recycle) {
    (void)recycle;
    // isDrop is false for a fall as well, because OnBeforeDrop passes false, so a falling diamond
    // is heard too. The virtual GetCollectSound is all the lightning needs to change here.
    if (!isDrop && GetCollectSound() != AudioName::None) SoundMgr::Instance().PlaySound(GetCollectSound(), 0.1f, 1.0f);
    ReportCollect(_cell, 1, 0);
    Item::Eliminate(isDrop, true);
}

bool DiamondItem::OnBeforeDrop() {
    Eliminate(false, true);
    return true;
}

// ---- Gold ----

void GoldItem::CreateView() { LoadShow(*this, PrefabName::KTV_ITEM_GOLD, _view, _show); }

// The cell does not use its main item's answer; the gold says false as its design does.
bool GoldItem::OnNeighbourAttached(Item* shot) {
    CollectOnTouch(shot);
    return false;
}

void GoldItem::CollectOnTouch(Item* shot) {
    RoutineTask::Get()->Run(CollectRoutine(ItemToken(this), ItemToken(shot), shot != nullptr));
}

bool GoldItem::OnBlast() {
    Eliminate(false, true);
    return false;
}

void GoldItem::Eliminate(bool isDrop, bool recycle) {
    (void)recycle;
    // Played without looking at isDrop, unlike the diamond: a fall passes true here and the coin
    // must still be heard.
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_COIN_START, 0.01f, 1.0f);
    // The gold goal counts upward.
    ReportCollect(_cell, -1, 0);
    Item::Eliminate(isDrop, true);
}

bool GoldItem::OnBeforeDrop() {
    // Counted where it is as a fall: no effect, no combo, and a gold never carries a fall score.
    _dropScore = 0;
    // True marks this as a fall, so _dropScore has to be zero before the call.
    Eliminate(true, true);
    return true;
}

// ---- Dragon ----

void DragonItem::CreateView() {
    LoadShow(*this, PrefabName::KTV_ITEM_DRAGON, _view, _show);
    _skeleton.Reset(SkeletonUnder(_show.get(), "dragon"));
}

void DragonItem::Show() {
    HitCountItem::Show();
    // A pooled dragon may still play the stage it left with.
    if (eng::SkeletonAnimation* sk = _skeleton.get()) sk->Initialize(true);
    // Stage 1 only queues its idle on track 0, so the reset has to come first; otherwise the idle
    // would wait behind the animation left from the last life.
    PlayStage(1);
}

bool DragonItem::OnNeighbourAttached(Item* shot) {
    HitOnTouch(shot);
    return true;
}

void DragonItem::HitOnTouch(Item* shot) {
    RoutineTask::Get()->Run(DragonTouchRoutine(ItemToken(this), ItemToken(shot), shot != nullptr));
}

bool DragonItem::OnBlast() {
    Eliminate(false, true);
    return true;
}

void DragonItem::Eliminate(bool isDrop, bool recycle) {
    (void)recycle;
    ReportCollect(_cell, 1, 0);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_EGG_BREAK_AND_BIRD, 0.01f, 1.0f);
    Item::Eliminate(isDrop, true);
}

bool DragonItem::OnBeforeDrop() {
    Eliminate(false, true);
    return true;
}

void DragonItem::OnDamaged(int previousHits) {
    (void)previousHits;
    // With two hits in all there is one damaged look, so the previous count does not matter.
    PlayStage(2);
}

void DragonItem::PlayStage(int stage) {
    eng::SkeletonAnimation* sk = _skeleton.get();
    if (!sk) return;
    if (stage == 1) {
        sk->AddAnimation(0, "animation1_idle", true, 0);
        return;
    }
    // Replaces the looping idle at once; queued instead, the breaking would wait for the loop. The
    // second idle is queued, so it starts when this one-shot has played out.
    sk->SetAnimation(0, "animation2", false);
    sk->AddAnimation(0, "animation2_idle", true, 0);
}
