// The surprise pockets on a real board: what each one yields (by the level's weights, its fixed
// kind, the fallbacks), how it opens, and what only the editor shows.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ItemTraits.h"
#include "core/RandomUtil.h"
#include "core/ResRef.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "items/PocketItems.h"
#include "tests/board/LightningKit.h"

namespace {

using boardtest::KindLevel;
using lightningtest::T;

class PocketItemsTest : public lightningtest::LightsTest {
protected:
    // A board whose top row holds one pocket of `kind` at (2,0) among yellows.
    BubbleGrid* BuildWith(T kind, std::vector<int> pockets) {
        LevelData level = KindLevel(7, {{T::BubbleYellow, T::BubbleYellow, kind, T::BubbleYellow, T::BubbleYellow}, {}});
        level.Name = "0123_v01_pockets";
        level.PocketConfig = std::move(pockets);
        MatchLogic::Instance().ClearMatch(false);
        return Build(level);
    }
    PocketItem* Pocket() const { return dynamic_cast<PocketItem*>(Cell(2, 0)->GetItem()); }
    // The kinds `n` seeded draws of the pocket give.
    std::set<T> Draws(int n) {
        std::set<T> kinds;
        for (int seed = 1; seed <= n; ++seed) {
            RandomUtil::SetSeed(seed);
            kinds.insert(Pocket()->PickBooster());
        }
        return kinds;
    }
};

const std::set<T> kAllSeven = {T::BubbleBomb,   T::PropHorizon, T::MagicBottle,  T::PaintBottle,
                               T::LightingPlus, T::RocketPlus,  T::BubbleDirLeft};

// The plain pocket draws by the level's weights; without usable weights it draws evenly over
// the seven. A negative weight counts as 0 and says so, naming the level.
TEST_F(PocketItemsTest, APlainPocketDrawsByTheLevelsWeightsOrEvenly) {
    struct Case {
        const char* what;
        std::vector<int> weights;
        std::set<T> want;
        int errors;  // for all the board's draws
    } cases[] = {
        {"only the rocket plus", {0, 0, 0, 0, 0, 1, 0}, {T::RocketPlus}, 0},
        {"two of them", {0, 3, 0, 0, 0, 0, 1}, {T::PropHorizon, T::BubbleDirLeft}, 0},
        {"no config", {}, kAllSeven, 0},
        {"all zero", {0, 0, 0, 0, 0, 0, 0}, kAllSeven, 0},
        {"only an eighth entry", {0, 0, 0, 0, 0, 0, 0, 5}, kAllSeven, 0},
        {"a negative weight", {-9, 0, 2, 0, 0, 0, 0}, {T::MagicBottle}, 1},
        {"only negative", {-1, -1, 0, 0, 0, 0, 0}, kAllSeven, 1},
        {"a sum past an int", {2000000000, 2000000000, 0, 0, 0, 0, 0}, {T::BubbleBomb, T::PropHorizon}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildWith(T::Pocket, c.weights);
        testenv::LogCapture log;
        EXPECT_EQ(Draws(60), c.want);
        EXPECT_EQ(log.Count("PocketItem.PickBooster failed"), c.errors);
        if (c.errors > 0) {
            EXPECT_TRUE(log.Contains("0123_v01_pockets"));
        }
    }
}

// Each fixed pocket yields its own kind whatever the level's weights.
TEST_F(PocketItemsTest, AFixedPocketAlwaysYieldsItsKind) {
    struct Case {
        T pocket, yields;
    } cases[] = {{T::PocketBomb, T::BubbleBomb},       {T::PocketHorizon, T::PropHorizon},
                 {T::PocketMagicBottle, T::MagicBottle}, {T::PocketPaintBottle, T::PaintBottle},
                 {T::PocketLightingPlus, T::LightingPlus}, {T::PocketRocketPlus, T::RocketPlus},
                 {T::PocketDir, T::BubbleDirLeft}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.pocket));
        BuildWith(c.pocket, {0, 0, 0, 0, 0, 1, 0});
        EXPECT_EQ(Draws(10), std::set<T>{c.yields});
    }
}

