#pragma once
#include "board/BoardLock.h"
#include "board/CellUse.h"
#include "board/Item.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class BubbleCell;

// A monkey swinging on a bubble. It shields nothing and pops with its bubble, but when the
// bubble's group comes loose it catches the bubble and flies it, on bat wings, to a free cell
// where a bubble can hang; after the level's end (or on a ghost level with no room left) it
// flies the bubble off the side of the screen.
class MonkeyItem : public Item {
public:
    static constexpr float kMoveUnitsPerSecond = 8.0f;
    static constexpr float kFlyAwayUnitsPerSecond = 10.0f;
    // How far past the visible edge a bubble flies off: two cells.
    static constexpr float kOffScreenMargin = 1.57f;

    ItemType GetItemType() const override { return ItemType::Monkey; }
    void CreateView() override;
    void Show() override;
    bool OnBeforeDrop() override;

    void SetFlying(bool flying);
    bool IsFlying() const;
    // A random free cell beside or below a connectable bubble, or an empty cell of row 0 (not
    // on a rotating board), from the first shown row down; null when there is none.
    BubbleCell* FindHangCell() const;
    // Ghost levels: below the bottom line, or the alien's cell.
    static bool IsGhostExcluded(BubbleCell* cell);
    // Ghost levels: an empty cell left between the first shown row and the bottom line.
    static bool HasGhostRoom();

private:
    static eng::Routine _carryRoutine(ItemToken monkey, ItemToken host, CellUse from);
    static eng::Routine _moveRoutine(ItemToken monkey, ItemToken host, BoardToken board, eng::Vec2 from,
                                     CellUse target);
    static eng::Routine _flyAwayRoutine(ItemToken monkey, ItemToken host, BoardToken board);

    eng::Ref<eng::Node> _swing;
    eng::Ref<eng::Node> _flyEffect;
};
