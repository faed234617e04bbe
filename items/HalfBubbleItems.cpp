/*
 * Draws a bubble made of two colours and turns it into a plain one when a hit matches either of
 * them. OnHit picks the colour that was not hit, replaces this item with a plain bubble of it and
 * gives the score to the replacement. A blast or a fall removes the whole bubble instead, and
 * Eliminate and OnBeforeDrop share the report between them so that each of these counts once.
 */
#include "items/HalfBubbleItems.h"

#include "board/BubbleCell.h"
#include "board/ItemType.h"
#include "board/ParticleMgr.h"
#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"

BG_UI_BINDING(BubbleHalfItemBinding, "KTV_ITEM_BUBBLE_HALF",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/left", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/right", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {
eng::SpriteRenderer* SpriteAt(eng::Node* show, const char* name) {
    eng::Node* node = show ? show->Find(name) : nullptr;
    return node ? node->GetComponent<eng::SpriteRenderer>() : nullptr;
}

// Expects a renderer; RefreshView checks both before it calls.
void ShowSprite(eng::SpriteRenderer* sr, SpriteName id) {
    sr->sprite = id == SpriteName::None ? nullptr : ResRef::GetSprite(id);
}
}  // namespace

// Each half is drawn as a half of its colour's bubble with that colour's glyph, so that both
// colours read at a glance (a full bubble under the right half would hide the left one's glyph).
SpriteName BubbleHalfRandomItem::LeftSprite(BubbleColor color) {
    switch (color) {
        case BubbleColor::None: return SpriteName::KTV_ITEM_HALF_RANDOM_LEFT;
        case BubbleColor::Red: return SpriteName::KTV_ITEM_HALF_RED_LEFT;
        case BubbleColor::Yellow: return SpriteName::KTV_ITEM_HALF_YELLOW_LEFT;
        case BubbleColor::Blue: return SpriteName::KTV_ITEM_HALF_BLUE_LEFT;
        case BubbleColor::Green: return SpriteName::KTV_ITEM_HALF_GREEN_LEFT;
        case BubbleColor::Purple: return SpriteName::KTV_ITEM_HALF_PURPLE_LEFT;
        case BubbleColor::Pink: return SpriteName::KTV_ITEM_HALF_PINK_LEFT;
        case BubbleColor::Cyan: return SpriteName::KTV_ITEM_HALF_CYAN_LEFT;
        default: return SpriteName::None;
    }
}

SpriteName BubbleHalfRandomItem::RightSprite(BubbleColor color) {
    switch (color) {
        case BubbleColor::None: return SpriteName::KTV_ITEM_HALF_RANDOM_RIGHT;
        case BubbleColor::Red: return SpriteName::KTV_ITEM_HALF_RED_RIGHT;
        case BubbleColor::Yellow: return SpriteName::KTV_ITEM_HALF_YELLOW_RIGHT;
        case BubbleColor::Blue: return SpriteName::KTV_ITEM_HALF_BLUE_RIGHT;
        case BubbleColor::Green: return SpriteName::KTV_ITEM_HALF_GREEN_RIGHT;
        case BubbleColor::Purple: return SpriteName::KTV_ITEM_HALF_PURPLE_RIGHT;
        case BubbleColor::Pink: return SpriteName::KTV_ITEM_HALF_PINK_RIGHT;
        case BubbleColor::Cyan: return SpriteName::KTV_ITEM_HALF_CYAN_RIGHT;
        default: return SpriteName::None;
    }
}

void BubbleHalfRandomItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BUBBLE_HALF);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    _leftSprite.Reset(SpriteAt(_show.get(), "left"));
    _rightSprite.Reset(SpriteAt(_show.get(), "right"));
}

void BubbleHalfRandomItem::Show() {
    Item::Show();
    RefreshView();
}

void BubbleHalfRandomItem::RefreshView() {
    eng::SpriteRenderer* left = _leftSprite.get();
    eng::SpriteRenderer* right = _rightSprite.get();
    // Both halves or neither: with one renderer missing, the view is left as it is instead of
    // updating a single half.
    if (!left || !right) return;
    ShowSprite(left, LeftSprite(GetHalfColor1()));
    ShowSprite(right, RightSprite(GetHalfColor2()));
}

bool BubbleHalfRandomItem::OnHit(BubbleColor color) {
    const BubbleColor a = GetHalfColor1(), b = GetHalfColor2();
    // A placeholder half has no colour to leave behind, so the bubble stays as it is; the answer
    // is true, as on every path here.
    if (a == BubbleColor::None || b == BubbleColor::None) return true;
    // The half that was not hit remains: a red and blue bubble hit by red turns blue, and hit by
    // blue turns red. Two halves of one colour leave that same colour, and a colour of neither
    // half gives None.
    const BubbleColor other = color == a ? b : color == b ? a : BubbleColor::None;
    const ItemType plain = PlainBubbleOf(other);
    if (plain == ItemType::None) return true;
    BubbleCell* cell = _cell;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_CHANGE_COLOR, 0.01f, 1.0f);
    if (cell) ParticleMgr::Instance().PlayAtCell(cell, PrefabName::KTV_EFFECT_BUBBLE_CLONE, 1);
    // Scored like a pop, shown where the half was, but no elimination of the turn. Both kinds
    // are colour bubbles: the goal does not change.
    const int score = GetEliminateScore();
    // The score was read before Replace, while this bubble still stood, and goes to the new one
    // that takes its place. A null result scores nothing.
    if (Item* turned = Replace(plain, true)) turned->AddScore(score);
    return true;
}

bool BubbleHalfRandomItem::OnBlast() {
    Eliminate(false, true);
    return false;
}

bool BubbleHalfRandomItem::OnBeforeDrop() {
    // Eliminate adds no report when isDrop is true, so a fall counts 1 from here, and a blast,
    // which passes false to Eliminate, counts 1 from there.
    ReportCollect(_cell, 1, 0);
    return false;
}

void BubbleHalfRandomItem::Eliminate(bool isDrop, bool recycle) {
    (void)recycle;
    if (!isDrop) ReportCollect(_cell, 1, 0);
    Item::Eliminate(isDrop, true);
}