// A direction pocket becomes each of the six direction bubbles about as often.
TEST_F(PocketItemsTest, ADirectionPocketYieldsTheSixDirectionBubblesEvenly) {
    BuildWith(T::PocketDir, {});
    RandomUtil::SetSeed(7);
    std::map<T, int> counts;
    const int n = 600;
    for (int i = 0; i < n; ++i) {
        Pocket()->OnBlast();
        Item* made = Cell(2, 0)->GetItem();
        ASSERT_NE(made, nullptr);
        ++counts[made->GetItemType()];
        made->Eliminate(false, true);
        ItemMgr::CreateItemInCell(T::PocketDir, Cell(2, 0));
    }
    EXPECT_EQ(counts.size(), 6u);
    for (auto [kind, count] : counts) {
        EXPECT_EQ(TraitsOf(kind).Family, ItemFamily::DirBubble) << ToString(kind);
        EXPECT_NEAR(count, n / 6, 30) << ToString(kind);
    }
    EXPECT_EQ(Grid()->GetLockCount(), 0);
}

// A pocket touched by a landing bubble opens a frame later: the bubble goes, the power item
// takes the pocket's cell. Touched and blasted in the same frame, it opens once, at the blast,
// and the bubble stays.
TEST_F(PocketItemsTest, ATouchedPocketTakesTheShotOneFrameLaterAndOpensOnce) {
    for (bool blastedToo : {false, true}) {
        SCOPED_TRACE(blastedToo ? "touched and blasted" : "touched");
        BuildWith(T::PocketRocketPlus, {});
        Item* shot = ItemMgr::PutItem(ItemMgr::CreateItemInCell(T::BubbleRed, nullptr), Cell(2, 1));
        ASSERT_NE(shot, nullptr);
        const ItemToken shotUse(shot);
        PocketItem* pocket = Pocket();
        const ItemToken pocketUse(pocket);
        EXPECT_TRUE(pocket->OnNeighbourAttached(shot));
        EXPECT_TRUE(pocketUse);
        EXPECT_EQ(Grid()->GetLockCount(), 1);
        if (blastedToo) {
            EXPECT_FALSE(pocket->OnBlast());
            EXPECT_FALSE(pocketUse);
            EXPECT_EQ(KindAt(2, 0), T::RocketPlus);
        }
        testenv::Step(1);
        EXPECT_FALSE(pocketUse);
        EXPECT_EQ(KindAt(2, 0), T::RocketPlus);
        EXPECT_EQ(CountKind(T::RocketPlus), 1);
        EXPECT_EQ(static_cast<bool>(shotUse), blastedToo);
        EXPECT_EQ(Grid()->GetLockCount(), 0);
        EXPECT_EQ(Grid()->GetFallCount(), 0);
    }
}

// Only the level editor shows what a fixed pocket holds (the lightning's icon at 0.8, the
// others at 0.5); the plain pocket shows nothing, and in play no pocket does.
TEST_F(PocketItemsTest, TheEditorShowsAFixedPocketsFlag) {
    struct Case {
        T pocket;
        SpriteName flag;
        float scale;
    } cases[] = {{T::Pocket, SpriteName::None, 0.5f},
                 {T::PocketBomb, SpriteName::KTV_ITEM_BUBBLE_BOMB, 0.5f},
                 {T::PocketLightingPlus, SpriteName::KTV_ITEM_LIGHTING, 0.8f},
                 {T::PocketDir, SpriteName::KTV_ITEM_BUBBLE_DIR_ARROW, 0.5f}};
    for (bool editor : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ToString(c.pocket)) + (editor ? " in the editor" : " in play"));
            BuildWith(c.pocket, {});
            if (editor) MatchLogic::Instance().EnterEditor();
            Pocket()->Eliminate(false, true);
            ItemMgr::CreateItemInCell(c.pocket, Cell(2, 0));
            eng::Node* flag = Pocket()->GetShowPart()->Find("flag");
            ASSERT_NE(flag, nullptr);
            const auto* sprite = flag->GetComponent<eng::SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            EXPECT_FLOAT_EQ(flag->localScale().x, c.scale);
            const bool shown = editor && c.flag != SpriteName::None;
            EXPECT_EQ(sprite->sprite.get() != nullptr, shown);
            if (shown) {
                EXPECT_EQ(sprite->sprite.get(), ResRef::GetSprite(c.flag).get());
            }
        }
    }
}

}  // namespace
