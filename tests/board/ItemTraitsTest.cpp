// The kind table against the kinds' own descriptions, and every registered item class against
// its kind's row: a new kind joins these checks with its row and its line in ItemClasses.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/BoardTemplates.h"
#include "board/Item.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ItemTraits.h"
#include "board/SceneRoots.h"
#include "core/ResRef.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Template.h"
#include "tests/board/BoardTestKit.h"

namespace {

// The values of the kinds whose row satisfies `pred`, in kind order.
std::vector<int> KindsWhere(const std::function<bool(const ItemTraits&)>& pred) {
    std::vector<int> out;
    for (const ItemTraits& row : ItemTraitsTable())
        if (pred(row)) out.push_back(static_cast<int>(row.Kind));
    return out;
}

// Kind values from inclusive ranges and single values, sorted as the table is.
std::vector<int> Values(std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<bool> in(kItemTypeCount, false);
    for (auto [from, to] : ranges)
        for (int v = from; v <= to; ++v) in[v] = true;
    std::vector<int> out;
    for (int v = 0; v < kItemTypeCount; ++v)
        if (in[v]) out.push_back(v);
    return out;
}

}  // namespace

TEST(ItemTraitsTest, EveryKindHasItsRowUnderItsName) {
    ASSERT_EQ(ItemTraitsTable().size(), static_cast<size_t>(kItemTypeCount));
    for (const auto& kind : ItemTypeNames()) {
        const ItemTraits& row = TraitsOf(kind.value);
        EXPECT_EQ(row.Kind, kind.value) << kind.name;
        EXPECT_STREQ(row.Name, kind.name);
        EXPECT_STREQ(row.Name, ToString(kind.value));
        if (!row.HasClass) continue;
        // What the palette, the factory and the views need of every kind that can be made.
        EXPECT_NE(row.Group, ItemGroup::None) << kind.name;
        EXPECT_NE(row.Family, ItemFamily::None) << kind.name;
        EXPECT_NE(row.View, PrefabName::None) << kind.name;
        EXPECT_TRUE(row.Layer >= 0 && row.Layer <= 4) << kind.name;
    }
    // Values that are no kind read as None: nothing, no class, no goal.
    for (int v : {-1, 201, 1000}) {
        const ItemTraits& row = TraitsOf(static_cast<ItemType>(v));
        EXPECT_EQ(row.Kind, ItemType::None) << v;
        EXPECT_FALSE(row.HasClass) << v;
        EXPECT_FALSE(Item::IsColorBubbleType(static_cast<ItemType>(v))) << v;
        EXPECT_FALSE(Item::IsReboundType(static_cast<ItemType>(v))) << v;
    }
}

TEST(ItemTraitsTest, GroupsAndFamiliesAgreeWithLayersWallsAndChains) {
    for (const ItemTraits& row : ItemTraitsTable()) {
        if (!row.HasClass) continue;
        // Sub items are the palette's sub-item group; the alien keeps a layer but no cell.
        EXPECT_EQ(row.Layer > 0, row.Group == ItemGroup::SubItem || row.Kind == ItemType::Alien) << row.Name;
        EXPECT_EQ(row.Group == ItemGroup::Wall, row.Family == ItemFamily::Rebound) << row.Name;
        EXPECT_EQ(row.Chain != ChainPart::None, row.Family == ItemFamily::Chain && row.Layer == 4) << row.Name;
        // A kind whose colour changes in play starts with the colour of its row.
        if (row.ChangesColor) {
            EXPECT_EQ(row.HalfColor1, BubbleColor::None) << row.Name;
        }
        // Placeholders resolve only outside the editor; the resolved kinds are concrete.
        if (row.Resolve == KindResolve::WeightedColor) {
            for (ItemType k : KindsOf(row.Family))
                EXPECT_TRUE(k == row.Kind || TraitsOf(k).Resolve == KindResolve::None) << row.Name;
        }
    }
}

