/*
 * Pins the SceneType table to the values 0, 1 and 2 and its names to Start, Main and Game.
 */
#include <gtest/gtest.h>

#include "core/SceneType.h"
#include "tests/support/EnumTableCheck.h"

TEST(SceneTypeTest, NamesAreTheEngineScenes) {
    testenv::ExpectEnumTable(SceneTypeNames(), {0, 1, 2});
    EXPECT_STREQ(ToString(SceneType::Start), "Start");
    EXPECT_STREQ(ToString(SceneType::Main), "Main");
    EXPECT_STREQ(ToString(SceneType::Game), "Game");
}
