/*
 * Draws a web on its host item's cell, showing only the lines and borders that point at occupied
 * neighbours, and asks for the floating drop once no neighbour holds it. Show starts a first
 * drawing one frame later and adds a second tick; from then on OnUpdate redraws through UpdateWeb,
 * which switches the parts through SetPart. When the host goes, all parts are hidden and the board
 * is held for a moment.
 */
#include "items/BigWebItem.h"

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/ParticleMgr.h"
#include "core/ProcessCtrl.h"
#include "core/RoutineTask.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(BigWebItemBinding, "KTV_ITEM_BIG_WEB",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/center", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/line_ru", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/line_rd", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/line_d", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/line_ld", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/line_lu", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/line_u", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/border_l", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/border_ld", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/border_rd", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/border_r", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/border_ru", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/border_lu", eng::ui::Kind<eng::SpriteRenderer>()},
              });

// The order must match the part constants, because CreateView fills _parts by this index and
// SetPart is called with the constants: two swapped names would switch the wrong nodes. An index
// out of range gives an empty string.
const char* BigWebItem::PartName(int part) {
    static constexpr const char* kNames[kPartCount] = {
        "line_ru",  "line_rd",   "line_d",    "line_ld",  "line_lu",   "line_u",    "border_l",
        "border_ld", "border_rd", "border_r", "border_ru", "border_lu", "center",
    };
    return part >= 0 && part < kPartCount ? kNames[part] : "";
}

void BigWebItem::OnClear() {
    Item::OnClear();
    // It ticks in the first list too.
    if (ProcessCtrl::Instance) ProcessCtrl::Instance->RemoveUpdate(this);
}

// Both lists call this, so it can run twice in a frame; the second run touches only parts whose
// state has changed in between.
void BigWebItem::OnUpdate() {
    if (MatchLogic::Instance().State() != MatchState::Start) UpdateWeb(true);
}

void BigWebItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_BIG_WEB);
    _view.Reset(view);
    eng::Node* show = view ? view->Find("show") : nullptr;
    _show.Reset(show);
    for (int p = 0; p < kPartCount; ++p) _parts[static_cast<size_t>(p)].Reset(show ? show->Find(PartName(p)) : nullptr);
}

void BigWebItem::Show() {
    Item::Show();
    RoutineTask::Get()->Run(_firstUpdateRoutine(ItemToken(this)));
    // Besides the item tick (list 2), the web redraws in list 1, before the match's turn.
    if (ProcessCtrl::Instance) ProcessCtrl::Instance->AddUpdate(this, 1);
}

void BigWebItem::OnParentEliminated() {
    HideAll();
    RoutineTask::Get()->Run(_releaseRoutine(ItemToken(this)));
}

bool BigWebItem::IsPartShown(int part) const {
    if (part < 0 || part >= kPartCount) return false;
    eng::Node* n = _parts[static_cast<size_t>(part)].get();
    return n && n->activeSelf();
}

void BigWebItem::SetPart(int part, bool active, bool withEffect) {
    if (part < 0 || part >= kPartCount) return;
    eng::Node* n = _parts[static_cast<size_t>(part)].get();
    // Returning when nothing changes lets UpdateWeb run every frame, and makes a snap play once,
    // at the moment its part disappears.
    if (!n || n->activeSelf() == active) return;
    n->SetActive(active);
    if (!active && withEffect) ParticleMgr::Instance().PlayAtPos(n->position(), PrefabName::KTV_EFFECT_ROPE_DIE, 1);
}

void BigWebItem::HideAll() {
    for (int p : {LineRu, LineRd, LineD, LineLd, LineLu, LineU, BorderL, BorderLd, BorderRd, BorderR, BorderRu, BorderLu,
                  Center})
        SetPart(p, false, true);
}

void BigWebItem::UpdateWeb(bool withEffects) {
    MatchLogic& match = MatchLogic::Instance();
    Item* host = GetParent();
    // Without a host cell all flags stay false outside the editor, so every part hides, and no
    // drop is asked for.
    BubbleCell* cell = host ? host->GetCell() : nullptr;
    // One flag per neighbour, in HexDir order (LeftUp .. Left).
    bool side[7] = {};
    for (HexDir dir : kHexDirs) {
        const int d = static_cast<int>(dir);
        if (match.IsEditorMode()) {
            side[d] = true;
        } else if (cell) {
            BubbleCell* n = cell->GetNeighbour(dir);
            Item* main = n ? n->GetItem() : nullptr;
            // A rebound item is no hold for the web, just like an empty cell or a missing
            // neighbour.
            side[d] = main && !IsRebound(main);
        }
    }
    const bool lu = side[static_cast<int>(HexDir::LeftUp)], ru = side[static_cast<int>(HexDir::RightUp)],
               r = side[static_cast<int>(HexDir::Right)], rd = side[static_cast<int>(HexDir::RightDown)],
               ld = side[static_cast<int>(HexDir::LeftDown)], l = side[static_cast<int>(HexDir::Left)];
    // Each line lies between two sides and shows if either is held; each border belongs to one
    // side. With only the right neighbour held, LineRu, LineRd, BorderR and Center show and the
    // other nine parts are hidden.
    SetPart(LineRu, ru || r, withEffects);
    SetPart(LineRd, r || rd, withEffects);
    SetPart(LineD, rd || ld, withEffects);
    SetPart(LineLd, l || ld, withEffects);
    SetPart(LineLu, l || lu, withEffects);
    SetPart(LineU, lu || ru, withEffects);
    SetPart(BorderL, l, withEffects);
    SetPart(BorderLd, ld, withEffects);
    SetPart(BorderRd, rd, withEffects);
    SetPart(BorderR, r, withEffects);
    SetPart(BorderRu, ru, withEffects);
    SetPart(BorderLu, lu, withEffects);
    _anchored = lu || ru || r || rd || ld || l;
    // The drop does not wait for a change of _anchored: it is asked for again on each call as long
    // as the host has a cell with no hold around it.
    SetPart(Center, _anchored, withEffects);
    // Nothing left to hang on: the drop decides whether its bubble still hangs from the top.
    if (!match.IsEditorMode() && cell && !_anchored) match.DropFloatingGroups(true);
}

eng::Routine BigWebItem::_firstUpdateRoutine(ItemToken web) {
    co_await eng::NextFrame();
    // The first drawing, once the whole board is in place, without snaps.
    if (auto* self = static_cast<BigWebItem*>(web.Get())) self->UpdateWeb(false);
}

eng::Routine BigWebItem::_releaseRoutine(ItemToken web) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!web || !grid) co_return;
    // The turn waits for the snaps.
    BoardLock lock(grid);
    // The item is not used after the wait, so it may be gone by then; only the grid's lock is left
    // to release.
    co_await eng::WaitSeconds(kReleaseSeconds);
    lock.Release();
}