TEST(ItemTraitsTest, KindSetsAsTheKindsDescribeThem) {
    struct Case {
        const char* what;
        std::function<bool(const ItemTraits&)> pred;
        std::vector<int> want;
    } cases[] = {
        // The colour-bubble set: plain, coloured random-colour and all half bubbles; 48, 116,
        // chameleons, clone, gems and eggs are outside.
        {"colour bubble", [](const ItemTraits& r) { return Item::IsColorBubbleType(r.Kind); },
         Values({{1, 7}, {49, 55}, {63, 92}, {186, 198}})},
        {"rebound", [](const ItemTraits& r) { return Item::IsReboundType(r.Kind); }, Values({{142, 170}})},
        {"chain", [](const ItemTraits& r) { return Item::IsChainType(r.Kind); }, Values({{113, 114}, {173, 178}})},
        {"touch-activated", [](const ItemTraits& r) { return Item::IsTouchActivatedType(r.Kind); },
         Values({{10, 10}, {23, 23}, {25, 25}, {30, 31}, {35, 42}, {60, 62}, {100, 100}, {102, 104}, {115, 115},
                 {117, 118}})},
        {"clone", [](const ItemTraits& r) { return Item::IsCloneType(r.Kind); }, Values({{24, 24}})},
        // The in-level boosters: main items of one cell, no goal, no clear effect of their own.
        {"booster", [](const ItemTraits& r) {
             return r.Group == ItemGroup::Booster && r.Family == ItemFamily::Booster && r.Layer == 0 &&
                    r.Shape == ItemShape::Cell && r.Collect == CollectType::None && r.ClearEffect == PrefabName::None;
         },
         Values({{9, 12}})},
        {"chain lock", [](const ItemTraits& r) { return r.IsChainLock(); }, Values({{114, 114}, {174, 174}})},
        {"gold chain", [](const ItemTraits& r) { return r.IsGoldChain(); }, Values({{113, 114}, {175, 176}})},
        {"anchors its cell", [](const ItemTraits& r) { return r.AnchorsHost; }, Values({{113, 114}, {173, 173}})},
        {"stops events", [](const ItemTraits& r) { return !r.PassesEvents; },
         Values({{33, 33}, {101, 101}, {113, 114}, {173, 173}, {175, 178}})},
        {"alternates each shot", [](const ItemTraits& r) { return r.AlternatesEachShot; }, Values({{32, 33}})},
        {"not solid", [](const ItemTraits& r) { return !r.BlocksShot; }, Values({{21, 21}})},
        {"holds its group", [](const ItemTraits& r) { return r.HoldsGroup; },
         Values({{43, 43}, {141, 141}, {142, 167}})},
        {"not connectable", [](const ItemTraits& r) { return !r.Connectable; }, Values({{142, 167}})},
        {"turns with the board", [](const ItemTraits& r) { return r.TurnsWithBoard; },
         Values({{43, 47}, {59, 59}, {112, 114}, {139, 140}, {142, 170}, {173, 178}})},
        {"replaceable", [](const ItemTraits& r) { return r.Replaceable; },
         Values({{1, 7}, {24, 24}, {48, 55}, {58, 58}, {63, 99}, {116, 116}, {132, 138}, {186, 199}})},
        {"no elimination count", [](const ItemTraits& r) { return !r.CountsElimination; },
         Values({{21, 21}, {34, 34}})},
        {"not a goal item on the board", [](const ItemTraits& r) { return !r.CountsOnBoard; }, Values({{24, 24}})},
        {"turn step", [](const ItemTraits& r) { return r.TurnStep; },
         Values({{21, 21}, {28, 29}, {32, 33}, {35, 42}, {48, 55}, {103, 107}, {141, 141}})},
        {"turn end", [](const ItemTraits& r) { return r.TurnEnd; }, Values({{59, 59}})},
        {"follows the shooter", [](const ItemTraits& r) { return r.FollowsShooter; },
         Values({{58, 58}, {132, 138}})},
        {"layer 1", [](const ItemTraits& r) { return r.Layer == 1; }, Values({{56, 56}, {118, 118}})},
        {"layer 2", [](const ItemTraits& r) { return r.Layer == 2; },
         Values({{22, 22}, {32, 34}, {101, 101}, {108, 108}})},
        {"layer 3", [](const ItemTraits& r) { return r.Layer == 3; }, Values({{43, 43}, {105, 106}})},
        {"layer 4", [](const ItemTraits& r) { return r.Layer == 4; },
         Values({{113, 114}, {130, 130}, {173, 178}})},
        {"no class", [](const ItemTraits& r) { return !r.HasClass; }, Values({{0, 0}, {8, 8}, {110, 110}})},
    };
    for (const Case& c : cases) EXPECT_EQ(KindsWhere(c.pred), c.want) << c.what;
}

