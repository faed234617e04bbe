#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/ItemDescriptions.h"
#include "board/ItemType.h"

namespace {

// Every kind carries its own Chinese name, and no two kinds share one: the level element export
// would otherwise print two kinds' levels under the same line.
TEST(ItemDescriptionsTest, EveryKindHasItsOwnDescriptionAndNoneHasNone) {
    std::set<std::string> seen;
    for (const auto& entry : ItemTypeNames()) {
        const std::string_view d = ItemDescriptionOf(entry.value);
        if (entry.value == ItemType::None) {
            EXPECT_TRUE(d.empty());
            continue;
        }
        EXPECT_FALSE(d.empty()) << ToString(entry.value);
        EXPECT_TRUE(seen.insert(std::string(d)).second) << ToString(entry.value) << " shares " << d;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kItemTypeCount - 1));
    EXPECT_EQ(ItemDescriptionOf(ItemType::BubbleRed), "红色泡泡");
    EXPECT_TRUE(ItemDescriptionOf(static_cast<ItemType>(kItemTypeCount)).empty());
}

}  // namespace
