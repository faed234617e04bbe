/*
 * Draws gems and eggs by colour and decides how each leaves the board. A gem that would fall is
 * eliminated in place instead. An egg starts _breakRoutine when something lands beside it; the
 * routine compares colours at once, waits a frame under a board lock and then removes the shot and
 * the egg. The egg's removals by shot or by blast pass through its own Eliminate, which reports
 * the collection, while a fall is reported from OnBeforeDrop.
 */
#include "items/GemEggItems.h"

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemTraits.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(GemItemBinding, "KTV_ITEM_GEM",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

BG_UI_BINDING(EasterEggItemBinding, "KTV_ITEM_EASTER_EGG",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {
eng::SpriteRenderer* SpriteOfShow(eng::Node* show) {
    eng::Node* sp = show ? show->Find("sp") : nullptr;
    return sp ? sp->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void ShowSprite(eng::SpriteRenderer* sr, SpriteName id) {
    // None clears the picture, so a reused view does not keep the sprite of an earlier colour.
    if (sr) sr->sprite = id == SpriteName::None ? nullptr : ResRef::GetSprite(id);
}
}  // namespace

// ---- Gems ----

SpriteName GemRandomItem::GemSprite(BubbleColor color) {
    switch (color) {
        case BubbleColor::None: return SpriteName::KTV_ITEM_GEM_RANDOM;
        case BubbleColor::Red: return SpriteName::KTV_ITEM_GEM_RED;
        case BubbleColor::Yellow: return SpriteName::KTV_ITEM_GEM_YELLOW;
        case BubbleColor::Blue: return SpriteName::KTV_ITEM_GEM_BLUE;
        case BubbleColor::Green: return SpriteName::KTV_ITEM_GEM_GREEN;
        case BubbleColor::Purple: return SpriteName::KTV_ITEM_GEM_PURPLE;
        case BubbleColor::Pink: return SpriteName::KTV_ITEM_GEM_PINK;
        case BubbleColor::Cyan: return SpriteName::KTV_ITEM_GEM_CYAN;
        default: return SpriteName::None;
    }
}

int GemRandomItem::GetCollectExtra() const {
    // Colours are numbered from 1 in the enum: Red 1 gives 0 and Cyan 7 gives 6. None gives 0 as
    // well, so the result alone does not tell the placeholder from Red.
    const int colour = static_cast<int>(GetColor());
    return colour >= 1 ? colour - 1 : 0;
}

void GemRandomItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_GEM);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    _sprite.Reset(SpriteOfShow(_show.get()));
}

bool GemRandomItem::OnBeforeDrop() {
    // Collected where it is, as if popped: goal, pop and clear effects, the elimination score.
    Eliminate(false, true);
    return true;
}

void GemRandomItem::RefreshView() { ShowSprite(_sprite.get(), GemSprite(GetColor())); }

// ---- Easter eggs ----

SpriteName EasterEggRandomItem::EggSprite(BubbleColor color) {
    switch (color) {
        case BubbleColor::None: return SpriteName::KTV_ITEM_EASTER_EGG_RANDOM;
        case BubbleColor::Red: return SpriteName::KTV_ITEM_EASTER_EGG_RED;
        case BubbleColor::Yellow: return SpriteName::KTV_ITEM_EASTER_EGG_YELLOW;
        case BubbleColor::Blue: return SpriteName::KTV_ITEM_EASTER_EGG_BLUE;
        case BubbleColor::Green: return SpriteName::KTV_ITEM_EASTER_EGG_GREEN;
        case BubbleColor::Purple: return SpriteName::KTV_ITEM_EASTER_EGG_PURPLE;
        case BubbleColor::Pink: return SpriteName::KTV_ITEM_EASTER_EGG_PINK;
        case BubbleColor::Cyan: return SpriteName::KTV_ITEM_EASTER_EGG_CYAN;
        default: return SpriteName::None;
    }
}

// The colour comes from the traits of the virtual GetItemType, so a coloured kind has to override
// only its type to get its sprite and its matching colour.
BubbleColor EasterEggRandomItem::GetEggColor() const { return TraitsOf(GetItemType()).Color; }

void EasterEggRandomItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_EASTER_EGG);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    _sprite.Reset(SpriteOfShow(_show.get()));
}

void EasterEggRandomItem::Show() {
    Item::Show();
    RefreshView();
}

void EasterEggRandomItem::RefreshView() { ShowSprite(_sprite.get(), EggSprite(GetEggColor())); }

bool EasterEggRandomItem::OnNeighbourAttached(Item* shot) {
    RoutineTask::Get()->Run(_breakRoutine(ItemToken(this), ItemToken(shot)));
    return true;
}

eng::Routine EasterEggRandomItem::_breakRoutine(ItemToken egg, ItemToken shot) {
    {
        // The raw pointers live in this block only, as either item may be gone after the wait;
        // past it the tokens are asked again. The colour is compared now, while the shot is still
        // as it landed.
        auto* self = static_cast<EasterEggRandomItem*>(egg.Get());
        Item* touching = shot.Get();
        if (!self || !touching || touching->GetColor() != self->GetEggColor()) co_return;
    }
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!grid) co_return;
    BoardLock lock(grid);
    co_await eng::NextFrame();
    if (!lock.Grid()) co_return;  // the match was cleared or restarted meanwhile
    // The shot is held by its token: one that popped in its own group, or went back to its
    // pool and came out again as another bubble, is left alone.
    if (Item* touching = shot.Get()) {
        BubbleCell* cell = touching->GetCell();
        if (cell && !cell->IsBusy) touching->Eliminate(false, true);
    }
    // The egg goes even when the shot was already gone, since the colours matched on landing. If a
    // blast took the egg during the wait, its token is empty and it is not reported twice.
    if (Item* self = egg.Get()) self->Eliminate(false, true);
    lock.Release();
}

bool EasterEggRandomItem::OnBlast() {
    Eliminate(false, true);
    return false;
}

bool EasterEggRandomItem::OnBeforeDrop() {
    // Reported here because Eliminate stays silent when isDrop is true; reporting in both would
    // count a fallen egg twice. False lets the fall go on, where the gem's true stops it.
    ReportCollect(_cell, 1, 0);
    return false;
}

void EasterEggRandomItem::Eliminate(bool isDrop, bool recycle) {
    (void)recycle;
    if (!isDrop) ReportCollect(_cell, 1, 0);
    Item::Eliminate(isDrop, true);
}
