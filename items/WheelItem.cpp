/*
 * Moves the items around a wheel one place on at the end of a turn. OnTurnEnd starts _turnRoutine,
 * which takes the neighbours out of their cells, hangs their views on the fans node, turns that
 * node with a tween and then seats the items in their new cells. The board lock is held from the
 * moment the cells are emptied until they are filled again. Between those points no cell holds the
 * items, so a board cleared midway must have them recycled here.
 */
#include "items/WheelItem.h"

#include <memory>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemPool.h"
#include "board/SceneRoots.h"
#include "core/RoutineTask.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "match/MatchLogic.h"

BG_UI_BINDING(WheelItemBinding, "KTV_ITEM_WHEEL",
              {
                  {"show", eng::ui::Kind<eng::Node>()},
                  {"show/sp/fans_pos/fans", eng::ui::Kind<eng::SpriteRenderer>()},
              });

namespace {

constexpr int kSides = 6;

// The carried items that no cell holds yet go back to their pools (a cleared board's cells did
// not take them).
void RecycleLoose(const std::vector<ItemAndCellPair>& moving) {
    // Items that already have a cell are skipped, so only those still in transit go back to the
    // pool.
    for (const ItemAndCellPair& pair : moving)
        if (Item* item = pair.item.Get(); item && !item->GetCell()) ItemPool::Recycle(item);
}

}  // namespace

// The fans keep their angle from one turn to the next, so it is zeroed here for a reused wheel to
// start unturned.
void WheelItem::OnClear() {
    Item::OnClear();
    if (eng::Node* view = _view.get()) view->setLocalEuler({0, 0, 0});
    if (eng::Node* show = _show.get()) show->setLocalEuler({0, 0, 0});
    if (eng::Node* fans = _fans.get()) fans->setLocalEuler({0, 0, 0});
}

void WheelItem::CreateView() {
    eng::Node* view = LoadView(PrefabName::KTV_ITEM_WHEEL);
    _view.Reset(view);
    _show.Reset(view ? view->Find("show") : nullptr);
    _fans.Reset(view ? view->Find("show/sp/fans_pos/fans") : nullptr);
}

void WheelItem::OnTurnEnd() { RoutineTask::Get()->Run(_turnRoutine(ItemToken(this))); }

// Looks forward from side k, wrapping after 5. If only sides 0, 1 and 3 exist, 0 goes to 1, 1 to 3
// and 3 back to 0. Two existing sides never share a destination, so no two items land in one cell.
// A lone side returns itself.
int WheelItem::NextSide(const std::array<bool, 6>& exists, int k) {
    for (int step = 1; step < kSides; ++step)
        if (exists[static_cast<size_t>((k + step) % kSides)]) return (k + step) % kSides;
    return k;
}

// The carried views are children of the fans, so the opposite z angle cancels the turn and keeps
// them upright: with the fans at -30 a view gets 30.
void WheelItem::CounterRotate(eng::Node* fans, const std::vector<ItemAndCellPair>& moving) {
    if (!fans) return;
    const eng::Vec3 e = fans->localEuler();
    for (const ItemAndCellPair& pair : moving)
        if (Item* item = pair.item.Get())
            if (eng::Node* view = item->GetView()) view->setLocalEuler({e.x, e.y, -e.z});
}

eng::Routine WheelItem::_turnRoutine(ItemToken self) {
    auto* wheel = static_cast<WheelItem*>(self.Get());
    BubbleGrid* grid = MatchLogic::Instance().Grid();
    if (!wheel || !wheel->GetCell() || !grid) co_return;
    // This must precede the neighbour scan, so that cells of the added row count as existing. A
    // wheel in row 9 of a 10-row grid triggers it.
    BubbleCell* centre = wheel->GetCell();
    // Its lower neighbours must exist to take items.
    if (centre->Row + 1 >= grid->RowCount()) grid->_addRow(false);

    std::array<Item*, kSides> around{};
    std::array<bool, kSides> exists{};
    for (int k = 0; k < kSides; ++k) {
        BubbleCell* n = centre->GetNeighbour(kHexDirs[k]);
        exists[k] = n != nullptr;
        around[k] = n ? n->GetItem() : nullptr;
        // A multi-cell neighbour cannot be carried round: no turn this time.
        if (around[k] && around[k]->GetShape() != ItemShape::Cell) co_return;
    }

    // The early exits above come before the lock and before any cell is emptied, so they have
    // nothing to undo.
    BoardLock lock(grid);
    // Every item leaves its cell before any is seated, because a destination usually still holds
    // the next item of the ring.
    for (Item* item : around)
        if (item) item->SetCell(nullptr);

    // Each item goes to the next existing neighbour cell clockwise; with none it goes back to its own.
    auto moving = std::make_shared<std::vector<ItemAndCellPair>>();
    eng::Node* fans = wheel->_fans.get();
    for (int k = 0; k < kSides; ++k) {
        Item* item = around[k];
        if (!item) continue;
        BubbleCell* to = centre->GetNeighbour(kHexDirs[NextSide(exists, k)]);
        moving->push_back({ItemToken(item), to});
        if (eng::Node* view = item->GetView(); view && fans) view->SetParent(fans, true);
    }

    eng::Tween turn;
    if (fans) {
        const eng::Vec3 start = fans->localEuler();
        eng::Ref<eng::Node> fanRef(fans);
        // The turn is relative to the current angle, so successive turns add up. The callback
        // shares ownership of the list and checks the wheel and fans on each call, as either may
        // vanish while the tween runs.
        turn = eng::tw::Float(fans, start.z, start.z + kTurnAngle, kTurnTime, [self, fanRef, moving, start](float z) {
            eng::Node* f = fanRef.get();
            if (!self.Get() || !f) return;
            f->setLocalEuler({start.x, start.y, z});
            CounterRotate(f, *moving);
        });
    }
    // Polling each frame, instead of awaiting the tween, lets a cleared board stop the turn on the
    // next frame.
    while (turn.IsActive()) {
        co_await eng::NextFrame();
        if (!lock.Grid()) {
            turn.Kill();
            RecycleLoose(*moving);
            co_return;
        }
    }
    if (!lock.Grid()) {
        RecycleLoose(*moving);
        co_return;
    }

    eng::Node* itemRoot = SceneRoots::Instance().GetItemRoot();
    for (const ItemAndCellPair& pair : *moving) {
        Item* item = pair.item.Get();
        if (!item) continue;
        // The cell is set first, since UpdatePosition below places the item by it.
        item->SetCell(pair.cell);
        if (eng::Node* view = item->GetView()) {
            // Views left under the fans would be swung along by the next turn. Zeroing the angle
            // then removes the counter-rotation.
            view->SetParent(itemRoot, true);
            view->setLocalEuler({0, 0, 0});
        }
        // Where a missing cell was skipped the fan carried it short of its new cell.
        item->UpdatePosition();
        item->UpdateSortingOrder(true);
    }
    lock.Release();
}
