#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "board/ItemTraits.h"
#include "board/LevelData.h"
#include "board/LevelMode.h"
#include "core/ResRef.h"
#include "editor/EditorTool.h"
#include "engine/core/Files.h"
#include "tests/support/TestEnv.h"

// What the shipped map covers: every kind a designer can paint, every map goal and mode, and
// each introduction card on the level that first shows what it introduces.
namespace {

struct MapLevel {
    int Number = 0;
    int Guide = 0;
    CollectType Goal = CollectType::None;
    LevelMode Mode = LevelMode::None;
    std::set<ItemType> Kinds;  // on the board (main and sub items) and in the shooter's tables
};

// A card's subject: the kinds whose first level carries it, or, for a card about no paintable
// kind, the level it is shown on.
struct Card {
    int Guide;
    std::vector<ItemFamily> Families;
    std::vector<ItemType> Kinds;
    int Level = 0;
};

// Families with one card name the family; a family with two cards (the tribuli, the bottles,
// the insects, the lightings, the bombs) names the kinds each card is about.
const std::vector<Card>& Cards() {
    using F = ItemFamily;
    using T = ItemType;
    static const std::vector<Card> cards = {
        {14, {F::CloneBubble}, {}},
        {15, {F::Lava}, {}},
        {16, {}, {T::LadyBug}},
        {17, {}, {T::Lighting, T::LightingColor}},
        {18, {}, {T::StoneItem, T::IronTribulus, T::Rock}},
        {19, {F::Slate}, {}},
        {20, {}, {T::BubbleBomb}},
        {21, {F::RandomColorBubble}, {}},
        {22, {F::BigWeb}, {}},
        {23, {F::Monkey}, {}},
        {24, {F::Chameleon}, {}},
        {25, {}, {T::WoodenTribulusOpen, T::WoodenTribulusClose}},
        {26, {}, {T::PaintBottle, T::BubbleBottle}},
        {27, {F::MoveItem}, {}},
        {28, {}, {T::LightingPlus}},
        {29, {}, {T::Spider}},
        {30, {F::HitCount}, {}},
        {31, {F::MagicLamp}, {}},
        {32, {F::BlackHole}, {}},
        {33, {F::PureBubble}, {}},
        {34, {F::Pocket}, {}},
        {35, {}, {T::Grove}},
        {36, {F::DirBubble}, {}},
        {37, {F::RocketPlus}, {}},
        {38, {}, {T::MagicBottle}},
        {39, {F::Piranha}, {}},
        {40, {F::HalfBubble}, {}},
        {41, {F::Booster}, {}},  // the horizon booster, on the board
        {42, {}, {T::BubbbleHorizon}},
        {46, {}, {T::Mud}},  // the octopus is the mud
        {48, {F::Antenna}, {}},  // the turntable: a rotating board's hub
        {49, {}, {}, 39},  // the mask
        {50, {}, {T::ChainKey}},
    };
    return cards;
}

class ShippedLevelCoverageTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        eng::Resources::SetRoot(eng::build::kDataDir);
        eng::WorkFolder::SetRoot(testenv::TempDir("work"));
    }

    // The index lines in order, each with its level file read through the game's loader.
    std::vector<MapLevel> Load() {
        std::vector<MapLevel> levels;
        const std::string index = ResRef::LoadBaseInfoText(false);
        for (size_t start = 0; start < index.size();) {
            size_t end = index.find('\n', start);
            const std::string line = index.substr(start, end - start);
            start = end == std::string::npos ? index.size() : end + 1;
            int id = 0, difficulty = 0, goal = 0, guide = 0;
            if (line.empty() || std::sscanf(line.c_str(), "%d,%d,%d,%d", &id, &difficulty, &goal, &guide) != 4) continue;
            MapLevel m;
            m.Number = id;
            m.Guide = guide;
            m.Goal = static_cast<CollectType>(goal);
            if (auto level = ResRef::LoadLevelData(id, false)) {
                m.Mode = LevelModeOf(*level);
                if (level->Grid)
                    for (const CellData& c : level->Grid->Cells) m.Kinds.insert(c.I.begin(), c.I.end());
                for (const ShootWeightConfig& table : level->Config)
                    for (const ShootWeight& w : table.Weights) m.Kinds.insert(w.T);
            }
            levels.push_back(std::move(m));
        }
        return levels;
    }
};

