/*
 * Keeps a pure bubble's collider in step with its sub items and finds the pure bubbles that a
 * flight passes. Show and OnTurnStep both lead to the cell's UpdateCollider, Show one frame late.
 * CollectOnPath needs no item of its own and reads the current board.
 */
#include "items/PureBubbleItem.h"

#include <algorithm>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "core/GameUtil.h"
#include "core/RoutineTask.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(PureBubbleItemBinding, "KTV_ITEM_PURE_BUBBLE",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp", eng::ui::Kind<eng::SpriteRenderer>()},
              });

void PureBubbleItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_PURE_BUBBLE);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
}

void PureBubbleItem::Show() {
    Item::Show();
    RoutineTask::Get()->Run(_refreshColliderRoutine(ItemToken(this)));
}

eng::Routine PureBubbleItem::_refreshColliderRoutine(ItemToken self) {
    co_await eng::NextFrame();
    // The bubble may be gone or out of its cell after the wait, so both are looked up again.
    if (Item* item = self.Get())
        if (BubbleCell* cell = item->GetCell()) cell->UpdateCollider();
}

bool PureBubbleItem::OnBlast() {
    Eliminate(false, true);
    return false;
}

void PureBubbleItem::OnTurnStep() {
    if (_cell) _cell->UpdateCollider();
}

bool PureBubbleItem::CollectOnPath(std::vector<BubbleCell*>* cells, const std::vector<eng::Vec2>& path) {
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!cells || !grid) return false;
    grid->ForEachCell([&](BubbleCell* cell) {
        const Item* item = cell->GetItem();
        if (!item || item->GetItemType() != ItemType::PureBubble) return;
        const eng::Vec2 centre = cell->GetPosition();
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            // A distance equal to kPathReach still counts. On a path from (0, 0) to (0, 2), a
            // centre at (0.5, 1) is listed and one at (0.6, 1) is not.
            if (GameUtil::PointSegmentDistance(path[i], path[i + 1], centre) > kPathReach) continue;
            if (std::find(cells->begin(), cells->end(), cell) == cells->end()) cells->push_back(cell);
            // Leaves this cell only; the walk over the board goes on.
            return;
        }
    });
    return true;
}
