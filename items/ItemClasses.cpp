/*
 * Pairs item kinds with the functions that make them and hands the pairs out as a span, so adding
 * a class means adding its include and its row here.
 */
#include "board/ItemPool.h"
#include "items/BombItems.h"
#include "items/BoosterItems.h"
#include "items/BubbleItem.h"
#include "items/PureBubbleItem.h"

// Every item class the factory can make: one line per kind. A kind missing here is refused by
// ItemPool::Get ("unsupport type").
std::span<const ItemClass> ItemClassTable() {
    // Static storage is needed because the returned span holds a pointer and a length, not the
    // rows: a plain local array would be gone when the caller reads it. Later calls share the same
    // rows.
    static const ItemClass kTable[] = {
        {ItemType::BubbleRed, MakeItem<BubbleRedItem>},
        {ItemType::BubbleYellow, MakeItem<BubbleYellowItem>},
        {ItemType::BubbleBlue, MakeItem<BubbleBlueItem>},
        {ItemType::BubbleGreen, MakeItem<BubbleGreenItem>},
        {ItemType::BubblePurple, MakeItem<BubblePurpleItem>},
        {ItemType::BubblePink, MakeItem<BubblePinkItem>},
        {ItemType::BubbleCyan, MakeItem<BubbleCyanItem>},
        {ItemType::BubbleNone, MakeItem<BubbleNoneItem>},
        {ItemType::PropBomb, MakeItem<PropBombItem>},
        {ItemType::PropHorizon, MakeItem<PropHorizonItem>},
        {ItemType::PropSame, MakeItem<PropSameItem>},
        {ItemType::PropRocket, MakeItem<PropRocketItem>},
        {ItemType::PureBubble, MakeItem<PureBubbleItem>},
        {ItemType::BubbleBomb, MakeItem<BubbleBombItem>},
        {ItemType::BubbbleHorizon, MakeItem<BubbleHorizonItem>},
    };
    return kTable;
}
