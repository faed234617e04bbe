/*
 * Holds one constant row of properties per item kind and answers lookups on those rows. Small
 * constexpr builders fill the rows of families that differ by little more than a colour, a view or
 * a shape; other kinds are written out in the table itself. Static asserts tie a row's position to
 * the value of its kind, which lets TraitsOf index directly, while ColorKindOf, HalfKindOf and
 * KindsOf scan the rows from the top. The rows are built at compile time and stay constant, so
 * lookups need no setup call first. The name tables at the top belong to enumerations that the
 * rows use as columns.
 */
#include "board/ItemTraits.h"

#include <iterator>

// ---- Names of the enumerations ----

namespace {
// The group is the broad sort of an item. It is not derived from the family: the Chain family has
// chains in SubItem and ChainKey in PowerItem, so code must test the column it really means.
const EnumName<ItemGroup> kGroupNames[] = {
    BG_ENUM_NAME(ItemGroup, None),          BG_ENUM_NAME(ItemGroup, PlainBubble), BG_ENUM_NAME(ItemGroup, RandomBubble),
    BG_ENUM_NAME(ItemGroup, HalfBubble),    BG_ENUM_NAME(ItemGroup, SpecialBubble), BG_ENUM_NAME(ItemGroup, Booster),
    BG_ENUM_NAME(ItemGroup, PowerItem),     BG_ENUM_NAME(ItemGroup, Obstacle),    BG_ENUM_NAME(ItemGroup, SubItem),
    BG_ENUM_NAME(ItemGroup, Wall),          BG_ENUM_NAME(ItemGroup, GoalObject),
};

// Shortens the long list below and is undefined right after it, so the name cannot leak into the
// rest of the file.
#define FAMILY(member) BG_ENUM_NAME(ItemFamily, member)
// The family is what ColorKindOf and KindsOf search by. One family may span several groups: Bead
// is a PowerItem and BlackHole an Obstacle, yet both belong to the BlackHole family.
const EnumName<ItemFamily> kFamilyNames[] = {
    FAMILY(None),        FAMILY(Bubble),     FAMILY(RandomBubble), FAMILY(RandomColorBubble), FAMILY(HalfBubble),
    FAMILY(Chameleon),   FAMILY(CloneBubble), FAMILY(Gem),         FAMILY(EasterEgg),         FAMILY(Booster),
    FAMILY(BubbleBomb),  FAMILY(RocketPlus), FAMILY(Lighting),     FAMILY(Bottle),            FAMILY(Pocket),
    FAMILY(DirBubble),   FAMILY(PureBubble), FAMILY(MoveItem),     FAMILY(Chain),             FAMILY(HitCount),
    FAMILY(Tribulus),    FAMILY(Cover),      FAMILY(Monkey),       FAMILY(Piranha),           FAMILY(Insect),
    FAMILY(BigWeb),      FAMILY(Lava),       FAMILY(MagicLamp),    FAMILY(BlackHole),         FAMILY(Alien),
    FAMILY(Antenna),     FAMILY(Wheel),      FAMILY(Parrot),       FAMILY(Role),              FAMILY(Collectable),
    FAMILY(Slate),       FAMILY(Rebound),
};
#undef FAMILY

// Gold and normal parts are told apart here, not by family. The part decides a chain's clear
// effect and whether events pass, but not whether it anchors its cell, which goes by kind.
const EnumName<ChainPart> kChainPartNames[] = {
    BG_ENUM_NAME(ChainPart, None),       BG_ENUM_NAME(ChainPart, GoldLink),   BG_ENUM_NAME(ChainPart, GoldLock),
    BG_ENUM_NAME(ChainPart, NormalLink), BG_ENUM_NAME(ChainPart, NormalLock),
};

// Says what a row still needs before it is a concrete kind. BubbleRandom uses WeightedKind,
// BubbleRandom1 to BubbleRandom7 use RandomGroup, the colourless random bubble, gem and egg use
// WeightedColor, and BubbleHalfRandom uses HalfPair.
const EnumName<KindResolve> kResolveNames[] = {
    BG_ENUM_NAME(KindResolve, None),          BG_ENUM_NAME(KindResolve, WeightedKind),
    BG_ENUM_NAME(KindResolve, RandomGroup),   BG_ENUM_NAME(KindResolve, WeightedColor),
    BG_ENUM_NAME(KindResolve, HalfPair),
};
}  // namespace

// These stand outside the unnamed namespace because functions defined inside it would have
// internal linkage and could not be called from other files.
BG_DEFINE_ENUM_NAMES(ItemGroup, kGroupNames)
BG_DEFINE_ENUM_NAMES(ItemFamily, kFamilyNames)
BG_DEFINE_ENUM_NAMES(ChainPart, kChainPartNames)
BG_DEFINE_ENUM_NAMES(KindResolve, kResolveNames)

// ---- The kind table ----

