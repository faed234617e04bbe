/*
 * Checks the table of screen records from four sides: the ids and their names, the record filed
 * under each id, the layout values of chosen screens, and the way in through ConfigMgr. The first
 * three build or read things directly, with a fresh UITable for each test, while the last asks the
 * ConfigMgr singleton. Ids are dense, with None at 0 and the screens at 1 to 58, and the counts
 * and loops depend on that. Adding a screen therefore means changing those numbers, and the
 * expected sets too if it joins one of those groups.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ConfigMgr.h"
#include "tests/support/EnumTableCheck.h"
#include "tests/support/TestEnv.h"
#include "ui/UIId.h"
#include "ui/UITable.h"

class UITableTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
    const UITable table;
};

TEST_F(UITableTest, IdsAreNoneThenTheFiftyEightScreens) {
    testenv::ExpectEnumTable(UIIdNames(), testenv::DenseValues(0, 58));
    // Names are compared letter for letter, so respelling an id fails here even when its value
    // stays the same.
    EXPECT_STREQ(ToString(UIId::GameBackGround), "GameBackGround");
    EXPECT_STREQ(ToString(UIId::PrivacyPolocy), "PrivacyPolocy");
    EXPECT_STREQ(ToString(UIId::PropAdd), "PropAdd");
    EXPECT_EQ(static_cast<int>(UIId::GetCombackBubble), 46);
}

TEST_F(UITableTest, EveryScreenHasOneRecordFiledUnderItsOwnId) {
    EXPECT_EQ(table.All().size(), 58u);
    // With the size fixed at 58, finding ids 1 to 58 each under its own number leaves no room for
    // a gap or a stray record.
    for (int v = 1; v <= 58; ++v) {
        const UI* ui = table.GetUI(static_cast<UIId>(v));
        ASSERT_NE(ui, nullptr) << v;
        EXPECT_EQ(static_cast<int>(ui->ID), v);
        EXPECT_GE(ui->Layer, 1);
        EXPECT_LE(ui->Layer, 11);
        // The template's id name follows the project's "KTV_UI_" prefix.
        EXPECT_EQ(std::string(ToString(ui->ResName)).rfind("KTV_UI_", 0), 0u) << ToString(ui->ID);
    }
    // None, one past the last id and a negative value must give null, not a neighbouring record.
    EXPECT_EQ(table.GetUI(UIId::None), nullptr);
    EXPECT_EQ(table.GetUI(static_cast<UIId>(59)), nullptr);
    EXPECT_EQ(table.GetUI(static_cast<UIId>(-1)), nullptr);
}

TEST_F(UITableTest, RecordsCarryTheirLayoutFacts) {
    struct Row {
        UIId id;
        int layer, sort;
        bool safeArea, bg;
        PrefabName res;
    };
    const Row rows[] = {
        {UIId::GameBackGround, 1, 0, false, false, PrefabName::KTV_UI_GAME_BACKGROUD},
        {UIId::AddMoves, 7, 110, false, true, PrefabName::KTV_UI_ADDMOVES},
        {UIId::Victory, 7, 120, true, true, PrefabName::KTV_UI_VICTORY},
        {UIId::GameSetting, 7, 110, false, true, PrefabName::KTV_UI_GAME_SETTING},
        {UIId::Shop, 7, 320, true, false, PrefabName::KTV_UI_SHOP},
        {UIId::RemoveAds, 9, 0, false, true, PrefabName::KTV_UI_REMOVE_ADS},
        {UIId::DebugInfo, 9, 9999, false, false, PrefabName::KTV_UI_DEBUG_INFO},
        {UIId::PrivacyPolocy, 11, 500, false, true, PrefabName::KTV_UI_PRIVACY_POLOCY},
        {UIId::GetCombackBubble, 8, 0, false, false, PrefabName::KTV_UI_GET_COMBACK_BUBBLE},
        {UIId::PropAdd, 9, 200, false, true, PrefabName::KTV_UI_PROP_ADD},
    };
    for (const Row& r : rows) {
        const UI* ui = table.GetUI(r.id);
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->Layer, r.layer) << ToString(r.id);
        EXPECT_EQ(ui->Sort, r.sort) << ToString(r.id);
        EXPECT_EQ(ui->HasSafeArea, r.safeArea) << ToString(r.id);
        EXPECT_EQ(ui->HasBg, r.bg) << ToString(r.id);
        EXPECT_EQ(ui->ResName, r.res) << ToString(r.id);
    }

    // Facts the view manager and the screens rely on, over the whole table.
    std::set<UIId> belowSeven, evenLayer, safeArea, layerEleven;
    // Collected over all records, so a screen that joins or leaves a group fails here even if it
    // has no row above.
    for (const auto& [id, ui] : table.All()) {
        if (ui.Layer < 7) belowSeven.insert(id);
        if (ui.Layer % 2 == 0) evenLayer.insert(id);
        if (ui.HasSafeArea) safeArea.insert(id);
        if (ui.Layer == 11) layerEleven.insert(id);
    }
    EXPECT_EQ(belowSeven, std::set<UIId>{UIId::GameBackGround});
    EXPECT_EQ(evenLayer, std::set<UIId>{UIId::GetCombackBubble});
    // Taken together, the three layer sets leave only layers 7 and 9 for the other 55 screens.
    EXPECT_EQ(layerEleven, std::set<UIId>{UIId::PrivacyPolocy});
    EXPECT_EQ(safeArea, (std::set<UIId>{UIId::Victory, UIId::Main, UIId::Shop, UIId::Awards, UIId::GameVictory,
                                        UIId::ShowCongratulation}));
}

TEST_F(UITableTest, ConfigMgrHandsOutTheTable) {
    const UI* shop = ConfigMgr::Instance().GetUIConfig(UIId::Shop);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->ID, UIId::Shop);
    EXPECT_EQ(ConfigMgr::Instance().GetUIConfig(UIId::None), nullptr);
}