TEST(ItemTraitsTest, FootprintsSortingOffsetsAndGoals) {
    struct Shape {
        ItemType kind;
        ItemShape shape;
    } shapes[] = {
        {ItemType::ParrotCircle, ItemShape::Circle},     {ItemType::ParrotDiamond, ItemShape::Diamond},
        {ItemType::ParrotTriangle, ItemShape::Triangle}, {ItemType::ParrotCell, ItemShape::Cell},
        {ItemType::Slate, ItemShape::Line},              {ItemType::Slate1, ItemShape::Line1},
        {ItemType::Slate2, ItemShape::Line2},
    };
    for (const Shape& s : shapes) EXPECT_EQ(TraitsOf(s.kind).Shape, s.shape) << ToString(s.kind);
    EXPECT_EQ(KindsWhere([](const ItemTraits& r) { return r.Shape != ItemShape::Cell; }),
              Values({{44, 46}, {112, 112}, {139, 140}}));
    EXPECT_EQ(KindsWhere([](const ItemTraits& r) { return r.SortingOffset != 0; }),
              Values({{59, 59}, {103, 104}, {141, 141}}));
    EXPECT_EQ(TraitsOf(ItemType::MagicLampClose).SortingOffset, 5);
    EXPECT_EQ(TraitsOf(ItemType::Antenna).SortingOffset, 4);
    EXPECT_EQ(TraitsOf(ItemType::Wheel).SortingOffset, 3);

    // The antenna goal gathers three kinds; the Dragon goal none; eggs carry a colour but no goal.
    EXPECT_EQ(KindsWhere([](const ItemTraits& r) { return r.Collect == CollectType::Antenna; }),
              Values({{127, 127}, {129, 129}, {141, 141}}));
    EXPECT_TRUE(KindsWhere([](const ItemTraits& r) { return r.Collect == CollectType::Dragon; }).empty());
    for (ItemType egg : KindsOf(ItemFamily::EasterEgg)) {
        EXPECT_EQ(CollectTypeOf(egg), CollectType::None) << ToString(egg);
        EXPECT_FALSE(Item::IsColorBubbleType(egg)) << ToString(egg);
    }
    EXPECT_EQ(TraitsOf(ItemType::EasterEggPink).Color, BubbleColor::Pink);
    // No kind that exists is orange.
    EXPECT_TRUE(KindsWhere([](const ItemTraits& r) { return r.Color == BubbleColor::Orange; }).empty());
}

