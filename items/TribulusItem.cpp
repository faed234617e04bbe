/*
 * Builds the views of the tribuli, stone and rock, and runs the swallowing of a coloured bubble by
 * an open tribulus. A landing starts _pierceRoutine, which checks the spikes at once, waits a
 * frame under the board lock, takes the bubble out of its cell, shrinks it, reports it and
 * recycles it. The wooden kind shares that routine and only changes what IsOpen answers, flipping
 * its state and sprite on turn steps.
 */
#include "items/TribulusItem.h"

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemPool.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

#define BG_SOLID_BINDING(Name, Template)                        \
    BG_UI_BINDING(Name, Template,                               \
                  {                                             \
                      {"show", eng::ui::Kind<eng::Node>()},     \
                      {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()}, \
                  })

BG_SOLID_BINDING(IronTribulusItemBinding, "KTV_ITEM_IRON_TRIBULUS");
BG_SOLID_BINDING(WoodenTribulusItemBinding, "KTV_ITEM_WOODEN_TRIBULUS");
BG_SOLID_BINDING(StoneItemBinding, "KTV_ITEM_STONE");
BG_SOLID_BINDING(RockItemBinding, "KTV_ITEM_ROCK");
#undef BG_SOLID_BINDING

namespace {
// Fills the item's two node references and returns the show node for further lookups. If the view
// fails to load, both references and the result are null.
eng::Node* LoadShow(Item& item, PrefabName id, eng::Ref<eng::Node>& view, eng::Ref<eng::Node>& show) {
    eng::Node* root = item.LoadView(id);
    view.Reset(root);
    show.Reset(root ? root->Find("show") : nullptr);
    return show.get();
}
}  // namespace

// ---- Tribuli ----

void IronTribulusItem::CreateView() { LoadShow(*this, PrefabName::KTV_ITEM_IRON_TRIBULUS, _view, _show); }

bool IronTribulusItem::OnNeighbourAttached(Item* shot) {
    // Tokens are passed instead of raw pointers because the routine outlives this call and either
    // item may be recycled meanwhile.
    if (shot && IsColorBubble(shot)) RoutineTask::Get()->Run(_pierceRoutine(ItemToken(this), ItemToken(shot)));
    return true;
}

eng::Routine IronTribulusItem::_pierceRoutine(ItemToken tribulus, ItemToken shot) {
    {
        // Read as the bubble lands: a closed wooden tribulus lets it stay.
        auto* self = static_cast<IronTribulusItem*>(tribulus.Get());
        // The state is read before the first wait, so a turn step that closes the spikes later
        // does not save the bubble.
        if (!self || !self->IsOpen()) co_return;
    }
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) co_return;
    // The lock spans both the one-frame wait and the shrink. Its Grid() turning null is how the
    // routine learns that the board was cleared.
    BoardLock lock(grid);
    if (!shot) {
        lock.Release();
        co_return;
    }
    co_await eng::NextFrame();
    if (!lock.Grid()) co_return;
    Item* taken = shot.Get();
    // The cell is kept in a local because the bubble leaves it before the shrink, while
    // ReportCollect still needs it afterwards.
    BubbleCell* cell = taken ? taken->GetCell() : nullptr;
    // The first of two armed tribuli takes it; the second finds it without a cell.
    if (cell && !cell->IsBusy) {
        taken->SetCell(nullptr);
        if (eng::Node* view = taken->GetView()) {
            // Resetting the scale makes the shrink start from full size, whatever scale the view
            // had after landing.
            view->setLocalScale(1.0f);
            eng::Tween shrink = eng::tw::Scale(view, 0.0f, kShrinkSeconds);
            shrink.SetEase(eng::Ease::OutSine);
            co_await shrink;
            if (!lock.Grid()) {
                // A retry cleared the board meanwhile: the bubble, in no cell, goes back all the same.
                if (Item* still = shot.Get()) ItemPool::Recycle(still);
                co_return;
            }
        }
        // The token is read again since the shrink took several frames and the earlier pointer may
        // no longer be valid.
        if (Item* still = shot.Get()) {
            // Not eliminated: no match count, no score, no clear effect; a bubble goal counts it.
            if (IsColorBubble(still)) still->ReportCollect(cell, 1, 0);
            ItemPool::Recycle(still);
        }
    }
    lock.Release();
}

void WoodenTribulusItem::CreateView() {
    eng::Node* show = LoadShow(*this, PrefabName::KTV_ITEM_WOODEN_TRIBULUS, _view, _show);
    eng::Node* sp = show ? show->Find("sp") : nullptr;
    _sprite.Reset(sp ? sp->GetComponent<eng::SpriteRenderer>() : nullptr);
}

void WoodenTribulusItem::Show() {
    // Set before the base Show and the sprite refresh, so a reused item starts in its kind's own
    // state and not the one it last had. The closed kind starts false, opens on the first turn
    // step and closes on the second.
    _open = StartsOpen();
    IronTribulusItem::Show();
    RefreshView();
}

void WoodenTribulusItem::RefreshView() {
    if (eng::SpriteRenderer* sr = _sprite.get())
        sr->sprite = ResRef::GetSprite(_open ? SpriteName::KTV_ITEM_WOODEN_TRIBULUS_OPEN
                                             : SpriteName::KTV_ITEM_WOODEN_TRIBULUS_CLOSE);
}

void WoodenTribulusItem::OnTurnStep() {
    _open = !_open;
    RefreshView();
}

// ---- Stone and rock ----

void StoneItem::CreateView() { LoadShow(*this, PrefabName::KTV_ITEM_STONE, _view, _show); }

// Stone eliminates itself on a blast, an override that the tribuli and rock do not have.
bool StoneItem::OnBlast() {
    Eliminate(false, true);
    return false;
}

void RockItem::CreateView() { LoadShow(*this, PrefabName::KTV_ITEM_ROCK, _view, _show); }
