/*
 * The life of a coloured bubble from landing to removal. A landing corrects the goal count, plays
 * the bounce and gathers the group around the bubble with MatchesColor as the filter; a group of
 * kMatchSize or more is popped. Hits and blasts go straight to Eliminate, which reports, plays
 * sound and effect, and recycles. A fall is reported when it starts, so the elimination at its end
 * adds only sound and effect.
 */
#include "items/BubbleItem.h"

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ParticleMgr.h"
#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(BubbleItemBinding, "KTV_ITEM_BUBBLE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

// Orange is a BubbleColor without a case here, so it shows the random sprite just as None does.
SpriteName BubbleItem::ColorSprite(BubbleColor color) {
    switch (color) {
        case BubbleColor::Red: return SpriteName::KTV_ITEM_BUBBLE_RED;
        case BubbleColor::Yellow: return SpriteName::KTV_ITEM_BUBBLE_YELLOW;
        case BubbleColor::Blue: return SpriteName::KTV_ITEM_BUBBLE_BLUE;
        case BubbleColor::Green: return SpriteName::KTV_ITEM_BUBBLE_GREEN;
        case BubbleColor::Purple: return SpriteName::KTV_ITEM_BUBBLE_PURPLE;
        case BubbleColor::Pink: return SpriteName::KTV_ITEM_BUBBLE_PINK;
        case BubbleColor::Cyan: return SpriteName::KTV_ITEM_BUBBLE_CYAN;
        default: return SpriteName::KTV_ITEM_BUBBLE_RANDOM;
    }
}

void BubbleItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BUBBLE);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    // A missing node or component leaves _sprite empty, and RefreshView then does nothing.
    eng::Node* sp = _show ? _show->Find("sp") : nullptr;
    _sprite.Reset(sp ? sp->GetComponent<eng::SpriteRenderer>() : nullptr);
}

void BubbleItem::Show() {
    Item::Show();
    // A reused view may still carry the sprite of its last colour, so it is set on each show.
    RefreshView();
}

void BubbleItem::RefreshView() {
    if (eng::SpriteRenderer* sr = _sprite.get()) sr->sprite = ResRef::GetSprite(ColorSprite(GetColor()));
}

PrefabName BubbleItem::ColorEffect(BubbleColor color) {
    switch (color) {
        case BubbleColor::Red: return PrefabName::KTV_EFFECT_ITEM_BUBBLE_RED;
        case BubbleColor::Yellow: return PrefabName::KTV_EFFECT_ITEM_BUBBLE_YELLOW;
        case BubbleColor::Blue: return PrefabName::KTV_EFFECT_ITEM_BUBBLE_BLUE;
        case BubbleColor::Green: return PrefabName::KTV_EFFECT_ITEM_BUBBLE_GREEN;
        case BubbleColor::Purple: return PrefabName::KTV_EFFECT_ITEM_BUBBLE_PURPLE;
        case BubbleColor::Pink: return PrefabName::KTV_EFFECT_ITEM_BUBBLE_PINK;
        case BubbleColor::Cyan: return PrefabName::KTV_EFFECT_ITEM_BUBBLE_CYAN;
        default: return PrefabName::None;
    }
}

bool BubbleItem::MatchesColor(const Item* item, BubbleColor color) {
    // None is no colour: without this every plain bubble would match through its empty halves.
    if (!item || color == BubbleColor::None || item->HasBlockingSubItem()) return false;
    // With own colour None and half colours Red and Blue, Blue passes on the last test and Green
    // on none.
    return color == item->GetColor() || color == item->GetHalfColor1() || color == item->GetHalfColor2();
}

bool BubbleItem::MatchesColorAhead(const Item* item, BubbleColor color, int n) {
    if (!item || color == BubbleColor::None || item->HasBlockingSubItemAhead(n)) return false;
    BubbleColor own = item->GetColor();
    const auto& history = item->ColorHistory();
    // Entry n - 1 is the colour n shots ahead. With a history of Blue, Red, n = 2 reads Red, while
    // n = 3 is past its end and keeps the present colour. An entry of None keeps it too.
    if (n >= 1 && static_cast<int>(history.size()) >= n && history[n - 1] != BubbleColor::None) own = history[n - 1];
    return color == own || color == item->GetHalfColor1() || color == item->GetHalfColor2();
}

void BubbleItem::OnAttached(eng::Vec2 shotDirection) {
    Item::OnAttached(shotDirection);
    // A bubble added to the board is one more to collect.
    ReportCollect(_cell, -1, 0);
    MatchLogic& match = MatchLogic::Instance();
    BubbleGrid* grid = match.Grid();
    if (!grid || !_cell) return;
    PlayLandBounce(shotDirection, _cell);
    const BubbleColor color = GetColor();
    CellGroup* group = grid->GetMatchGroup(this, [color](Item* item) { return MatchesColor(item, color); });
    // Two items end here and three go on. The small group is released on the spot; a larger one
    // passes to EliminateGroup and is not touched again.
    if (static_cast<int>(group->Items.size()) < kMatchSize) {
        CellGroup::Release(group);
        return;
    }
    EliminateGroup(group, color, 0);
    ++match.Counters.CleanShots;
}

// The colour isn't compared: once hit, a bubble goes whatever its own colour is.
bool BubbleItem::OnHit(BubbleColor color) {
    (void)color;
    Eliminate(false, true);
    return true;
}

bool BubbleItem::OnBlast() {
    Eliminate(false, true);
    return false;
}

// Eliminate leaves the report out for a drop, so a falling bubble counts once and not twice.
bool BubbleItem::OnBeforeDrop() {
    ReportCollect(_cell, 1, 0);
    return false;
}

void BubbleItem::Eliminate(bool isDrop, bool recycle) {
    (void)recycle;
    if (!isDrop) {
        // Report, sound and effect come before Item::Eliminate, because they need _cell and the
        // bubble is recycled there.
        ReportCollect(_cell, 1, GetCollectExtra());
        SoundMgr::Instance().PlaySound(GetEliminateSound(), 0.01f, 1.0f);
    } else {
        // A bubble that reaches the bottom gives a softer pop, so that a falling cluster
        // rattles as it lands.
        SoundMgr::Instance().PlaySound(GetEliminateSound(), 0.01f, 0.5f);
    }
    if (PrefabName effect = GetColorEffect(); _cell && effect != PrefabName::None)
        ParticleMgr::Instance().PlayAtCell(_cell, effect, 1);
    // Always recycled: a bubble never stays out of its pool once eliminated.
    Item::Eliminate(isDrop, true);
}