TEST(ItemTraitsTest, ColourVariantsAndHalfPairs) {
    const BubbleColor colours[] = {BubbleColor::Red,    BubbleColor::Yellow, BubbleColor::Blue, BubbleColor::Green,
                                   BubbleColor::Purple, BubbleColor::Pink,   BubbleColor::Cyan};
    // Plain kind = colour value; the coloured families in colour order from their first kind.
    struct Family {
        ItemFamily family;
        int first;
    } families[] = {{ItemFamily::Bubble, 1},
                    {ItemFamily::RandomColorBubble, 49},
                    {ItemFamily::Gem, 119},
                    {ItemFamily::EasterEgg, 93},
                    {ItemFamily::Chameleon, 132}};
    for (const Family& f : families)
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(static_cast<int>(ColorKindOf(f.family, colours[i])), f.first + i) << ToString(f.family) << i;
    for (const Family& f : families) {
        EXPECT_EQ(ColorKindOf(f.family, BubbleColor::None), ItemType::None) << ToString(f.family);
        EXPECT_EQ(ColorKindOf(f.family, BubbleColor::Orange), ItemType::None) << ToString(f.family);
    }
    EXPECT_EQ(PlainBubbleOf(BubbleColor::Green), ItemType::BubbleGreen);
    EXPECT_FALSE(IsPlainBubble(ItemType::BubbleNone));

    // The half kinds by first colour (rows) and second colour (columns), the pink ones apart.
    const int halves[7][7] = {
        {0, 63, 64, 65, 66, 186, 67},      {68, 0, 69, 70, 71, 187, 72},  {73, 74, 0, 75, 76, 188, 77},
        {78, 79, 80, 0, 81, 189, 82},      {83, 84, 85, 86, 0, 190, 87},  {191, 192, 193, 194, 195, 0, 196},
        {88, 89, 90, 91, 92, 197, 0},
    };
    for (int a = 0; a < 7; ++a)
        for (int b = 0; b < 7; ++b) {
            const ItemType kind = ItemMgr::HalfBubbleType(colours[a], colours[b]);
            EXPECT_EQ(static_cast<int>(kind), halves[a][b]) << a << "," << b;
            if (kind == ItemType::None) continue;
            EXPECT_EQ(TraitsOf(kind).HalfColor1, colours[a]);
            EXPECT_EQ(TraitsOf(kind).HalfColor2, colours[b]);
            EXPECT_EQ(TraitsOf(kind).Color, BubbleColor::None);
        }
    EXPECT_EQ(ItemMgr::HalfBubbleType(BubbleColor::None, BubbleColor::Red), ItemType::None);
    EXPECT_EQ(ItemMgr::HalfBubbleType(BubbleColor::Orange, BubbleColor::Red), ItemType::None);

    // The six direction bubbles in kind order, as the pre-level rocket draws them.
    EXPECT_EQ(KindsOf(ItemFamily::DirBubble),
              (std::vector<ItemType>{ItemType::BubbleDirLeft, ItemType::BubbleDirLeftUp, ItemType::BubbleDirRightUp,
                                     ItemType::BubbleDirRight, ItemType::BubbleDirRightDown,
                                     ItemType::BubbleDirLeftDown}));
}

TEST(ItemTraitsTest, PlaceholdersAndAdvisorBonuses) {
    EXPECT_EQ(TraitsOf(ItemType::BubbleRandom).Resolve, KindResolve::WeightedKind);
    for (int i = 0; i < 7; ++i) {
        const ItemTraits& row = TraitsOf(static_cast<ItemType>(14 + i));
        EXPECT_EQ(row.Resolve, KindResolve::RandomGroup) << row.Name;
        EXPECT_EQ(row.ResolveIndex, i) << row.Name;
    }
    EXPECT_EQ(KindsWhere([](const ItemTraits& r) { return r.Resolve == KindResolve::WeightedColor; }),
              Values({{48, 48}, {131, 131}, {199, 199}}));
    EXPECT_EQ(KindsWhere([](const ItemTraits& r) { return r.Resolve == KindResolve::HalfPair; }),
              Values({{198, 198}}));

    // The colour advisor's bonus for what a cluster carries.
    EXPECT_EQ(KindsWhere([](const ItemTraits& r) { return r.AdvisorBonus == 200; }),
              Values({{56, 56}, {105, 106}, {118, 118}}));
    EXPECT_EQ(KindsWhere([](const ItemTraits& r) { return r.AdvisorBonus == 500; }),
              Values({{43, 43}, {119, 125}}));
    EXPECT_EQ(KindsWhere([](const ItemTraits& r) { return r.AdvisorBonus == 50; }),
              Values({{101, 101}, {108, 108}}));
    EXPECT_EQ(KindsWhere([](const ItemTraits& r) { return r.AdvisorBonus != 0; }).size(), 14u);
}

// ---- Registered classes against their rows ----

class ItemClassContractTest : public boardtest::BoardTest {};

