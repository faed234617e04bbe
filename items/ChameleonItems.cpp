/*
 * Builds and drives two colour-changing bubbles: one follows the shooter's colour while it hangs
 * on the board, the other turns into a plain bubble when a colour group pops beside it. For the
 * chameleon, CreateView fills the node references, Show sets the starting colour, and each shooter
 * change then goes through OnShooterBubbleChanged, which stores the colour, repaints and starts a
 * timed sparkle. The sparkle outlives the call, so it holds the item by token and not by pointer.
 * The clone keeps no colour at all: OnNearMatch replaces the whole item.
 */
#include "items/ChameleonItems.h"

#include "board/BoardTemplates.h"
#include "board/BubbleCell.h"
#include "board/ItemTraits.h"
#include "board/ItemType.h"
#include "board/ParticleMgr.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/ShootManager.h"

BG_UI_BINDING(ChameleonItemBinding, "KTV_ITEM_CHAMELEON",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/effect", eng::ui::Kind<eng::Node>()},
              });

BG_UI_BINDING(BubbleCloneItemBinding, "KTV_ITEM_BUBBLE_CLONE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

// ---- Chameleons ----

SpriteName ChameleonItem::ChameleonSprite(BubbleColor color) {
    switch (color) {
        case BubbleColor::Red: return SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_RED;
        case BubbleColor::Yellow: return SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_YELLOW;
        case BubbleColor::Blue: return SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_BLUE;
        case BubbleColor::Green: return SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_GREEN;
        case BubbleColor::Purple: return SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_PURPLE;
        case BubbleColor::Pink: return SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_PINK;
        case BubbleColor::Cyan: return SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_CYAN;
        case BubbleColor::Orange: return SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_ORANGE;
        default: return SpriteName::KTV_ITEM_BUBBLE_RANDOM_CHAMELEON_NONE;
    }
}

// GetItemType is virtual, so one lookup in the kind table serves every coloured subclass without
// an override of its own.
BubbleColor ChameleonItem::GetInitialColor() const { return TraitsOf(GetItemType()).Color; }

void ChameleonItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_CHAMELEON);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    eng::Node* sp = _show ? _show->Find("sp") : nullptr;
    _sprite.Reset(sp ? sp->GetComponent<eng::SpriteRenderer>() : nullptr);
    _effect.Reset(_show ? _show->Find("effect") : nullptr);
    // The sparkle hangs under the effect node, so switching that node on or off is all that later
    // code has to do.
    if (eng::Node* effect = _effect.get()) InstantiateBoardTemplate(PrefabName::KTV_EFFECT_BUBBLE_CLONE, effect);
}

void ChameleonItem::Show() {
    Item::Show();
    RefreshView();
    // A reused chameleon still holds the colour of its last use until this line.
    _color = GetInitialColor();
    RefreshView();
    if (eng::Node* effect = _effect.get()) effect->SetActive(false);
}

void ChameleonItem::RefreshView() {
    if (eng::SpriteRenderer* sr = _sprite.get()) sr->sprite = ResRef::GetSprite(ChameleonSprite(_color));
}

void ChameleonItem::OnShooterBubbleChanged(Item* current) {
    if (!current) return;
    // A booster in the shooter has no colour, whatever the bubble behind it.
    const bool booster = ShootManager::HasInstance() && ShootManager::Instance().LoadedProp() != MatchPropKind::None;
    // Example: a red chameleon turns colourless when a booster is loaded, and red again once the
    // booster is gone and the current bubble is red.
    const BubbleColor color = booster ? BubbleColor::None : current->GetColor();
    // Must come before the sound and the sparkle, or a repeated notice of the same colour would
    // replay both.
    if (color == _color) return;
    // A negative interval: chameleons changing together are heard as one.
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_CHANGE_COLOR, -1.0f, 1.0f);
    if (_effect) RoutineTask::Get()->Run(_effectRoutine(ItemToken(this)));
    _color = color;
    RefreshView();
}

eng::Routine ChameleonItem::_effectRoutine(ItemToken token) {
    auto* self = static_cast<ChameleonItem*>(token.Get());
    eng::Node* effect = self ? self->_effect.get() : nullptr;
    if (!effect) co_return;
    // Re-enabling restarts the sparkle.
    effect->SetActive(false);
    effect->SetActive(true);
    co_await eng::WaitSeconds(kEffectSeconds);
    // Only this use of the chameleon: a recycled one may show another bubble by now.
    self = static_cast<ChameleonItem*>(token.Get());
    if (eng::Node* e = self ? self->_effect.get() : nullptr) e->SetActive(false);
}

// ---- Clone bubbles ----

void BubbleCloneItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BUBBLE_CLONE);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
}

bool BubbleCloneItem::OnNearMatch(BubbleColor color) {
    BubbleCell* cell = _cell;
    // Taken before Replace puts another item in this one's place, because the particle below still
    // needs the cell.
    if (!cell) return false;
    const ItemType plain = PlainBubbleOf(color);
    // A colour with no plain bubble leaves the clone as it is, without sound or effect.
    if (plain == ItemType::None) return false;
    // Its replacement is a colour bubble: one more to collect for the Bubble goal.
    Replace(plain, false);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_CHANGE_COLOR, 0.1f, 1.0f);
    ParticleMgr::Instance().PlayAtCell(cell, PrefabName::KTV_EFFECT_BUBBLE_CLONE, 1);
    return true;
}

bool BubbleCloneItem::OnBlast() {
    // Unlike a near match, a blast removes the clone outright and leaves no coloured bubble
    // behind.
    Eliminate(false, true);
    return false;
}