namespace {

using T = ItemType;
using G = ItemGroup;
using F = ItemFamily;
using C = BubbleColor;
using CT = CollectType;
using P = PrefabName;
using S = ItemShape;

// A row's kind and its name, spelled once.
#define KIND(member) .Kind = ItemType::member, .Name = #member
// The positional form for the builders, whose first two parameters are the kind and its name:
// KN(GemRed) becomes ItemType::GemRed, "GemRed". Stringizing the member keeps the name from
// drifting away from the kind when one is renamed.
#define KN(member) ItemType::member, #member

// Families whose kinds differ only by a colour or a view.

constexpr ItemTraits Plain(T kind, const char* name, C color) {
    // ColorBubble is set without looking at the colour, so this builder suits real colours only.
    // The colourless BubbleNone is therefore written out in the table, without that flag.
    return {.Kind = kind, .Name = name, .Group = G::PlainBubble, .Family = F::Bubble, .View = P::KTV_ITEM_BUBBLE,
            .Color = color, .ColorBubble = true, .Collect = CT::Bubble, .Replaceable = true};
}

// Boosters carry no colour and no goal here. The touch argument defaults to false, and PropHorizon
// is the one row that passes true.
constexpr ItemTraits Booster(T kind, const char* name, P view, bool touch = false) {
    return {.Kind = kind, .Name = name, .Group = G::Booster, .Family = F::Booster, .View = view,
            .TouchActivated = touch};
}

// The group number counts from 0 while the kind names count from 1: BubbleRandom1 passes 0 and
// BubbleRandom7 passes 6. It is stored in ResolveIndex, which tells apart rows whose Resolve value
// is the same.
constexpr ItemTraits RandomGroup(T kind, const char* name, int group) {
    return {.Kind = kind, .Name = name, .Group = G::RandomBubble, .Family = F::RandomBubble,
            .View = P::KTV_ITEM_BUBBLE_RANDOM, .Collect = CT::Bubble, .Resolve = KindResolve::RandomGroup,
            .ResolveIndex = group};
}

// Serves both the undecided kind and the coloured ones, with the colour choosing between them.
// C::None gives ColorBubble false and Resolve WeightedColor; C::Red gives ColorBubble true and
// Resolve None, as nothing is left to draw.
constexpr ItemTraits RandomColor(T kind, const char* name, C color) {
    // ChangesColor and TurnStep are set for the coloured kinds too, so a BubbleRandomRed differs
    // from a BubbleRed in more than its view, even though both are red colour bubbles.
    return {.Kind = kind, .Name = name, .Group = G::RandomBubble, .Family = F::RandomColorBubble,
            .View = P::KTV_ITEM_BUBBLE_RANDOM_COLOR, .Color = color, .ColorBubble = color != C::None,
            .ChangesColor = true, .Collect = CT::Bubble, .Replaceable = true,
            .Resolve = color == C::None ? KindResolve::WeightedColor : KindResolve::None, .TurnStep = true};
}

// The colours go into HalfColor1 and HalfColor2, and Color is not filled in, so code that reads
// Color alone learns nothing about a half bubble. Their order matters: red with blue and blue with
// red are two kinds with two rows.
constexpr ItemTraits Half(T kind, const char* name, C first, C second) {
    // The test for HalfPair looks at the first colour only, which is enough because
    // BubbleHalfRandom passes None for both and the other rows pass two real colours. ColorBubble
    // is true even for BubbleHalfRandom, unlike the undecided row of RandomColor.
    return {.Kind = kind, .Name = name, .Group = G::HalfBubble, .Family = F::HalfBubble,
            .View = P::KTV_ITEM_BUBBLE_HALF, .HalfColor1 = first, .HalfColor2 = second, .ColorBubble = true,
            .Collect = CT::Bubble, .Replaceable = true,
            .Resolve = first == C::None ? KindResolve::HalfPair : KindResolve::None};
}

// Resolve is left at its default even for C::None, where gems and eggs ask for WeightedColor. The
// plain Chameleon is thus a kind in its own right, not a request to draw one of the coloured
// chameleons.
constexpr ItemTraits Chameleon(T kind, const char* name, C color) {
    // ColorBubble is not set for the coloured chameleons either, so a row can have a Color without
    // being flagged as a colour bubble. Test the flag and the colour separately.
    return {.Kind = kind, .Name = name, .Group = G::SpecialBubble, .Family = F::Chameleon,
            .View = P::KTV_ITEM_CHAMELEON, .Color = color, .ChangesColor = true, .Collect = CT::Bubble,
            .Replaceable = true, .FollowsShooter = true};
}

// The colour decides two columns. GemRed gets Resolve None and an AdvisorBonus of 500; GemRandom
// gets WeightedColor and a bonus of 0, since it still has to become a coloured gem.
constexpr ItemTraits Gem(T kind, const char* name, C color) {
    // Collect is Gem and not Bubble, so a red gem does not count for the bubble goal despite its
    // colour. Replaceable is not set, in contrast to the eggs.
    return {.Kind = kind, .Name = name, .Group = G::SpecialBubble, .Family = F::Gem, .View = P::KTV_ITEM_GEM,
            .Color = color, .Collect = CT::Gem, .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE,
            .Resolve = color == C::None ? KindResolve::WeightedColor : KindResolve::None,
            .AdvisorBonus = color == C::None ? 0 : 500};
}

// Eggs carry a colour but count for no goal.
constexpr ItemTraits Egg(T kind, const char* name, C color, P breakEffect) {
    // The break effect is passed in because it differs by colour, while the view is shared.
    // EasterEggRandom passes P::None as its effect and is marked WeightedColor; the coloured eggs
    // need no further draw.
    return {.Kind = kind, .Name = name, .Group = G::SpecialBubble, .Family = F::EasterEgg,
            .View = P::KTV_ITEM_EASTER_EGG, .Color = color, .ClearEffect = breakEffect, .Replaceable = true,
            .Resolve = color == C::None ? KindResolve::WeightedColor : KindResolve::None};
}

// The six direction kinds share one view and one set of flags. The row does not hold the
// direction, so code that needs it has to go by the kind.
constexpr ItemTraits Dir(T kind, const char* name) {
    return {.Kind = kind, .Name = name, .Group = G::PowerItem, .Family = F::DirBubble, .View = P::KTV_ITEM_BUBBLE_DIR,
            .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE, .TouchActivated = true, .TurnStep = true};
}

// AddMove and SubMove get rows that are equal but for kind and name. Whether moves are gained or
// lost cannot be read from the traits.
constexpr ItemTraits Move(T kind, const char* name) {
    return {.Kind = kind, .Name = name, .Group = G::PowerItem, .Family = F::MoveItem, .View = P::KTV_ITEM_ADD_MOVE,
            .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE, .TouchActivated = true, .TurnStep = true};
}

// The three bottles differ by view only, and no clear effect is set for them here, unlike Dir and
// Move.
constexpr ItemTraits Bottle(T kind, const char* name, P view) {
    return {.Kind = kind, .Name = name, .Group = G::PowerItem, .Family = F::Bottle, .View = view,
            .TouchActivated = true};
}

// The plain pocket is set off by a touch; its fixed variants are not on the rope's list.
constexpr ItemTraits Pocket(T kind, const char* name, bool touch = false) {
    // All pockets share one view and family, so a fixed variant such as PocketBomb is known by its
    // kind alone. No column names what it holds.
    return {.Kind = kind, .Name = name, .Group = G::PowerItem, .Family = F::Pocket, .View = P::KTV_ITEM_POCKET,
            .TouchActivated = touch};
}

// The shape sets how many cells the parrot needs: ParrotCell takes 1, ParrotTriangle 3,
// ParrotDiamond 4 and ParrotCircle 7. View and shape are separate arguments, so they must be
// changed together or the picture no longer matches the footprint.
constexpr ItemTraits Parrot(T kind, const char* name, P view, S shape) {
    return {.Kind = kind, .Name = name, .Group = G::GoalObject, .Family = F::Parrot, .View = view, .Shape = shape,
            .Collect = CT::Bird, .TurnsWithBoard = true};
}

// A slate covers three cells in a line, and its shape gives the slant: Slate uses Line, Slate1
// uses Line1 and Slate2 uses Line2. It shares the turning flag with parrots but belongs to no
// goal.
constexpr ItemTraits Slate(T kind, const char* name, P view, S shape) {
    return {.Kind = kind, .Name = name, .Group = G::Obstacle, .Family = F::Slate, .View = view, .Shape = shape,
            .TurnsWithBoard = true};
}

// Chains sit on the top layer and stop every event there; the normal lock lets them through and
// opens with its bubble. Only the horizontal links and the gold lock anchor their cell.
constexpr ItemTraits Chain(T kind, const char* name, P view, ChainPart part, int slant) {
    // Used for the clear effect alone. The other columns depend on the exact part or kind, because
    // the gold parts do not agree on them.
    const bool gold = part == ChainPart::GoldLink || part == ChainPart::GoldLock;
    // AnchorsHost compares kinds because the part is too coarse: Chain, ChainLTRD and ChainLDRT
    // are all GoldLink, yet only the first anchors. ChainSlant is -1 for the LTRD links, 1 for the
    // LDRT links and 0 for horizontal links and locks. A new chain kind does not anchor until it
    // is added to this comparison.
    return {.Kind = kind, .Name = name, .Group = G::SubItem, .Family = F::Chain, .View = view, .Layer = 4,
            .ClearEffect = gold ? P::KTV_EFFECT_CHAIN_GOLD_DIE : P::KTV_EFFECT_CHAIN_DIE,
            .PassesEvents = part == ChainPart::NormalLock, .TurnsWithBoard = true,
            .AnchorsHost = kind == T::Chain || kind == T::ChainLock || kind == T::ChainNormal, .Chain = part,
            .ChainSlant = slant};
}

// Walls hold their group and stay out of connected groups; the stretchable quads fall with theirs.
constexpr ItemTraits Wall(T kind, const char* name, P view, bool quad = false) {
    // One argument drives two opposite flags, so a wall either holds its group or can be
    // connected, never both. ReboundHexagon gets HoldsGroup true and Connectable false;
    // ReboundQuadLR gets the reverse.
    return {.Kind = kind, .Name = name, .Group = G::Wall, .Family = F::Rebound, .View = view, .HoldsGroup = !quad,
            .Connectable = quad, .TurnsWithBoard = true};
}

// Rows follow the numeric order of the kinds, not their families, so a new row goes where its
// value falls; the pink half bubbles stand far below the other half bubbles for that reason. Kinds
// with HasClass false still need a row to keep later rows in position. Designated members must
// appear in the order the struct declares them, and a member left out takes its default. Row 0 is
// also the answer for values outside the table.
constexpr ItemTraits kRows[] = {
    {KIND(None), .HasClass = false},
    Plain(KN(BubbleRed), C::Red),
    Plain(KN(BubbleYellow), C::Yellow),
    Plain(KN(BubbleBlue), C::Blue),
    Plain(KN(BubbleGreen), C::Green),
    Plain(KN(BubblePurple), C::Purple),
    Plain(KN(BubblePink), C::Pink),
    Plain(KN(BubbleCyan), C::Cyan),
    // A value of its own, but no item is ever orange.
    {KIND(BubbleOrange), .Group = G::PlainBubble, .Family = F::Bubble, .HasClass = false},
    Booster(KN(PropBomb), P::KTV_ITEM_PROP_BOMB),
    Booster(KN(PropHorizon), P::KTV_ITEM_PROP_HORIZON, true),
    Booster(KN(PropSame), P::KTV_ITEM_PROP_SAME),
    Booster(KN(PropRocket), P::KTV_ITEM_PROP_ROCKET),
    {KIND(BubbleRandom), .Group = G::RandomBubble, .Family = F::RandomBubble, .View = P::KTV_ITEM_BUBBLE_RANDOM,
     .Collect = CT::Bubble, .Resolve = KindResolve::WeightedKind},
    RandomGroup(KN(BubbleRandom1), 0),
    RandomGroup(KN(BubbleRandom2), 1),
    RandomGroup(KN(BubbleRandom3), 2),
    RandomGroup(KN(BubbleRandom4), 3),
    RandomGroup(KN(BubbleRandom5), 4),
    RandomGroup(KN(BubbleRandom6), 5),
    RandomGroup(KN(BubbleRandom7), 6),
    // Solid only while it carries a blocking sub item; its pop is no elimination of the turn.
    {KIND(PureBubble), .Group = G::SpecialBubble, .Family = F::PureBubble, .View = P::KTV_ITEM_PURE_BUBBLE,
     .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE, .CountsElimination = false, .BlocksShot = false, .TurnStep = true},
    {KIND(Rope), .Group = G::SubItem, .Family = F::Cover, .View = P::KTV_ITEM_ROPE, .Layer = 2},
    {KIND(BubbleBomb), .Group = G::PowerItem, .Family = F::BubbleBomb, .View = P::KTV_ITEM_BUBBLE_BOMB,
     .TouchActivated = true},
    // Counts for the Bubble goal by kind, but is never one of the board's goal items.
    {KIND(BubbleClone), .Group = G::SpecialBubble, .Family = F::CloneBubble, .View = P::KTV_ITEM_BUBBLE_CLONE,
     .Collect = CT::Bubble, .CountsOnBoard = false, .Replaceable = true},
    {KIND(BubbbleHorizon), .Group = G::PowerItem, .Family = F::BubbleBomb, .View = P::KTV_ITEM_BUBBLE_HORIZON,
     .TouchActivated = true},
    {KIND(StoneItem), .Group = G::Obstacle, .Family = F::Tribulus, .View = P::KTV_ITEM_STONE,
     .ClearEffect = P::KTV_EFFECT_STONE},
    {KIND(IronTribulus), .Group = G::Obstacle, .Family = F::Tribulus, .View = P::KTV_ITEM_IRON_TRIBULUS},
    {KIND(WoodenTribulusOpen), .Group = G::Obstacle, .Family = F::Tribulus, .View = P::KTV_ITEM_WOODEN_TRIBULUS,
     .TurnStep = true},
    {KIND(WoodenTribulusClose), .Group = G::Obstacle, .Family = F::Tribulus, .View = P::KTV_ITEM_WOODEN_TRIBULUS,
     .TurnStep = true},
    {KIND(IceBubble1), .Group = G::Obstacle, .Family = F::HitCount, .View = P::KTV_ITEM_ICE_BUBBLE,
     .ClearEffect = P::KTV_EFFECT_ICE_BUBBLE_HIT, .TouchActivated = true},
    {KIND(IceBubble2), .Group = G::Obstacle, .Family = F::HitCount, .View = P::KTV_ITEM_ICE_BUBBLE,
     .ClearEffect = P::KTV_EFFECT_ICE_BUBBLE_HIT, .TouchActivated = true},
    // The mouth opens and closes every shot: events pass while it is open.
    {KIND(PiranhaOpen), .Group = G::SubItem, .Family = F::Piranha, .View = P::KTV_ITEM_PIRANHA, .Layer = 2,
     .AlternatesEachShot = true, .TurnStep = true},
    {KIND(PiranhaClose), .Group = G::SubItem, .Family = F::Piranha, .View = P::KTV_ITEM_PIRANHA, .Layer = 2,
     .PassesEvents = false, .AlternatesEachShot = true, .TurnStep = true},
    {KIND(Grove), .Group = G::SubItem, .Family = F::Cover, .View = P::KTV_ITEM_GROVE, .Layer = 2,
     .ClearEffect = P::KTV_EFFECT_GROVE, .CountsElimination = false},
    Dir(KN(BubbleDirLeft)),
    Dir(KN(BubbleDirLeftUp)),
    Dir(KN(BubbleDirRightUp)),
    Dir(KN(BubbleDirRight)),
    Dir(KN(BubbleDirRightDown)),
    Dir(KN(BubbleDirLeftDown)),
    Move(KN(AddMove)),
    Move(KN(SubMove)),
    // Holds its group while a thread is attached, which it is when shown.
    {KIND(BigWeb), .Group = G::SubItem, .Family = F::BigWeb, .View = P::KTV_ITEM_BIG_WEB, .Layer = 3,
     .HoldsGroup = true, .TurnsWithBoard = true, .AdvisorBonus = 500},
    Parrot(KN(ParrotCircle), P::KTV_ITEM_PARROT_CIRCLE, S::Circle),
    Parrot(KN(ParrotDiamond), P::KTV_ITEM_PARROT_DIAMOND, S::Diamond),
    Parrot(KN(ParrotTriangle), P::KTV_ITEM_PARROT_TRIANGLE, S::Triangle),
    Parrot(KN(ParrotCell), P::KTV_ITEM_PARROT_CELL, S::Cell),
    RandomColor(KN(BubbleRandomColor), C::None),
    RandomColor(KN(BubbleRandomRed), C::Red),
    RandomColor(KN(BubbleRandomYellow), C::Yellow),
    RandomColor(KN(BubbleRandomBlue), C::Blue),
    RandomColor(KN(BubbleRandomGreen), C::Green),
    RandomColor(KN(BubbleRandomPurple), C::Purple),
    RandomColor(KN(BubbleRandomPink), C::Pink),
    RandomColor(KN(BubbleRandomCyan), C::Cyan),
    {KIND(Lighting), .Group = G::SubItem, .Family = F::Lighting, .View = P::KTV_ITEM_LIGHTING, .Layer = 1,
     .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE, .AdvisorBonus = 200},
    {KIND(Bead), .Group = G::PowerItem, .Family = F::BlackHole, .View = P::KTV_ITEM_BEAD},
    Chameleon(KN(Chameleon), C::None),
    {KIND(Wheel), .Group = G::Obstacle, .Family = F::Wheel, .View = P::KTV_ITEM_WHEEL, .SortingOffset = 3,
     .TurnsWithBoard = true, .TurnEnd = true},
    Bottle(KN(BubbleBottle), P::KTV_ITEM_BUBBLE_BOTTLE),
    Bottle(KN(MagicBottle), P::KTV_ITEM_MAGIC_BOTTLE),
    Bottle(KN(PaintBottle), P::KTV_ITEM_PAINT_BOTTLE),
    Half(KN(BubbleHalfRedYellow), C::Red, C::Yellow),
    Half(KN(BubbleHalfRedBlue), C::Red, C::Blue),
    Half(KN(BubbleHalfRedGreen), C::Red, C::Green),
    Half(KN(BubbleHalfRedPurple), C::Red, C::Purple),
    Half(KN(BubbleHalfRedCyan), C::Red, C::Cyan),
    Half(KN(BubbleHalfYellowRed), C::Yellow, C::Red),
    Half(KN(BubbleHalfYellowBlue), C::Yellow, C::Blue),
    Half(KN(BubbleHalfYellowGreen), C::Yellow, C::Green),
    Half(KN(BubbleHalfYellowPurple), C::Yellow, C::Purple),
    Half(KN(BubbleHalfYellowCyan), C::Yellow, C::Cyan),
    Half(KN(BubbleHalfBlueRed), C::Blue, C::Red),
    Half(KN(BubbleHalfBlueYellow), C::Blue, C::Yellow),
    Half(KN(BubbleHalfBlueGreen), C::Blue, C::Green),
    Half(KN(BubbleHalfBluePurple), C::Blue, C::Purple),
    Half(KN(BubbleHalfBlueCyan), C::Blue, C::Cyan),
    Half(KN(BubbleHalfGreenRed), C::Green, C::Red),
    Half(KN(BubbleHalfGreenYellow), C::Green, C::Yellow),
    Half(KN(BubbleHalfGreenBlue), C::Green, C::Blue),
    Half(KN(BubbleHalfGreenPurple), C::Green, C::Purple),
    Half(KN(BubbleHalfGreenCyan), C::Green, C::Cyan),
    Half(KN(BubbleHalfPurpleRed), C::Purple, C::Red),
    Half(KN(BubbleHalfPurpleYellow), C::Purple, C::Yellow),
    Half(KN(BubbleHalfPurpleBlue), C::Purple, C::Blue),
    Half(KN(BubbleHalfPurpleGreen), C::Purple, C::Green),
    Half(KN(BubbleHalfPurpleCyan), C::Purple, C::Cyan),
    Half(KN(BubbleHalfCyanRed), C::Cyan, C::Red),
    Half(KN(BubbleHalfCyanYellow), C::Cyan, C::Yellow),
    Half(KN(BubbleHalfCyanBlue), C::Cyan, C::Blue),
    Half(KN(BubbleHalfCyanGreen), C::Cyan, C::Green),
    Half(KN(BubbleHalfCyanPurple), C::Cyan, C::Purple),
    Egg(KN(EasterEggRed), C::Red, P::KTV_EFFECT_EASTER_EGG_RED),
    Egg(KN(EasterEggYellow), C::Yellow, P::KTV_EFFECT_EASTER_EGG_YELLOW),
    Egg(KN(EasterEggBlue), C::Blue, P::KTV_EFFECT_EASTER_EGG_BLUE),
    Egg(KN(EasterEggGreen), C::Green, P::KTV_EFFECT_EASTER_EGG_GREEN),
    Egg(KN(EasterEggPurple), C::Purple, P::KTV_EFFECT_EASTER_EGG_PURPLE),
    Egg(KN(EasterEggPink), C::Pink, P::KTV_EFFECT_EASTER_EGG_PINK),
    Egg(KN(EasterEggCyan), C::Cyan, P::KTV_EFFECT_EASTER_EGG_CYAN),
    {KIND(LightingPlus), .Group = G::PowerItem, .Family = F::Lighting, .View = P::KTV_ITEM_LIGHTING_PLUS,
     .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE, .TouchActivated = true},
    // Shields its bubble from every event.
    {KIND(Mud), .Group = G::SubItem, .Family = F::Cover, .View = P::KTV_ITEM_MUD, .Layer = 2,
     .ClearEffect = P::KTV_EFFECT_MUD_DIE, .PassesEvents = false, .AdvisorBonus = 50},
    Pocket(KN(Pocket), true),
    // Drawn high above its neighbours.
    {KIND(MagicLamp), .Group = G::Obstacle, .Family = F::MagicLamp, .View = P::KTV_ITEM_MAGIC_LAMP,
     .SortingOffset = 5, .TouchActivated = true, .TurnStep = true},
    {KIND(MagicLampClose), .Group = G::Obstacle, .Family = F::MagicLamp, .View = P::KTV_ITEM_MAGIC_LAMP,
     .SortingOffset = 5, .TouchActivated = true, .TurnStep = true},
    {KIND(LadyBug), .Group = G::SubItem, .Family = F::Insect, .View = P::KTV_ITEM_LADY_BUG, .Layer = 3,
     .TurnStep = true, .AdvisorBonus = 200},
    {KIND(Spider), .Group = G::SubItem, .Family = F::Insect, .View = P::KTV_ITEM_SPIDER, .Layer = 3,
     .TurnStep = true, .AdvisorBonus = 200},
    {KIND(Lava), .Group = G::Obstacle, .Family = F::Lava, .View = P::KTV_ITEM_LAVA, .TurnStep = true},
    {KIND(Monkey), .Group = G::SubItem, .Family = F::Monkey, .View = P::KTV_ITEM_MONKEY, .Layer = 2,
     .AdvisorBonus = 50},
    {KIND(BlackHole), .Group = G::Obstacle, .Family = F::BlackHole, .View = P::KTV_ITEM_BLACK_HOLE},
    {KIND(BlackHoleClose), .Group = G::Obstacle, .Family = F::BlackHole, .HasClass = false},
    {KIND(IronBall), .Group = G::Obstacle, .Family = F::HitCount, .View = P::KTV_ITEM_IRON_BALL,
     .ClearEffect = P::KTV_EFFECT_STONE},
    Slate(KN(Slate), P::KTV_ITEM_SLATE, S::Line),
    Chain(KN(Chain), P::KTV_ITEM_CHAIN, ChainPart::GoldLink, 0),
    Chain(KN(ChainLock), P::KTV_ITEM_LOCK, ChainPart::GoldLock, 0),
    {KIND(ChainKey), .Group = G::PowerItem, .Family = F::Chain, .View = P::KTV_ITEM_CHAIN_KEY,
     .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE, .TouchActivated = true},
    // Colourless: shows the random sprite and matches no group.
    {KIND(BubbleNone), .Group = G::PlainBubble, .Family = F::Bubble, .View = P::KTV_ITEM_BUBBLE,
     .Collect = CT::Bubble, .Replaceable = true},
    {KIND(RocketPlus), .Group = G::PowerItem, .Family = F::RocketPlus, .View = P::KTV_ITEM_ROCKET_PLUS,
     .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE, .TouchActivated = true},
    {KIND(LightingColor), .Group = G::SubItem, .Family = F::Lighting, .View = P::KTV_ITEM_LIGHTING_COLOR,
     .Layer = 1, .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE, .TouchActivated = true, .AdvisorBonus = 200},
    Gem(KN(GemRed), C::Red),
    Gem(KN(GemYellow), C::Yellow),
    Gem(KN(GemBlue), C::Blue),
    Gem(KN(GemGreen), C::Green),
    Gem(KN(GemPurple), C::Purple),
    Gem(KN(GemPink), C::Pink),
    Gem(KN(GemCyan), C::Cyan),
    {KIND(Diamond), .Group = G::GoalObject, .Family = F::Collectable, .View = P::KTV_ITEM_DIAMOND,
     .Collect = CT::Diamond, .ClearEffect = P::KTV_EFFECT_DIAMOND_HIT},
    // Counts for the antenna goal: no kind counts for the Dragon goal.
    {KIND(Dragon), .Group = G::GoalObject, .Family = F::Collectable, .View = P::KTV_ITEM_DRAGON,
     .Collect = CT::Antenna},
    {KIND(Role), .Group = G::GoalObject, .Family = F::Role, .View = P::KTV_ITEM_ROLE, .Collect = CT::Role,
     .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE},
    {KIND(RoleCaged), .Group = G::GoalObject, .Family = F::Role, .View = P::KTV_ITEM_ROLE_CAGE,
     .Collect = CT::Antenna, .ClearEffect = P::KTV_EFFECT_ROLE_CAGED},
    // Walks below the board on a cell of its own; never an item of a cell.
    {KIND(Alien), .Group = G::GoalObject, .Family = F::Alien, .View = P::KTV_ITEM_ALIEN, .Layer = 4,
     .Collect = CT::Alien},
    Gem(KN(GemRandom), C::None),
    Chameleon(KN(ChameleonRed), C::Red),
    Chameleon(KN(ChameleonYellow), C::Yellow),
    Chameleon(KN(ChameleonBlue), C::Blue),
    Chameleon(KN(ChameleonGreen), C::Green),
    Chameleon(KN(ChameleonPurple), C::Purple),
    Chameleon(KN(ChameleonPink), C::Pink),
    Chameleon(KN(ChameleonCyan), C::Cyan),
    Slate(KN(Slate1), P::KTV_ITEM_SLATE1, S::Line1),
    Slate(KN(Slate2), P::KTV_ITEM_SLATE2, S::Line2),
    // The hub of a rotating board: holds everything around it and never falls.
    {KIND(Antenna), .Group = G::GoalObject, .Family = F::Antenna, .View = P::KTV_ITEM_ANTENNA_MONSTER,
     .SortingOffset = 4, .Collect = CT::Antenna, .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE, .HoldsGroup = true,
     .TurnStep = true},
    Wall(KN(ReboundHexagon), P::KTV_ITEM_REBOUND_HEXAGON),
    Wall(KN(ReboundPentagonLT), P::KTV_ITEM_REBOUND_PENTAGON_LT),
    Wall(KN(ReboundPentagonRT), P::KTV_ITEM_REBOUND_PENTAGON_RT),
    Wall(KN(ReboundPentagonLD), P::KTV_ITEM_REBOUND_PENTAGON_LD),
    Wall(KN(ReboundPentagonRD), P::KTV_ITEM_REBOUND_PENTAGON_RD),
    Wall(KN(ReboundRectangleLTRD), P::KTV_ITEM_REBOUND_RECTANGLE_LTRD),
    Wall(KN(ReboundRectangleLDRT), P::KTV_ITEM_REBOUND_RECTANGLE_LDRT),
    Wall(KN(ReboundRectangleLR), P::KTV_ITEM_REBOUND_RECTANGLE_LR),
    Wall(KN(ReboundDiamond0), P::KTV_ITEM_REBOUND_DIAMOND_0),
    Wall(KN(ReboundDiamond30), P::KTV_ITEM_REBOUND_DIAMOND_30),
    Wall(KN(ReboundDiamond60), P::KTV_ITEM_REBOUND_DIAMOND_60),
    Wall(KN(ReboundDiamond90), P::KTV_ITEM_REBOUND_DIAMOND_90),
    Wall(KN(ReboundDiamond120), P::KTV_ITEM_REBOUND_DIAMOND_120),
    Wall(KN(ReboundDiamond150), P::KTV_ITEM_REBOUND_DIAMOND_150),
    Wall(KN(ReboundDiamond180), P::KTV_ITEM_REBOUND_DIAMOND_180),
    Wall(KN(ReboundDiamond210), P::KTV_ITEM_REBOUND_DIAMOND_210),
    Wall(KN(ReboundDiamond240), P::KTV_ITEM_REBOUND_DIAMOND_240),
    Wall(KN(ReboundDiamond270), P::KTV_ITEM_REBOUND_DIAMOND_270),
    Wall(KN(ReboundDiamond300), P::KTV_ITEM_REBOUND_DIAMOND_300),
    Wall(KN(ReboundDiamond330), P::KTV_ITEM_REBOUND_DIAMOND_330),
    Wall(KN(ReboundHexagonLT), P::KTV_ITEM_REBOUND_HEXAGON_LT),
    Wall(KN(ReboundHexagonRT), P::KTV_ITEM_REBOUND_HEXAGON_RT),
    Wall(KN(ReboundHexagonR), P::KTV_ITEM_REBOUND_HEXAGON_R),
    Wall(KN(ReboundHexagonRD), P::KTV_ITEM_REBOUND_HEXAGON_RD),
    Wall(KN(ReboundHexagonLD), P::KTV_ITEM_REBOUND_HEXAGON_LD),
    Wall(KN(ReboundHexagonL), P::KTV_ITEM_REBOUND_HEXAGON_L),
    Wall(KN(ReboundQuadLR), P::KTV_ITEM_REBOUND_QUAD_LR, true),
    Wall(KN(ReboundQuadLDRT), P::KTV_ITEM_REBOUND_QUAD_LDRT, true),
    Wall(KN(ReboundQuadLTRD), P::KTV_ITEM_REBOUND_QUAD_LTRD, true),
    {KIND(Rock), .Group = G::Obstacle, .Family = F::Tribulus, .View = P::KTV_ITEM_ROCK},
    {KIND(Gold), .Group = G::GoalObject, .Family = F::Collectable, .View = P::KTV_ITEM_GOLD, .Collect = CT::Gold},
    Chain(KN(ChainNormal), P::KTV_ITEM_CHAIN_NORMAL, ChainPart::NormalLink, 0),
    Chain(KN(ChainLockNormal), P::KTV_ITEM_LOCK_NORMAL, ChainPart::NormalLock, 0),
    Chain(KN(ChainLTRD), P::KTV_ITEM_CHAIN_LTRD, ChainPart::GoldLink, -1),
    Chain(KN(ChainLDRT), P::KTV_ITEM_CHAIN_LDRT, ChainPart::GoldLink, 1),
    Chain(KN(ChainNormalLTRD), P::KTV_ITEM_CHAIN_NORMAL_LTRD, ChainPart::NormalLink, -1),
    Chain(KN(ChainNormalLDRT), P::KTV_ITEM_CHAIN_NORMAL_LDRT, ChainPart::NormalLink, 1),
    Pocket(KN(PocketBomb)),
    Pocket(KN(PocketHorizon)),
    Pocket(KN(PocketMagicBottle)),
    Pocket(KN(PocketPaintBottle)),
    Pocket(KN(PocketLightingPlus)),
    Pocket(KN(PocketRocketPlus)),
    Pocket(KN(PocketDir)),
    Half(KN(BubbleHalfRedPink), C::Red, C::Pink),
    Half(KN(BubbleHalfYellowPink), C::Yellow, C::Pink),
    Half(KN(BubbleHalfBluePink), C::Blue, C::Pink),
    Half(KN(BubbleHalfGreenPink), C::Green, C::Pink),
    Half(KN(BubbleHalfPurplePink), C::Purple, C::Pink),
    Half(KN(BubbleHalfPinkRed), C::Pink, C::Red),
    Half(KN(BubbleHalfPinkYellow), C::Pink, C::Yellow),
    Half(KN(BubbleHalfPinkBlue), C::Pink, C::Blue),
    Half(KN(BubbleHalfPinkGreen), C::Pink, C::Green),
    Half(KN(BubbleHalfPinkPurple), C::Pink, C::Purple),
    Half(KN(BubbleHalfPinkCyan), C::Pink, C::Cyan),
    Half(KN(BubbleHalfCyanPink), C::Cyan, C::Pink),
    Half(KN(BubbleHalfRandom), C::None, C::None),
    Egg(KN(EasterEggRandom), C::None, P::None),
    {KIND(CollectLighting), .Group = G::GoalObject, .Family = F::Collectable, .View = P::KTV_ITEM_COLLECT_LIGHTING,
     .Collect = CT::CollectLighting, .ClearEffect = P::KTV_EFFECT_PURE_BUBBLE},
};

#undef KIND
#undef KN

// Compares each row's kind with its index at compile time. If the rows of BubbleRed and
// BubbleYellow were swapped, the count would still be right, but the check would fail at index 1.
constexpr bool RowsInKindOrder() {
    // The size is cast to int so that it is compared with a signed index, which in turn matches
    // the int value of the kind.
    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i)
        if (static_cast<int>(kRows[i].Kind) != i) return false;
    return true;
}
// Catches what the order check cannot: if the last row were dropped, the remaining rows would
// still be in order, and TraitsOf would read past the end for the last kind.
static_assert(std::size(kRows) == kItemTypeCount, "one row per kind");
// Direct indexing rests on this. A duplicated or misplaced row stops the build instead of giving
// some kinds the properties of their neighbours.
static_assert(RowsInKindOrder(), "row i describes kind i");

}  // namespace