TEST_F(ShippedLevelCoverageTest, TheMapShowsEveryKindGoalModeAndCard) {
    const std::vector<MapLevel> levels = Load();
    EXPECT_GE(levels.size(), 100u);

    std::set<ItemType> onMap;
    std::set<CollectType> goals;
    std::set<LevelMode> modes;
    for (const MapLevel& m : levels) {
        SCOPED_TRACE("level " + std::to_string(m.Number));
        EXPECT_LT(m.Number, 20001) << "a gold level's file id on the map";
        EXPECT_NE(m.Goal, CollectType::Gold);
        EXPECT_NE(m.Mode, LevelMode::Drill);
        onMap.insert(m.Kinds.begin(), m.Kinds.end());
        goals.insert(m.Goal);
        modes.insert(m.Mode);
    }

    std::string missing;
    for (const auto& tool : EditorToolNames()) {
        const ItemType kind = EditorToolKind(tool.value);
        if (kind == ItemType::None || kind == ItemType::Gold) continue;  // Delete tools, BlackHoleClose; gold levels only
        if (!onMap.count(kind)) missing += std::string(" ") + ToString(kind);
    }
    EXPECT_EQ(missing, "") << "palette kinds on no map level";

    for (CollectType goal : {CollectType::Bubble, CollectType::Role, CollectType::Alien, CollectType::Bird,
                             CollectType::Gem, CollectType::Diamond, CollectType::Antenna,
                             CollectType::CollectLighting}) {
        EXPECT_TRUE(goals.count(goal)) << "no map level has the goal " << ToString(goal);
    }
    for (LevelMode mode : {LevelMode::Scroll, LevelMode::Ghost, LevelMode::Rotate}) {
        EXPECT_TRUE(modes.count(mode)) << "no map level is in the mode " << ToString(mode);
    }

    for (const Card& card : Cards()) {
        SCOPED_TRACE("card " + std::to_string(card.Guide));
        int expected = card.Level;
        for (const MapLevel& m : levels) {
            if (expected) break;
            for (ItemType kind : m.Kinds) {
                const ItemTraits& row = TraitsOf(kind);
                bool subject = false;
                for (ItemFamily f : card.Families) subject = subject || row.Family == f;
                for (ItemType k : card.Kinds) subject = subject || kind == k;
                if (subject) expected = m.Number;
            }
        }
        if (expected == 0) {
            ADD_FAILURE() << (card.Families.empty() && card.Kinds.empty() ? "the table names no level for the card"
                                                                          : "what the card introduces is on no map level");
            continue;
        }
        std::string shownOn;
        for (const MapLevel& m : levels)
            if (m.Guide == card.Guide) shownOn += " " + std::to_string(m.Number);
        EXPECT_EQ(shownOn, " " + std::to_string(expected)) << "the card belongs to level " << expected;
    }
}

// Families are introduced one at a time: the level that first shows a family shows nothing else
// new, neither another family nor a new kind of a family already met (those variants come later,
// mixed); a new board mode counts as new too, as the family of its goal (the rotating board's
// hub, the ghost level's alien). The colours (plain bubbles and the fill's random groups) are the
// board itself.
TEST_F(ShippedLevelCoverageTest, EachFamilyFirstShowsOnALevelOfItsOwn) {
    const std::vector<MapLevel> levels = Load();
    ASSERT_FALSE(levels.empty());
    std::set<ItemType> seenKinds;
    std::set<ItemFamily> seenFamilies;
    std::set<LevelMode> seenModes;
    for (const MapLevel& m : levels) {
        std::set<std::string> newFamilies;
        std::map<ItemFamily, std::vector<ItemType>> newKinds;
        for (ItemType kind : m.Kinds) {
            const ItemFamily family = TraitsOf(kind).Family;
            if (kind == ItemType::None || family == ItemFamily::Bubble || family == ItemFamily::RandomBubble ||
                seenKinds.count(kind))
                continue;
            newKinds[family].push_back(kind);
            if (!seenFamilies.count(family)) newFamilies.insert(ToString(family));
        }
        if (m.Mode != LevelMode::None && !seenModes.count(m.Mode) && m.Mode != LevelMode::Scroll)
            newFamilies.insert(m.Mode == LevelMode::Rotate  ? ToString(ItemFamily::Antenna)
                               : m.Mode == LevelMode::Ghost ? ToString(ItemFamily::Alien)
                                                            : std::string("mode ") + ToString(m.Mode));
        std::string families;
        for (const std::string& f : newFamilies) families += " " + f;
        EXPECT_LE(newFamilies.size(), 1u) << "level " << m.Number << " first shows the families" << families;
        if (newFamilies.size() == 1) {
            std::string others;
            for (const auto& [family, kinds] : newKinds)
                if (seenFamilies.count(family))
                    for (ItemType k : kinds) others += std::string(" ") + ToString(k);
            EXPECT_EQ(others, "") << "level " << m.Number << " first shows the family" << families
                                  << " beside new kinds of families met before";
        }
        for (const auto& [family, kinds] : newKinds) {
            seenFamilies.insert(family);
            seenKinds.insert(kinds.begin(), kinds.end());
        }
        seenModes.insert(m.Mode);
    }
}

}  // namespace
