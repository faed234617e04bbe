/*
 * Keeps a signed value that is applied to the match's moves when the item is touched or blasted,
 * after which the item is eliminated. Each turn step negates the value, and RefreshView picks the
 * sprite from its sign. Show resets the value from GetStartValue, so a reused item does not keep
 * the sign of its last use.
 */
#include "items/MoveItems.h"

#include "board/ParticleMgr.h"
#include "core/ResRef.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(AddMoveItemBinding, "KTV_ITEM_ADD_MOVE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

void AddMoveItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_ADD_MOVE);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    eng::Node* sp = _show ? _show->Find("sp") : nullptr;
    _sprite.Reset(sp ? sp->GetComponent<eng::SpriteRenderer>() : nullptr);
}

void AddMoveItem::Show() {
    Item::Show();
    _value = GetStartValue();
    RefreshView();
}

bool AddMoveItem::OnNeighbourAttached(Item* shot) {
    (void)shot;
    _consume();
    return true;
}

bool AddMoveItem::OnBlast() {
    _consume();
    return false;
}

void AddMoveItem::_consume() {
    if (!_cell || IsInPool) return;
    ApplyMoves();
    Eliminate(false, true);
}

void AddMoveItem::RefreshView() {
    eng::SpriteRenderer* sprite = _sprite.get();
    if (!sprite) return;
    sprite->sprite = ResRef::GetSprite(_value > 0 ? SpriteName::KTV_ITEM_MOVE_ADD : SpriteName::KTV_ITEM_MOVE_SUB);
}

void AddMoveItem::OnTurnStep() {
    _value = -_value;
    // An item without a cell still flips its value, just without the effect.
    if (_cell) ParticleMgr::Instance().PlayAtCell(_cell, PrefabName::KTV_EFFECT_ADD_MOVE_CHANGE, 1);
    RefreshView();
}

void AddMoveItem::ApplyMoves() {
    MatchLogic& match = MatchLogic::Instance();
    if (match.IsReplaying) return;
    // CostMoves takes a cost, hence the minus: a value of 1 becomes a cost of -1, one move gained,
    // and a value of -1 costs one move.
    match.CostMoves(-_value, false);
}