// Returns a reference into the constant table, so it stays valid for the whole run and callers may
// keep it.
const ItemTraits& TraitsOf(ItemType kind) {
    // Works on the plain number, because a kind made by a cast can hold a value that no enumerator
    // has.
    const int v = static_cast<int>(kind);
    // Both ends are checked before indexing. A value of -1 or kItemTypeCount gets the None row,
    // whose HasClass is false, so callers need no null check but cannot tell an unknown kind from
    // None.
    return v >= 0 && v < kItemTypeCount ? kRows[v] : kRows[0];
}

// A view of the rows without a copy, where element i describes kind i. Rows without a class are
// included, so a caller that wants to create items must check HasClass itself.
std::span<const ItemTraits> ItemTraitsTable() { return kRows; }

// Finds the concrete kind for a drawn colour: Gem with Blue gives GemBlue, and RandomColorBubble
// with Red gives BubbleRandomRed. It reads the Color column, so half bubbles are looked up through
// HalfKindOf instead.
ItemType ColorKindOf(ItemFamily family, BubbleColor color) {
    // Without this test None would match a family's colourless row: Gem with None would return
    // GemRandom, which is itself still waiting for a colour.
    if (color == BubbleColor::None) return ItemType::None;
    // The first match in table order wins. HasClass is part of the test so that the result is
    // never a kind declared to have no item class.
    for (const ItemTraits& row : kRows)
        if (row.Family == family && row.Color == color && row.HasClass) return row.Kind;
    // Reached when the family has no row of that colour. Callers must be ready for None even when
    // they pass a real colour.
    return ItemType::None;
}

