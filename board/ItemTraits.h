#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "board/BubbleColor.h"
#include "board/CollectType.h"
#include "board/ItemShape.h"
#include "board/ItemType.h"
#include "core/EnumNames.h"
#include "core/ResIds.h"

// What the editor's palette groups the kinds by.
enum class ItemGroup : int {
    None = 0,
    PlainBubble = 1,    // the seven colours and the colourless bubble
    RandomBubble = 2,   // placeholders the factory resolves, and the random-colour bubbles
    HalfBubble = 3,
    SpecialBubble = 4,  // pure, clone, chameleon, gem and egg bubbles
    Booster = 5,        // fired from the shooter
    PowerItem = 6,      // placed on the board, set off by a touch or a blast
    Obstacle = 7,
    SubItem = 8,        // covers, insects and lights that sit on a main item
    Wall = 9,           // rebound walls
    GoalObject = 10,
};

const char* ToString(ItemGroup value);
bool TryParse(std::string_view name, ItemGroup& out);
std::span<const EnumName<ItemGroup>> ItemGroupNames();

// The family of a kind: the kinds of one family share one class tree, kept in one file pair of
// items/ (named after the family).
enum class ItemFamily : int {
    None = 0,
    Bubble = 1,
    RandomBubble = 2,
    RandomColorBubble = 3,
    HalfBubble = 4,
    Chameleon = 5,
    CloneBubble = 6,
    Gem = 7,
    EasterEgg = 8,
    Booster = 9,
    BubbleBomb = 10,  // the bubble bomb and the horizon bubble
    RocketPlus = 11,
    Lighting = 12,
    Bottle = 13,
    Pocket = 14,
    DirBubble = 15,
    PureBubble = 16,
    MoveItem = 17,
    Chain = 18,       // chains, locks and the key
    HitCount = 19,    // ice bubbles and the iron ball
    Tribulus = 20,    // tribuli, stone and rock
    Cover = 21,       // mud, rope and grove
    Monkey = 22,
    Piranha = 23,
    Insect = 24,
    BigWeb = 25,
    Lava = 26,
    MagicLamp = 27,
    BlackHole = 28,   // the black hole and the bead
    Alien = 29,
    Antenna = 30,
    Wheel = 31,
    Parrot = 32,
    Role = 33,
    Collectable = 34,  // dragon, diamond, gold and the collectable lightning
    Slate = 35,
    Rebound = 36,
};

const char* ToString(ItemFamily value);
bool TryParse(std::string_view name, ItemFamily& out);
std::span<const EnumName<ItemFamily>> ItemFamilyNames();

// A chain kind's place in its chain: the gold family opens only with a key, the normal one by
// itself.
enum class ChainPart : int {
    None = 0,
    GoldLink = 1,
    GoldLock = 2,
    NormalLink = 3,
    NormalLock = 4,
};

const char* ToString(ChainPart value);
bool TryParse(std::string_view name, ChainPart& out);
std::span<const EnumName<ChainPart>> ChainPartNames();

// How the factory turns a placeholder kind of a level file into a concrete kind (outside the
// editor, where every kind stays as written).
enum class KindResolve : int {
    None = 0,           // a concrete kind
    WeightedKind = 1,   // a weighted draw from the level's first shoot-weight table
    RandomGroup = 2,    // entry ResolveIndex of the level's random colour groups
    WeightedColor = 3,  // the kind of its family in a weighted colour; stays when none is drawn
    HalfPair = 4,       // a half bubble of two weighted colours
};

const char* ToString(KindResolve value);
bool TryParse(std::string_view name, KindResolve& out);
std::span<const EnumName<KindResolve>> KindResolveNames();

// The fixed facts of one item kind: what the board, the trace, the searches, the factory and the
// editor ask of a kind without an item at hand. An item's getters answer from its kind's row
// unless its class overrides them; where a kind's state changes in play (the colour of a
// random-colour bubble, a piranha's mouth), the row holds the state the kind is shown with.
struct ItemTraits {
    ItemType Kind = ItemType::None;
    const char* Name = "";
    ItemGroup Group = ItemGroup::None;
    ItemFamily Family = ItemFamily::None;
    PrefabName View = PrefabName::None;  // the view template its class loads

    int Layer = 0;          // 0 a main item, 1..4 the sub-item layer
    int SortingOffset = 0;  // extra sorting-layer steps over the layer
    ItemShape Shape = ItemShape::Cell;

    BubbleColor Color = BubbleColor::None;
    BubbleColor HalfColor1 = BubbleColor::None;
    BubbleColor HalfColor2 = BubbleColor::None;
    bool ColorBubble = false;   // in the colour-bubble set
    bool ChangesColor = false;  // takes another colour in play (Color is the first one)

    CollectType Collect = CollectType::None;  // the goal kind it counts for
    bool CountsOnBoard = true;                // counted among the board's goal items
    PrefabName ClearEffect = PrefabName::None;
    bool CountsElimination = true;  // its elimination counts for the turn's combo

    bool BlocksShot = true;
    bool PassesEvents = true;         // as a sub item, lets cell events through
    bool AlternatesEachShot = false;  // passing events flips after every shot
    bool HoldsGroup = false;          // keeps its connected group from falling
    bool Connectable = true;          // takes part in connected groups
    bool Replaceable = false;         // Item::Replace swaps it without force
    bool TurnsWithBoard = false;
    bool TouchActivated = false;  // set off by a shot landing beside it (a rope breaks on it)
    bool AnchorsHost = false;     // as a sub item, makes its cell an anchor (no rocket, firefly or bead target)

    ChainPart Chain = ChainPart::None;
    int ChainSlant = 0;  // the chain's axis: 0 horizontal, -1 left-top to right-down, +1 left-down to right-top

    KindResolve Resolve = KindResolve::None;
    int ResolveIndex = 0;  // the random group of a RandomGroup kind

    // The turn hooks its class implements.
    bool TurnStep = false;        // ITurnStepItem
    bool TurnEnd = false;         // ITurnEndItem
    bool FollowsShooter = false;  // IShooterBubbleItem

    int AdvisorBonus = 0;  // what the colour advisor adds for it on a cluster it scores
    bool HasClass = true;  // an item of this kind can be made

    bool IsChainLock() const { return Chain == ChainPart::GoldLock || Chain == ChainPart::NormalLock; }
    bool IsChainLink() const { return Chain == ChainPart::GoldLink || Chain == ChainPart::NormalLink; }
    bool IsGoldChain() const { return Chain == ChainPart::GoldLink || Chain == ChainPart::GoldLock; }
};

// The row of a kind; values outside the enumeration answer the row of None.
const ItemTraits& TraitsOf(ItemType kind);
// Every row, indexed by the kind's value.
std::span<const ItemTraits> ItemTraitsTable();

// The kind of a family that has the colour (Red..Cyan): BubbleRandomColor's family and Green
// give BubbleRandomGreen. None for the colour None or when the family has no such kind.
ItemType ColorKindOf(ItemFamily family, BubbleColor color);
// The half bubble of two different colours, first (left) and second (right); None otherwise.
ItemType HalfKindOf(BubbleColor first, BubbleColor second);
// The kinds of a family that can be made, in kind order.
std::vector<ItemType> KindsOf(ItemFamily family);
