/*
 * Flips an open flag on each turn step, plays the sound of the new state and shows the view part
 * that matches it. Show sets the flag from StartsOpen, so a reused item does not keep its last
 * state.
 */
#include "items/PiranhaItem.h"

#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"

BG_UI_BINDING(PiranhaItemBinding, "KTV_ITEM_PIRANHA",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/piranha/open", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/piranha/closed", eng::ui::Kind<eng::SpriteRenderer>()},
              });

void PiranhaItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_PIRANHA);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    _openPart.Reset(view ? view->Find("show/piranha/open") : nullptr);
    _closedPart.Reset(view ? view->Find("show/piranha/closed") : nullptr);
}

void PiranhaItem::Show() {
    Item::Show();
    _open = StartsOpen();
    RefreshView();
}

void PiranhaItem::RefreshView() {
    // The two parts get opposite flags, so they are never both shown; a missing node is skipped.
    if (eng::Node* n = _openPart.get()) n->SetActive(_open);
    if (eng::Node* n = _closedPart.get()) n->SetActive(!_open);
}

void PiranhaItem::OnTurnStep() {
    // Flipped first, because both the sound and the view are chosen from the new state.
    _open = !_open;
    SoundMgr::Instance().PlaySound(_open ? AudioName::KTV_SOUND_BALL_OPEN : AudioName::KTV_SOUND_BALL_OFF, -1, 1);
    RefreshView();
}
