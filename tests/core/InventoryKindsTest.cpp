/*
 * Pins the numbers and printed names of two enums, so that a renumbered or renamed entry fails
 * here. The prop kinds have gaps in their numbering, while the change reasons run densely from 0.
 */
#include <gtest/gtest.h>

#include "core/PropType.h"
#include "core/ResourceChangeReason.h"
#include "core/RewardItem.h"
#include "tests/support/EnumTableCheck.h"

TEST(InventoryKindsTest, PropTypeHasItsValuesAndMarkers) {
    testenv::ExpectEnumTable(PropTypeNames(), {-1, 0,   1,   2,   3,   4,   5,   6,   7,   8,   100, 101, 102, 103, 104,
                                               105, 106, 107, 108, 109, 110, 111, 199, 900, 901, 902, 903, 904, 999});
    EXPECT_EQ(static_cast<int>(PropType::MatchPropRocket), 7);
    EXPECT_EQ(static_cast<int>(PropType::LimitDoubleMedal), 111);
    EXPECT_EQ(static_cast<int>(PropType::ExtendBox2), 904);
    EXPECT_STREQ(ToString(PropType::LimitRevive), "LimitRevive");
    // 9 lies in the gap between 8 and 100. A value without an entry must print as empty text,
    // since EXPECT_STREQ would reject a null pointer here.
    EXPECT_STREQ(ToString(static_cast<PropType>(9)), "");
}

TEST(InventoryKindsTest, ResourceChangeReasonRunsFromInitGetToMiniGame) {
    testenv::ExpectEnumTable(ResourceChangeReasonNames(), testenv::DenseValues(0, 26));
    EXPECT_STREQ(ToString(ResourceChangeReason::InitGet), "InitGet");
    EXPECT_STREQ(ToString(ResourceChangeReason::DontGiveUpGiftGet), "DontGiveUpGiftGet");
    EXPECT_EQ(static_cast<int>(ResourceChangeReason::MiniGame), 26);
    ResourceChangeReason parsed{};
    // ASSERT ends the test when the name is not found, so the comparison below judges only a
    // parsed value.
    ASSERT_TRUE(TryParse("SpinCost", parsed));
    EXPECT_EQ(parsed, ResourceChangeReason::SpinCost);
}

// A reward record starts as no kind and no count.
static_assert(RewardItem{} == RewardItem{PropType::None, 0});
