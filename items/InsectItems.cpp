/*
 * Moves insects from bubble to bubble once per turn step and kills them on a hit or blast.
 * OnTurnStep starts a routine that locks the board, waits a frame, checks that the insect is still
 * in place, picks a neighbour and makes the insect a sub-item of the new host, usually leaving a
 * trail item behind. The board is up to date before the flight animation starts, so the flight
 * changes looks alone. The spider shares this path and differs through its virtual settings and
 * view.
 */
#include "items/InsectItems.h"

#include <algorithm>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/CellUse.h"
#include "board/ItemMgr.h"
#include "core/GameUtil.h"
#include "core/RandomUtil.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(LadyBugItemBinding, "KTV_ITEM_LADY_BUG",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/ladybug/rest", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/ladybug/moving", eng::ui::Kind<eng::SpriteRenderer>()},
              });
BG_UI_BINDING(SpiderItemBinding, "KTV_ITEM_SPIDER",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/spider/rest", eng::ui::Kind<eng::SpriteRenderer>()},
                  {"show/spider/moving", eng::ui::Kind<eng::SpriteRenderer>()},
              });

// Both views have the same shape apart from the name of the body node; a missing node leaves the
// references below it null, which PlayMoveAnim and IsMoving accept.
void LadyBugItem::_loadView(PrefabName id) {
    eng::Node* view = LoadView(id);
    _view.Reset(view);
    eng::Node* show = view ? view->Find("show") : nullptr;
    _show.Reset(show);
    const char* part = id == PrefabName::KTV_ITEM_SPIDER ? "spider" : "ladybug";
    eng::Node* body = show ? show->Find(part) : nullptr;
    _rest.Reset(body ? body->Find("rest") : nullptr);
    _moving.Reset(body ? body->Find("moving") : nullptr);
}

void LadyBugItem::CreateView() { _loadView(PrefabName::KTV_ITEM_LADY_BUG); }
void SpiderItem::CreateView() { _loadView(PrefabName::KTV_ITEM_SPIDER); }

void LadyBugItem::Show() {
    Item::Show();
    PlayMoveAnim(false);
}

void LadyBugItem::PlayMoveAnim(bool moving) {
    if (eng::Node* n = _rest.get()) n->SetActive(!moving);
    if (eng::Node* n = _moving.get()) n->SetActive(moving);
}

bool LadyBugItem::IsMoving() const {
    eng::Node* n = _moving.get();
    return n && n->activeSelf();
}

bool LadyBugItem::OnHit(BubbleColor color) {
    (void)color;
    Eliminate(false, true);
    return false;
}

bool LadyBugItem::OnBlast() {
    Eliminate(false, true);
    return false;
}

// The list is static, so the returned pointer stays valid after the call.
const std::vector<ItemType>* SpiderItem::GetNoTrailHosts() const {
    static const std::vector<ItemType> kHosts = {ItemType::BlackHole, ItemType::BlackHoleClose};
    return &kHosts;
}

void LadyBugItem::OnTurnStep() {
    Item* host = GetParent();
    BubbleCell* cell = host ? host->GetCell() : nullptr;
    // Insects above the screen stay where they are.
    if (!cell || cell->Row < MatchLogic::Instance().FirstVisibleRow()) return;
    RoutineTask::Get()->Run(_hopRoutine(ItemToken(this)));
}

BubbleCell* LadyBugItem::FindHopTarget(BubbleCell* from, bool avoidCovers) const {
    if (!from) return nullptr;
    // Borrowed from a pool, so no return may come between here and the Release below.
    CellGroup* found = CellGroup::Get();
    for (HexDir dir : kHexDirs) {
        BubbleCell* n = from->GetNeighbour(dir);
        if (!n || n->IsBusy) continue;
        Item* main = n->GetItem();
        if (!main || main->GetShape() != ItemShape::Cell || IsRebound(main)) continue;
        // The insect's own layer must be empty on the new host, or AddSubItem would meet an
        // occupied slot.
        if (main->GetSubItem(GetLayer())) continue;
        if (avoidCovers) {
            bool covered = false;
            for (int slot = 0; slot < kSubItemSlots; ++slot)
                if (Item* sub = main->GetSubItem(slot))
                    covered = covered || sub->GetItemType() == ItemType::Rope || sub->GetItemType() == ItemType::Grove;
            if (covered) continue;
        }
        found->Cells.push_back(n);
    }
    BubbleCell* pick = nullptr;
    // The size is passed as the upper bound, so Range has to leave it out: three cells give index
    // 0, 1 or 2.
    if (!found->Cells.empty()) pick = found->Cells[RandomUtil::Range(0, static_cast<int>(found->Cells.size()))];
    CellGroup::Release(found);
    return pick;
}

eng::Routine LadyBugItem::_hopRoutine(ItemToken insect) {
    LadyBugItem* self = static_cast<LadyBugItem*>(insect.Get());
    Item* firstHost = self ? self->GetParent() : nullptr;
    BubbleCell* firstCell = firstHost ? firstHost->GetCell() : nullptr;
    if (!firstCell) co_return;
    // Host and cell are remembered before the wait so that the check after it can tell whether the
    // insect still sits where it started.
    ItemToken hostUse(firstHost);
    CellUse cellUse(firstCell);
    BoardLock lock(firstCell->Grid);
    co_await eng::NextFrame();

    // The bubble may have popped, fallen or lost the insect meanwhile.
    self = static_cast<LadyBugItem*>(insect.Get());
    Item* host = hostUse.Get();
    BubbleCell* from = cellUse.Get();
    if (!lock.Grid() || !self || !host || !from || self->GetParent() != host || host->GetCell() != from) co_return;
    BubbleCell* target = self->FindHopTarget(from, true);
    // Surrounded by roped or groved bubbles, the insect still moves: the second search accepts
    // them.
    if (!target) target = self->FindHopTarget(from, false);
    Item* newHost = target ? target->GetItem() : nullptr;
    if (!newHost) co_return;

    // The old host gives up the insect before the trail is made in its cell and before the new
    // host takes it, so it never has two parents.
    host->RemoveSubItem(self);
    const std::vector<ItemType>* noTrail = self->GetNoTrailHosts();
    if (!noTrail || std::find(noTrail->begin(), noTrail->end(), host->GetItemType()) == noTrail->end())
        ItemMgr::CreateItemInCell(self->GetTrailType(), from);
    newHost->AddSubItem(self);
    self->UpdateSortingLayer(false);
    self->UpdateSortingOrder(false);

    BezierMoveData move(self->GetView());
    move.startPos = from->GetPosition();
    move.endPos = target->GetPosition();
    move.curveOffset = static_cast<float>(self->GetHopCurve());
    move.speed = static_cast<float>(self->GetHopSpeed());
    move.ease = eng::Ease::Linear;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_INSECT_MOVE, -1, 1);
    self->PlayMoveAnim(true);
    eng::Routine hop = GameUtil::BezierMoveRoutine(move);
    co_await hop;

    // The insect may have died in flight, hence the fresh look through the token; UpdatePosition
    // then settles it on its host.
    if (auto* landed = static_cast<LadyBugItem*>(insect.Get())) {
        landed->UpdatePosition();
        landed->PlayMoveAnim(false);
    }
    lock.Release();
}
