/*
 * Pins the values and the loop order of the hex directions and checks that reversing a direction
 * also copes with None and with numbers outside the enum.
 */
#include <gtest/gtest.h>

#include "board/HexDir.h"
#include "core/GameUtil.h"
#include "tests/support/EnumTableCheck.h"

TEST(HexDirTest, DirectionsHaveTheirValuesAndLoopOrder) {
    testenv::ExpectEnumTable(HexDirNames(), testenv::DenseValues(0, 6));
    // Clockwise from the upper left, so a direction's opposite lies three places further on.
    std::vector<HexDir> order(std::begin(kHexDirs), std::end(kHexDirs));
    EXPECT_EQ(order, (std::vector<HexDir>{HexDir::LeftUp, HexDir::RightUp, HexDir::Right, HexDir::RightDown,
                                         HexDir::LeftDown, HexDir::Left}));
}

TEST(HexDirTest, OppositeDirPairsTheSixDirections) {
    struct Case {
        HexDir dir, opposite;
    } cases[] = {
        {HexDir::LeftUp, HexDir::RightDown}, {HexDir::RightUp, HexDir::LeftDown}, {HexDir::Right, HexDir::Left},
        {HexDir::RightDown, HexDir::LeftUp}, {HexDir::LeftDown, HexDir::RightUp}, {HexDir::Left, HexDir::Right},
        {HexDir::None, HexDir::None},        {static_cast<HexDir>(7), HexDir::None},
        {static_cast<HexDir>(-1), HexDir::None},
    };
    for (const auto& c : cases) EXPECT_EQ(GameUtil::OppositeDir(c.dir), c.opposite) << static_cast<int>(c.dir);
    // Also keeps OppositeDir usable in constant expressions: without constexpr this would not
    // compile.
    static_assert(GameUtil::OppositeDir(HexDir::Left) == HexDir::Right);
}
