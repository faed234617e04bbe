/*
 * Pins each video ad reason's number and name, and the placement string sent for it. Several
 * reasons share "freerewards", so a placement does not lead back to a single reason.
 */
#include <gtest/gtest.h>

#include "platform/VideoAdReason.h"
#include "tests/support/EnumTableCheck.h"

TEST(VideoAdReasonTest, EveryReasonHasItsPlacementName) {
    testenv::ExpectEnumTable(VideoAdReasonNames(), testenv::DenseValues(0, 13));
    struct Case {
        int value;
        const char* member;
        const char* placement;
    } cases[] = {
        {0, "None", ""},
        {1, "Sign", "logindouble"},
        {2, "Spin", "spin"},
        {3, "VideoAward1", "freerewards"},
        {6, "VideoAward4", "freerewards"},
        {7, "AwardsDouble", "openbox "},  // the trailing blank is sent as it stands
        {8, "AddMoves", "revive"},
        {9, "MovesLeft", "gameinggift"},
        {10, "AddMove5", "add5star"},
        {11, "GamingAward", "gameingaward"},
        {12, "RetryAward", "tryagain"},
        {13, "GameDouble", "minigamedouble"},
        {14, "", ""},
        {-1, "", ""},
    };
    for (const auto& c : cases) {
        // The cast lets the table hold plain numbers, including 14 and -1, which lie just outside
        // the enumeration and show how both functions treat a value without a member.
        auto reason = static_cast<VideoAdReason>(c.value);
        EXPECT_STREQ(ToString(reason), c.member) << c.value;
        EXPECT_STREQ(VideoAdPlacementName(reason), c.placement) << c.value;
    }
}