// Matches the pair in the given order: Red, Blue gives BubbleHalfRedBlue, while Blue, Red gives
// BubbleHalfBlueRed. Swapping the arguments therefore changes the result.
ItemType HalfKindOf(BubbleColor first, BubbleColor second) {
    // A pair of None and None would otherwise match BubbleHalfRandom and hand back an undecided
    // kind as if it were a finished one.
    if (first == BubbleColor::None || second == BubbleColor::None) return ItemType::None;
    // The family is tested first because the half colours mean something only in half bubble rows.
    for (const ItemTraits& row : kRows)
        if (row.Family == ItemFamily::HalfBubble && row.HalfColor1 == first && row.HalfColor2 == second)
            return row.Kind;
    // Equal colours end here with no test of their own, since no row has the same real colour
    // twice: Red, Red gives None.
    return ItemType::None;
}

// Builds a new list on each call, in rising order of kind value. For Slate it is Slate, Slate1,
// Slate2.
std::vector<ItemType> KindsOf(ItemFamily family) {
    std::vector<ItemType> kinds;
    // Kinds without a class are skipped, so the BlackHole family yields Bead and BlackHole but not
    // BlackHoleClose. Undecided kinds do stay in: Gem lists its seven colours and then GemRandom.
    for (const ItemTraits& row : kRows)
        if (row.Family == family && row.HasClass) kinds.push_back(row.Kind);
    // A family without a usable row gives an empty list, so a caller that picks an element must
    // check for that first.
    return kinds;
}
