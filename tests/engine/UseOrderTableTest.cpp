#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/UseOrderTable.h"

using namespace eng;

namespace {

struct Entry {
    int key = 0;
    size_t hash = 0;
    int32_t older = -1, newer = -1;
    int payload = 0;
};

// Keys whose hashes collide in runs (the table probes past each other's slots): every key left
// is still found after others are removed from the middle of a run, and the order of use runs
// from the oldest to the newest through the entries left.
TEST(UseOrderTable, KeysLeftAreFoundAndInTheOrderOfUseAfterRemovals) {
    UseOrderTable<int, Entry> table;
    const auto hashOf = [](int k) { return size_t(k % 7); };  // 7 homes for 200 keys
    for (int k = 0; k < 200; ++k) table[table.Insert(k, hashOf(k))].payload = k * 10;
    for (int k = 0; k < 200; k += 3) {
        const int32_t i = table.Lookup(k, hashOf(k)).second;
        ASSERT_NE(i, -1);
        EXPECT_EQ(table.Remove(i).payload, k * 10);
    }
    table.MakeNewest(table.Lookup(1, hashOf(1)).second);
    for (int k = 0; k < 200; ++k) {
        const int32_t i = table.Lookup(k, hashOf(k)).second;
        EXPECT_EQ(i != -1, k % 3 != 0) << k;
        if (i != -1) {
            EXPECT_EQ(table[i].payload, k * 10);
        }
    }
    std::vector<int> order;
    for (int32_t i = table.oldest(); i != -1; i = table[i].newer) order.push_back(table[i].key);
    ASSERT_EQ(order.size(), table.size());
    EXPECT_EQ(order.front(), 2);
    EXPECT_EQ(order.back(), 1);
    // Removed entries' places are used again.
    const int32_t again = table.Insert(1000, hashOf(1000));
    EXPECT_LT(again, 200);
    EXPECT_EQ(table.newest(), again);
}

}  // namespace
