/*
 * Drives the saved player data through two doors at once: the typed calls of PlayerDataMgr on one
 * side and the raw PrefStore entries on the other. A test usually writes through one door and
 * checks through the other, which pins the stored text format as well as the values. List data
 * passes through a cache in the manager: a read fills it, the caller edits the returned reference,
 * and a write turns the cached list back into text. The read therefore has to come before the
 * write, and several tests use a new StoreProbe to get a cache that has loaded nothing.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <locale>
#include <string>
#include <utility>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "engine/core/PrefStore.h"
#include "tests/support/EnumTableCheck.h"
#include "tests/support/TestEnv.h"

namespace {

// The store's list helpers, reached the way the manager's own operations reach them. A fresh
// probe has empty caches, as the next run of the game would.
struct StoreProbe : PlayerDataMgr {
    using PlayerDataMgr::_readIntDataArray;
    using PlayerDataMgr::_readPayOrderData;
    using PlayerDataMgr::_readSeasonAwardState;
    using PlayerDataMgr::_readStringDataArray;
    using PlayerDataMgr::_writeIntDataArray;
    using PlayerDataMgr::_writePayOrderData;
    using PlayerDataMgr::_writeSeasonAwardState;
    using PlayerDataMgr::_writeStringDataArray;
};

// A numeric facet with decimal commas, as on a German device.
struct CommaDecimals : std::numpunct<char> {
    // With this facet a stream would print 1.5 as "1,5" and 1234 as "1.234", since the grouping
    // puts a separator after every three digits.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Both accessors look up the singleton at each call and keep no reference, so a test can reopen
// the store halfway and go on using raw() and pd().
class PlayerDataStoreTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
    eng::PrefStore& raw() { return eng::PrefStore::Get(); }
    PlayerDataMgr& pd() { return PlayerDataMgr::Instance(); }
};

TEST_F(PlayerDataStoreTest, EveryKeyHasItsOwnName) {
    // The values must run from 0 to 134 without a gap, so a new key has to go at the end and raise
    // this bound. The literals below pin the last four keys, and 135 is the first value with no
    // name.
    testenv::ExpectEnumTable(PlayerDataKeyNames(), testenv::DenseValues(0, 134));
    EXPECT_STREQ(ToString(PlayerDataKey::AcceptPrivacyPolocy), "AcceptPrivacyPolocy");
    EXPECT_EQ(static_cast<int>(PlayerDataKey::ChangePlayerGradeFromLevel), 131);
    EXPECT_EQ(static_cast<int>(PlayerDataKey::PendingPurchaseReward), 132);
    EXPECT_EQ(static_cast<int>(PlayerDataKey::OpenPurchases), 133);
    EXPECT_EQ(static_cast<int>(PlayerDataKey::PendingComebackDays), 134);
    // An unknown value gives an empty text and not a null pointer, so the result can go straight
    // into a message.
    EXPECT_STREQ(ToString(static_cast<PlayerDataKey>(135)), "");
}

TEST_F(PlayerDataStoreTest, AFreshStoreReadsTheDefaults) {
    // Every key goes through every typed getter, whatever type it normally holds, because a
    // missing entry must read as that getter's default and reading must not create the entry.
    for (const auto& row : PlayerDataKeyNames()) {
        auto key = row.value;
        EXPECT_EQ(pd().GetInt(key), 0) << ToString(key);
        EXPECT_FALSE(pd().GetFlag(key)) << ToString(key);
        EXPECT_EQ(pd().GetFloat(key), 0.0f) << ToString(key);
        EXPECT_EQ(pd().GetString(key), "") << ToString(key);
        EXPECT_EQ(pd().GetTime(key), eng::DateTime::MinValue()) << ToString(key);
        EXPECT_FALSE(pd().HasKey(key)) << ToString(key);
    }
    // These defaults differ from the plain zero: a missing grade reads as 5, and FirstTimeSpin
    // reads true because its flag is stored inverted, so an absent 0 means "still the first time".
    EXPECT_EQ(pd().GetPlayerGrade(), 5);
    EXPECT_EQ(pd().GetServerPlayerGrade(), 5);
    EXPECT_TRUE(pd().FirstTimeSpin());
    EXPECT_EQ(pd().GetSeasonState(SeasonType::Christmas), 0);
    EXPECT_EQ(pd().GetSeasonEndTime(SeasonType::Normal), eng::DateTime::MinValue());
    EXPECT_TRUE(pd().GetPayOrders().empty());
}

TEST_F(PlayerDataStoreTest, ValuesAreStoredUnderTheKeyNameAndSurviveAReopen) {
    pd().SetCurrentLanguage(3);
    pd().SetMuteMusic(true);
    pd().SetTotalPay(12.5f);
    pd().SetAuthorName("Ada");
    // All 32 bits are set, a value above INT_MAX, to show that the mask comes back unchanged and
    // is not cut or clamped at the signed range.
    pd().SetShowLogType(0xFFFFFFFFu);
    pd().SetFirstTimeSpin(false);
    pd().SetPlayerGrade(2);
    auto when = eng::DateTime::Make(2026, 2, 28, 23, 59, 58);
    pd().SetGiftHideTime(when);

    // The path is copied out first, so that the reopen does not depend on a reference into the
    // store it is about to reopen.
    std::filesystem::path file = raw().path();
    eng::PrefStore::OpenAt(file);  // a new process on the same file
    // The raw reads fix the key names and stored forms, which existing saves depend on. The typed
    // reads after them only prove the round trip, and would still pass if a key were renamed on
    // both sides.
    EXPECT_EQ(raw().GetInt("CurrentLanguage"), 3);
    EXPECT_EQ(raw().GetInt("MuteMusic"), 1);
    EXPECT_EQ(raw().GetInt("FirstTimeSpin"), 1);  // stored inverted
    EXPECT_EQ(raw().GetString("GiftHideTime"), "2026-02-28 23:59:58");
    EXPECT_EQ(pd().GetCurrentLanguage(), 3);
    EXPECT_TRUE(pd().GetMuteMusic());
    EXPECT_FLOAT_EQ(pd().GetTotalPay(), 12.5f);
    EXPECT_EQ(pd().GetAuthorName(), "Ada");
    EXPECT_EQ(pd().GetShowLogType(), 0xFFFFFFFFu);
    EXPECT_FALSE(pd().FirstTimeSpin());
    EXPECT_EQ(pd().GetPlayerGrade(), 2);
    EXPECT_EQ(pd().GetGiftHideTime(), when);

    raw().SetInt("HasRate", 7);  // any non-zero flag reads true
    EXPECT_TRUE(pd().HasRate());
    // A stored minimum date and a missing one read alike through GetTime. Only HasKey tells them
    // apart, so storing the minimum date must still create the entry.
    pd().SetTime(PlayerDataKey::GiftShowTime, eng::DateTime::MinValue());
    EXPECT_EQ(pd().GetGiftShowTime(), eng::DateTime::MinValue());
    EXPECT_TRUE(pd().HasKey(PlayerDataKey::GiftShowTime));
}

TEST_F(PlayerDataStoreTest, ADamagedDateReadsAsTheMinimumDateWithAWarning) {
    // The log mask is itself a stored setting and has to let this message through before the read
    // that logs it.
    pd().SetShowLogType(2);
    raw().SetString("LastLoginTime", "31/31/2020 99:00");
    testenv::LogCapture log;
    EXPECT_EQ(pd().GetLastLoginTime(), eng::DateTime::MinValue());
    EXPECT_TRUE(log.Contains("PlayerDataMgr.GetTime failed, LastLoginTime holds the unreadable date \"31/31/2020 99:00\""));
}

TEST_F(PlayerDataStoreTest, IntListsSplitAtUnderscoresAndWriteBackWhole) {
    struct Case {
        const char* stored;
        std::vector<int> loaded;
        const char* written;
    };
    // Pieces are cut at "_" and one that is no valid int becomes 0, which keeps the later places
    // in line: "3_x_2" gives 3, 0, 2. The empty piece in "-4__12" also counts as 0, while a wholly
    // empty text gives an empty list and not one zero. 99999999999 does not fit an int and becomes
    // 0 too.
    const Case cases[] = {
        {"3_x_2", {3, 0, 2}, "3_0_2"},
        {"3_2_3", {3, 2, 3}, "3_2_3"},
        {"", {}, ""},
        {"-4__12", {-4, 0, 12}, "-4_0_12"},
        {"99999999999", {0}, "0"},
    };
    for (const auto& tc : cases) {
        raw().SetString("LevelStars", tc.stored);
        // A new probe for every row, since the list cached from the row before would hide the new
        // text.
        StoreProbe probe;
        EXPECT_EQ(probe._readIntDataArray(PlayerDataKey::LevelStars), tc.loaded) << tc.stored;
        raw().SetString("LevelStars", "1_1");  // the cache is the source now: not read again
        EXPECT_EQ(probe._readIntDataArray(PlayerDataKey::LevelStars), tc.loaded) << tc.stored;
        // The write replaces the "1_1" put in behind the cache, and stores the cleaned numbers,
        // not the text first loaded.
        probe._writeIntDataArray(PlayerDataKey::LevelStars);
        EXPECT_EQ(raw().GetString("LevelStars"), tc.written);
    }
}

TEST_F(PlayerDataStoreTest, TextListsCollapseDuplicates) {
    raw().SetString("AdjustEventSingle", "a,b,a");
    StoreProbe probe;
    // The reference leads into the probe's cache, so the push_back below is what the write later
    // stores. A copy here would lose the "c".
    auto& list = probe._readStringDataArray(PlayerDataKey::AdjustEventSingle);
    // The first occurrence keeps its place and the later "a" is dropped.
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    list.push_back("c");
    probe._writeStringDataArray(PlayerDataKey::AdjustEventSingle);
    EXPECT_EQ(raw().GetString("AdjustEventSingle"), "a,b,c");
}

TEST_F(PlayerDataStoreTest, WritingAListNeverLoadedLogsAndStoresNothing) {
    // Mask 4 lets error lines through; without it the log checks at the end would find nothing.
    pd().SetShowLogType(4);
    raw().SetString("GuideData", "5_6");
    raw().SetString("SeasonIDRecord", "s1");
    testenv::LogCapture log;
    // Nothing is read through this probe, so it holds no lists. A write that took this for an
    // empty list would wipe "5_6" and "s1" from the store.
    StoreProbe probe;
    probe._writeIntDataArray(PlayerDataKey::GuideData);
    probe._writeStringDataArray(PlayerDataKey::SeasonIDRecord);
    probe._writePayOrderData();
    EXPECT_EQ(raw().GetString("GuideData"), "5_6");
    EXPECT_EQ(raw().GetString("SeasonIDRecord"), "s1");
    EXPECT_TRUE(log.Contains("PlayerDataMgr._writeIntDataArray failed, container is null"));
    EXPECT_TRUE(log.Contains("PlayerDataMgr._writeStringDataArray, container is null"));
    EXPECT_TRUE(log.Contains("PlayerDataMgr._writePayOrderData failed, _payOrderData is null"));
}

TEST_F(PlayerDataStoreTest, AwardPairsAndSeasonKeys) {
    // The text splits at "_" into "1,0", ",1" and "7". The second lacks its first number and the
    // third has no comma, so both load as {0, 0}; the good half of ",1" is not kept.
    pd().SetSeasonString(PlayerDataKey::SeasonAwardState, SeasonType::Normal, "1,0_,1_7");
    StoreProbe probe;
    auto& pairs = probe._readSeasonAwardState(SeasonType::Normal);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}, {0, 0}}));
    // Only the third pair is changed, yet the whole list is written back, so the damaged pairs are
    // stored in repaired form.
    pairs[2].second = 1;
    probe._writeSeasonAwardState(SeasonType::Normal);
    EXPECT_EQ(raw().GetString("SeasonAwardState_Normal"), "1,0_0,0_0,1");
    // The cache is kept apart by season: loading Normal must not make its pairs appear under
    // Christmas.
    EXPECT_TRUE(probe._readSeasonAwardState(SeasonType::Christmas).empty());

    pd().SetSeasonState(SeasonType::Normal, 1);
    pd().SetSeasonState(SeasonType::Christmas, 2);
    pd().SetSeasonPremium(SeasonType::Christmas, true);
    EXPECT_EQ(pd().GetSeasonState(SeasonType::Normal), 1);
    EXPECT_EQ(pd().GetSeasonState(SeasonType::Christmas), 2);
    EXPECT_FALSE(pd().IsSeasonPremium(SeasonType::Normal));
    EXPECT_EQ(raw().GetInt("SeasonState_Normal"), 1);
    EXPECT_EQ(raw().GetInt("SeasonState_Christmas"), 2);
    // The season name is joined to the key with "_", and the bare key must stay unused, or the two
    // seasons would share one value.
    EXPECT_FALSE(raw().HasKey("SeasonState"));
}

TEST_F(PlayerDataStoreTest, PurchaseRecordsPairDatesWithPrices) {
    // Dates and prices sit in two parallel lists matched by place. With three dates and two prices
    // only the first two make records, and the third date is left out.
    raw().SetString("PayOrderTime", "2026-01-01 10:00:00,2026-01-02 11:00:00,2026-01-03 12:00:00");
    raw().SetString("PayOrderPrice", "1.99,4.99");
    auto& records = pd().GetPayOrders();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Time, eng::DateTime::Make(2026, 1, 2, 11, 0, 0));
    EXPECT_FLOAT_EQ(records[1].Price, 4.99f);
}

TEST_F(PlayerDataStoreTest, APriceUnderADecimalCommaLocaleRoundTrips) {
    // The locale object takes ownership of the new facet. A locale built from a custom facet has
    // no name, so making it global leaves the C locale alone, which is why LC_NUMERIC is switched
    // separately below.
    std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const char* cBefore = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string cSaved = cBefore ? cBefore : "C";
    // Stops at the first name the machine has installed. If none is, the C locale stays as it was
    // and the test covers just the C++ side.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;

    {
        StoreProbe writer;
        auto& records = writer._readPayOrderData();
        records.push_back({eng::DateTime::Make(2026, 5, 6, 7, 8, 9), 1.99f});
        records.push_back({eng::DateTime::Make(2026, 5, 7, 7, 8, 9), 0.1f});
        writer._writePayOrderData();
    }
    // The decimal point matters doubly here, as the comma separates prices: 1.99 written as "1,99"
    // would be read back as two prices.
    EXPECT_EQ(raw().GetString("PayOrderPrice"), "1.99,0.1");
    StoreProbe reader;
    const auto& back = reader._readPayOrderData();

    // Both locales are restored before the ASSERT, which returns from the test on failure and
    // would otherwise leave the comma in force for later tests.
    std::setlocale(LC_NUMERIC, cSaved.c_str());
    std::locale::global(before);
    ASSERT_EQ(back.size(), 2u);
    // Compared exactly, not with EXPECT_FLOAT_EQ: the short text must lead back to the very same
    // float.
    EXPECT_EQ(back[0].Price, 1.99f);
    EXPECT_EQ(back[1].Price, 0.1f);
    EXPECT_EQ(back[1].Time, eng::DateTime::Make(2026, 5, 7, 7, 8, 9));
}

TEST_F(PlayerDataStoreTest, DeleteAllThenAWriteDoesNotResurrectOldValues) {
    raw().SetString("LevelStars", "3_3_2");
    raw().SetString("AdjustEventDaily", "x");
    raw().SetString("PayOrderTime", "2026-01-01 10:00:00");
    raw().SetString("PayOrderPrice", "9.99");
    raw().SetString("SeasonAwardState_Normal", "1,1");
    // All four kinds of list are loaded on purpose. If DeleteAll emptied the store but kept a
    // cache, the next write would bring the old data back, for example "3_3_2_1" for LevelStars.
    StoreProbe probe;
    probe._readIntDataArray(PlayerDataKey::LevelStars);
    probe._readStringDataArray(PlayerDataKey::AdjustEventDaily);
    probe._readPayOrderData();
    probe._readSeasonAwardState(SeasonType::Normal);

    probe.DeleteAll();
    EXPECT_FALSE(raw().HasKey("LevelStars"));
    // The lists are read again after DeleteAll, both to start from the now empty store and because
    // a write needs a loaded list.
    probe._readIntDataArray(PlayerDataKey::LevelStars).push_back(1);
    probe._writeIntDataArray(PlayerDataKey::LevelStars);
    probe._readStringDataArray(PlayerDataKey::AdjustEventDaily).push_back("y");
    probe._writeStringDataArray(PlayerDataKey::AdjustEventDaily);
    probe._readPayOrderData().push_back({eng::DateTime::Make(2026, 2, 1), 2.0f});
    probe._writePayOrderData();
    probe._readSeasonAwardState(SeasonType::Normal).push_back({0, 1});
    probe._writeSeasonAwardState(SeasonType::Normal);

    EXPECT_EQ(raw().GetString("LevelStars"), "1");
    EXPECT_EQ(raw().GetString("AdjustEventDaily"), "y");
    EXPECT_EQ(raw().GetString("PayOrderTime"), "2026-02-01 00:00:00");
    EXPECT_EQ(raw().GetString("PayOrderPrice"), "2");
    EXPECT_EQ(raw().GetString("SeasonAwardState_Normal"), "0,1");
}

}  // namespace
