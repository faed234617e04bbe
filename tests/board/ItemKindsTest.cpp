/*
 * Pins the item kinds, colours and goals to their numbers and spellings, and checks the lookups
 * that start from a kind: its plain colour, the goal it counts for and whether it has a class. The
 * lookups are probed at the edges of each value range and just outside the enum, at -1 and 201,
 * because a cast can produce any number. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <map>

#include "board/ItemType.h"
#include "board/ShootWeight.h"
#include "core/Fmt.h"
#include "tests/support/EnumTableCheck.h"

TEST(ItemKindsTest, ItemTypeHasTheTwoHundredKindsAtTheirValues) {
    // 0 to 200 is 201 values: the two hundred kinds and None, which kItemTypeCount includes.
    testenv::ExpectEnumTable(ItemTypeNames(), testenv::DenseValues(0, 200));
    ASSERT_EQ(kItemTypeCount, 201);

    // Spellings and places that look like slips but are the data's own.
    struct Case {
        ItemType kind;
        int value;
        const char* name;
    } cases[] = {
        {ItemType::None, 0, "None"},
        {ItemType::BubbleCyan, 7, "BubbleCyan"},
        {ItemType::BubbleOrange, 8, "BubbleOrange"},
        {ItemType::BubbbleHorizon, 25, "BubbbleHorizon"},
        {ItemType::StoneItem, 26, "StoneItem"},
        {ItemType::BubbleHalfCyanPurple, 92, "BubbleHalfCyanPurple"},
        {ItemType::BlackHoleClose, 110, "BlackHoleClose"},
        {ItemType::Antenna, 141, "Antenna"},
        {ItemType::ChainNormalLDRT, 178, "ChainNormalLDRT"},
        {ItemType::BubbleHalfRedPink, 186, "BubbleHalfRedPink"},
        {ItemType::BubbleHalfCyanPink, 197, "BubbleHalfCyanPink"},
        {ItemType::CollectLighting, 200, "CollectLighting"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.kind), c.value) << c.name;
        EXPECT_STREQ(ToString(c.kind), c.name);
    }

    // Starts as a kind that neither text names, so a failed parse that still wrote its output
    // would show. The second text differs from a real name only in case: matching is
    // case-sensitive.
    ItemType parsed = ItemType::Rock;
    EXPECT_FALSE(TryParse("BubbleHorizon", parsed));  // only the data's spelling
    EXPECT_FALSE(TryParse("bubblered", parsed));
    EXPECT_EQ(parsed, ItemType::Rock);
    // A value without a name gives an empty string from ToString, while NameOrNumber falls back to
    // the digits, so a log line still tells which value it was.
    EXPECT_STREQ(ToString(static_cast<ItemType>(201)), "");
    EXPECT_EQ(NameOrNumber(static_cast<ItemType>(250)), "250");
    EXPECT_EQ(Fmt("unsupport type {0}", NameOrNumber(ItemType::BlackHoleClose)), "unsupport type BlackHoleClose");
}

TEST(ItemKindsTest, ColoursAndGoalKindsHaveTheirValues) {
    testenv::ExpectEnumTable(BubbleColorNames(), testenv::DenseValues(0, 8));
    // Unlike the kinds and colours, the goals have gaps, after 10 and after 1002, so their values
    // cannot serve as consecutive indices.
    testenv::ExpectEnumTable(CollectTypeNames(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1001, 1002, 2000});
}

TEST(ItemKindsTest, PlainBubblesShareTheirValueWithTheirColour) {
    EXPECT_EQ(static_cast<int>(ItemType::BubbleGreen), 4);
    EXPECT_EQ(static_cast<int>(BubbleColor::Green), 4);
    // Runs past both ends of the plain range 1 to 7. At 4 the kind and the colour are both Green
    // and convert into each other; at 0, 8 and 9 both conversions have to give None.
    for (int v = 0; v <= 9; ++v) {
        auto kind = static_cast<ItemType>(v);
        bool plain = v >= 1 && v <= 7;
        EXPECT_EQ(IsPlainBubble(kind), plain) << v;
        EXPECT_EQ(PlainBubbleColor(kind), plain ? static_cast<BubbleColor>(v) : BubbleColor::None) << v;
        EXPECT_EQ(PlainBubbleOf(static_cast<BubbleColor>(v)), plain ? kind : ItemType::None) << v;
    }
    // Orange has a value of its own but no kind.
    EXPECT_EQ(PlainBubbleOf(BubbleColor::Orange), ItemType::None);
    EXPECT_EQ(PlainBubbleColor(ItemType::BubbleOrange), BubbleColor::None);
}

TEST(ItemKindsTest, EveryKindCountsForItsGoal) {
    // How many kinds count for each goal.
    std::map<CollectType, int> counts;
    // A goal gets an entry only when some kind maps to it, and comparing the maps also fails on an
    // extra entry, so a kind that strays to an unlisted goal is caught.
    for (const auto& row : ItemTypeNames()) counts[CollectTypeOf(row.value)]++;
    // None takes what the other goals leave: 201 - 96 = 105. A new kind changes the 201 and, if it
    // counts for a goal, that goal's number in both places.
    std::map<CollectType, int> want = {
        {CollectType::None, 201 - 76 - 1 - 1 - 4 - 8 - 1 - 3 - 1 - 1},
        {CollectType::Bubble, 76},  // 7 plain, 8 random, clone, 8 random-colour, 8 chameleons, 43 halves, BubbleNone
        {CollectType::Role, 1},
        {CollectType::Alien, 1},
        {CollectType::Bird, 4},
        {CollectType::Gem, 8},
        {CollectType::Diamond, 1},
        {CollectType::Antenna, 3},
        {CollectType::Gold, 1},
        {CollectType::CollectLighting, 1},
    };
    EXPECT_EQ(counts, want);  // no Dragon entry: no kind answers the Dragon goal

    // The edges of every range.
    struct Case {
        // Kept as a number so that -1 and 201 can stand in the table. Ranges can have holes: 119
        // to 125 are seven gems, 126 is the diamond, and 131 is the eighth gem.
        int kind;
        CollectType want;
    } cases[] = {
        {-1, CollectType::None},      {0, CollectType::None},      {1, CollectType::Bubble},
        {7, CollectType::Bubble},     {8, CollectType::None},      {12, CollectType::None},
        {13, CollectType::Bubble},    {20, CollectType::Bubble},   {21, CollectType::None},
        {24, CollectType::Bubble},    {25, CollectType::None},     {43, CollectType::None},
        {44, CollectType::Bird},      {47, CollectType::Bird},     {48, CollectType::Bubble},
        {55, CollectType::Bubble},    {56, CollectType::None},     {58, CollectType::Bubble},
        {59, CollectType::None},      {62, CollectType::None},     {63, CollectType::Bubble},
        {92, CollectType::Bubble},    {93, CollectType::None},     {99, CollectType::None},
        {115, CollectType::None},     {116, CollectType::Bubble},  {117, CollectType::None},
        {118, CollectType::None},     {119, CollectType::Gem},     {125, CollectType::Gem},
        {126, CollectType::Diamond},  {127, CollectType::Antenna}, {128, CollectType::Role},
        {129, CollectType::Antenna},  {130, CollectType::Alien},   {131, CollectType::Gem},
        {132, CollectType::Bubble},   {138, CollectType::Bubble},  {139, CollectType::None},
        {141, CollectType::Antenna},  {171, CollectType::None},    {172, CollectType::Gold},
        {185, CollectType::None},     {186, CollectType::Bubble},  {198, CollectType::Bubble},
        {199, CollectType::None},     {200, CollectType::CollectLighting}, {201, CollectType::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CollectTypeOf(static_cast<ItemType>(c.kind)), c.want)
            << NameOrNumber(static_cast<ItemType>(c.kind));
}

TEST(ItemKindsTest, OnlyOrangeAndTheClosedBlackHoleHaveNoClass) {
    std::vector<ItemType> without;
    // Goes one step beyond the enum at each end, so the two outside values must be reported as
    // having no class as well.
    for (int v = -1; v <= 201; ++v)
        if (!HasItemClass(static_cast<ItemType>(v))) without.push_back(static_cast<ItemType>(v));
    // In ascending order like the loop, since comparing vectors depends on order.
    std::vector<ItemType> want = {static_cast<ItemType>(-1), ItemType::None, ItemType::BubbleOrange,
                                  ItemType::BlackHoleClose, static_cast<ItemType>(201)};
    EXPECT_EQ(without, want);
}

// A colour-table entry starts as no kind with no weight.
static_assert(ShootWeight{} == ShootWeight{ItemType::None, 0});
