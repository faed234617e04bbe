/*
 * Builds a lamp's view and flips its open flag on each turn step, replaying the skeleton animation
 * that fits the new state. Show sets the flag from StartsOpen, so the same code serves both
 * starting states. The flip runs in a routine that holds the item by token and takes the board
 * lock, while a landing neighbour or a blast goes straight to Eliminate without reading the flag.
 */
#include "items/MagicLampItem.h"

#include "board/BoardLock.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/fx/Skeleton.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(MagicLampItemBinding, "KTV_ITEM_MAGIC_LAMP",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/lamp", eng::ui::Kind<eng::SkeletonAnimation>()},
              });

void MagicLampItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_MAGIC_LAMP);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    _skeleton.Reset(view ? view->Find("show/lamp") : nullptr);
}

eng::SkeletonAnimation* MagicLampItem::Skeleton() const {
    eng::Node* node = _skeleton.get();
    return node ? node->GetComponent<eng::SkeletonAnimation>() : nullptr;
}

void MagicLampItem::Show() {
    Item::Show();
    _open = StartsOpen();
    PlayStateAnim(_open);
}

void MagicLampItem::PlayStateAnim(bool open) {
    eng::SkeletonAnimation* skeleton = Skeleton();
    if (!skeleton) return;
    // Without the clear, the closing animation would be queued behind the looping animation2
    // instead of starting at once.
    skeleton->ClearTracks();
    if (open) {
        skeleton->SetAnimation(0, "animation1", false);
        skeleton->AddAnimation(0, "animation2", true, 0);
    } else {
        skeleton->AddAnimation(0, "animation3", false, 0);
    }
}

bool MagicLampItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    Eliminate(false, true);
    return true;
}

bool MagicLampItem::OnBlast() {
    Eliminate(false, true);
    return false;
}

void MagicLampItem::OnTurnStep() { RoutineTask::Get()->Run(_toggleRoutine(ItemToken(this))); }

eng::Routine MagicLampItem::_toggleRoutine(ItemToken self) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    auto* lamp = static_cast<MagicLampItem*>(self.Get());
    // Both lookups are checked before the lock is taken, so leaving here changes nothing on the
    // board or the lamp.
    if (!grid || !lamp) co_return;
    BoardLock lock(grid);
    lamp->_open = !lamp->_open;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_FOG_OPEN, 0.1f, 1.0f);
    lamp->PlayStateAnim(lamp->_open);
    lock.Release();
}