TEST_F(ItemClassContractTest, EveryRegisteredKindHasItsTemplateArtAndAClassOfItsKind) {
    // As the level editor makes them: placeholders stay the kind they are.
    MatchLogic::Instance().EnterEditor();
    std::vector<ItemType> seen;
    for (const ItemClass& c : ItemClassTable()) {
        const ItemTraits& row = TraitsOf(c.kind);
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c.kind), 0) << "registered twice";
        seen.push_back(c.kind);
        ASSERT_TRUE(row.HasClass);
        EXPECT_TRUE(ItemPool::HasPool(c.kind));

        // The template loads clean and instantiates through the board's template path.
        ASSERT_NE(row.View, PrefabName::None);
        const std::string name = ResRef::GetPrefab(row.View).TemplateName();
        eng::ui::Templates::LoadResult loaded = eng::ui::Templates::Load(name);
        std::string problems;
        for (const std::string& e : loaded.errors) problems += "\n  " + e;
        EXPECT_TRUE(loaded.ok()) << name << problems;
        eng::Node* copy = InstantiateBoardTemplate(row.View, SceneRoots::Instance().GetItemRoot());
        ASSERT_NE(copy, nullptr) << name;
        EXPECT_NE(copy->Find("show"), nullptr) << name;
        eng::Node::Destroy(copy);

        // A freshly made item of the class answers its kind and its row.
        Item* item = ItemMgr::CreateItemInCell(c.kind, nullptr);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemType(), c.kind);
        EXPECT_EQ(item->GetLayer(), row.Layer);
        EXPECT_EQ(item->GetSortingOffset(), row.SortingOffset);
        EXPECT_EQ(item->GetShape(), row.Shape);
        EXPECT_EQ(item->GetColor(), row.Color);
        EXPECT_EQ(item->GetHalfColor1(), row.HalfColor1);
        EXPECT_EQ(item->GetHalfColor2(), row.HalfColor2);
        EXPECT_EQ(item->GetCollectType(), row.Collect);
        EXPECT_EQ(item->GetClearEffect(), row.ClearEffect);
        EXPECT_EQ(item->BlocksShot(), row.BlocksShot);
        EXPECT_EQ(item->PassesEvents(), row.PassesEvents);
        EXPECT_EQ(item->HoldsGroup(), row.HoldsGroup);
        EXPECT_EQ(item->CanBeReplaced(), row.Replaceable);
        EXPECT_EQ(item->TurnsWithBoard(), row.TurnsWithBoard);
        EXPECT_EQ(item->IsConnectable(), row.Connectable);
        EXPECT_EQ(dynamic_cast<ITurnStepItem*>(item) != nullptr, row.TurnStep);
        EXPECT_EQ(dynamic_cast<ITurnEndItem*>(item) != nullptr, row.TurnEnd);
        EXPECT_EQ(dynamic_cast<IShooterBubbleItem*>(item) != nullptr, row.FollowsShooter);

        // Its view shows drawn art: every sprite it carries comes from a recipe.
        ASSERT_NE(item->GetView(), nullptr);
        EXPECT_NE(item->GetShowPart(), nullptr);
        EXPECT_FALSE(item->GetSpriteRenderers().empty());
        int drawn = 0;
        for (eng::SpriteRenderer* sr : item->GetSpriteRenderers()) {
            // A chain's link renderers show nothing until the board links the piece.
            if (row.Family == ItemFamily::Chain && sr->node()->parent() && sr->node()->parent()->name() == "sp")
                continue;
            // Only a plain pocket's flag is left empty on purpose: it holds no fixed kind.
            if (!sr->sprite && c.kind == ItemType::Pocket && sr->node()->name() == "flag") continue;
            ASSERT_NE(sr->sprite, nullptr) << sr->node()->name();
            EXPECT_FALSE(sr->sprite->placeholder) << sr->sprite->name();
            ++drawn;
        }
        EXPECT_GT(drawn, 0);
        ItemPool::Recycle(item);
    }
    EXPECT_FALSE(seen.empty());
}
