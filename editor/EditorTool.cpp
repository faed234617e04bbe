/*
 * Holds the names of the editor's tools and translates a tool into the board item kind it stands
 * for. The translation goes by name: a tool's name is turned into a kind's name, which is then
 * parsed as an ItemType. The results are kept in an array indexed by the tool's number, so the
 * string work is done once and later calls of EditorToolKind are a bounds check and an array read.
 */
#include "editor/EditorTool.h"

#include <array>
#include <string>

#define ROW(member) BG_ENUM_NAME(EditorTool, member)

namespace {

// The row count doubles as the size of the kind table and as the upper bound in EditorToolKind.
// The enum's values therefore have to run from 0 to one less than the number of rows, and a new
// tool needs its row here. The order of the rows doesn't matter to the kind table, which is filled
// by value.
const EnumName<EditorTool> kNames[] = {
    ROW(Delete),
    ROW(DeleteSub),
    ROW(BubbleRed),
    ROW(BubbleYellow),
    ROW(BubbleBlue),
    ROW(BubbleGreen),
    ROW(BubblePurple),
    ROW(BubblePink),
    ROW(BubbleCyan),
    ROW(BubbleRandom),
    ROW(BubbleRandom1),
    ROW(BubbleRandom2),
    ROW(BubbleRandom3),
    ROW(BubbleRandom4),
    ROW(BubbleRandom5),
    ROW(BubbleRandom6),
    ROW(BubbleRandom7),
    ROW(PureBubbleItem),
    ROW(Rope),
    ROW(HorizonItem),
    ROW(BubbleBomb),
    ROW(BubbleClone),
    ROW(Stone),
    ROW(IronTribulus),
    ROW(WoodenTribulusOpen),
    ROW(WoodenTribulusClose),
    ROW(IceBubble1),
    ROW(IceBubble2),
    ROW(PiranhaOpen),
    ROW(PiranhaClose),
    ROW(Grove),
    ROW(BubbleDirLeft),
    ROW(BubbleDirLeftUp),
    ROW(BubbleDirRightUp),
    ROW(BubbleDirRight),
    ROW(BubbleDirRightDown),
    ROW(BubbleDirLeftDown),
    ROW(ItemMoveAdd),
    ROW(ItemMoveSub),
    ROW(BigWeb),
    ROW(ParrotCircle),
    ROW(ParrotDiamond),
    ROW(ParrotTriangle),
    ROW(ParrotCell),
    ROW(RandomColor),
    ROW(RandomRed),
    ROW(RandomYellow),
    ROW(RandomBlue),
    ROW(RandomGreen),
    ROW(RandomPurple),
    ROW(RandomPink),
    ROW(RandomCyan),
    ROW(Lighting),
    ROW(Bead),
    ROW(Chameleon),
    ROW(Wheel),
    ROW(BubbleBottle),
    ROW(MagicBottle),
    ROW(PaintBottle),
    ROW(HalfRedYellow),
    ROW(HalfRedBlue),
    ROW(HalfRedGreen),
    ROW(HalfRedPurple),
    ROW(HalfRedCyan),
    ROW(HalfYellowRed),
    ROW(HalfYellowBlue),
    ROW(HalfYellowGreen),
    ROW(HalfYellowPurple),
    ROW(HalfYellowCyan),
    ROW(HalfBlueRed),
    ROW(HalfBlueYellow),
    ROW(HalfBlueGreen),
    ROW(HalfBluePurple),
    ROW(HalfBlueCyan),
    ROW(HalfGreenRed),
    ROW(HalfGreenYellow),
    ROW(HalfGreenBlue),
    ROW(HalfGreenPurple),
    ROW(HalfGreenCyan),
    ROW(HalfPurpleRed),
    ROW(HalfPurpleYellow),
    ROW(HalfPurpleBlue),
    ROW(HalfPurpleGreen),
    ROW(HalfPurpleCyan),
    ROW(HalfCyanRed),
    ROW(HalfCyanYellow),
    ROW(HalfCyanBlue),
    ROW(HalfCyanGreen),
    ROW(HalfCyanPurple),
    ROW(EasterEggRed),
    ROW(EasterEggYellow),
    ROW(EasterEggBlue),
    ROW(EasterEggGreen),
    ROW(EasterEggPurple),
    ROW(EasterEggPink),
    ROW(EasterEggCyan),
    ROW(LightingPlus),
    ROW(Mud),
    ROW(Pocket),
    ROW(MagicLamp),
    ROW(MagicLampClose),
    ROW(LadyBug),
    ROW(Spider),
    ROW(Lava),
    ROW(Monkey),
    ROW(BlackHole),
    ROW(BlackHoleClose),
    ROW(IronBall),
    ROW(Slate),
    ROW(Chain),
    ROW(ChainLock),
    ROW(ChainKey),
    ROW(RocketPlus),
    ROW(LightingColor),
    ROW(GemRed),
    ROW(GemYellow),
    ROW(GemBlue),
    ROW(GemGreen),
    ROW(GemPurple),
    ROW(GemPink),
    ROW(GemCyan),
    ROW(Diamond),
    ROW(Dragon),
    ROW(Role),
    ROW(RoleCaged),
    ROW(GemRandom),
    ROW(ChameleonRed),
    ROW(ChameleonYellow),
    ROW(ChameleonBlue),
    ROW(ChameleonGreen),
    ROW(ChameleonPurple),
    ROW(ChameleonPink),
    ROW(ChameleonCyan),
    ROW(Slate1),
    ROW(Slate2),
    ROW(Antenna),
    ROW(ReboundHexagon),
    ROW(ReboundPentagonLT),
    ROW(ReboundPentagonRT),
    ROW(ReboundPentagonLD),
    ROW(ReboundPentagonRD),
    ROW(ReboundRectangleLTRD),
    ROW(ReboundRectangleLDRT),
    ROW(ReboundRectangleLR),
    ROW(ReboundDiamond0),
    ROW(ReboundDiamond30),
    ROW(ReboundDiamond60),
    ROW(ReboundDiamond90),
    ROW(ReboundDiamond120),
    ROW(ReboundDiamond150),
    ROW(ReboundDiamond180),
    ROW(ReboundDiamond210),
    ROW(ReboundDiamond240),
    ROW(ReboundDiamond270),
    ROW(ReboundDiamond300),
    ROW(ReboundDiamond330),
    ROW(ReboundHexagonLT),
    ROW(ReboundHexagonRT),
    ROW(ReboundHexagonR),
    ROW(ReboundHexagonRD),
    ROW(ReboundHexagonLD),
    ROW(ReboundHexagonL),
    ROW(ReboundQuadLR),
    ROW(ReboundQuadLDRT),
    ROW(ReboundQuadLTRD),
    ROW(Rock),
    ROW(Gold),
    ROW(ChainNormal),
    ROW(ChainLockNormal),
    ROW(ChainLTRD),
    ROW(ChainLDRT),
    ROW(ChainNormalLTRD),
    ROW(ChainNormalLDRT),
    ROW(PocketBomb),
    ROW(PocketHorizon),
    ROW(PocketMagicBottle),
    ROW(PocketPaintBottle),
    ROW(PocketLightingPlus),
    ROW(PocketRocketPlus),
    ROW(PocketDir),
    ROW(HalfRedPink),
    ROW(HalfYellowPink),
    ROW(HalfBluePink),
    ROW(HalfGreenPink),
    ROW(HalfPurplePink),
    ROW(HalfPinkRed),
    ROW(HalfPinkYellow),
    ROW(HalfPinkBlue),
    ROW(HalfPinkGreen),
    ROW(HalfPinkPurple),
    ROW(HalfPinkCyan),
    ROW(HalfCyanPink),
    ROW(HalfRandom),
    ROW(EasterEggRandom),
    ROW(CollectLighting),
};

// The kind's name for a tool's name.
std::string KindName(std::string_view tool) {
    // These five tools are spelled differently from their kinds, so they are matched whole, before
    // the prefix rules.
    if (tool == "PureBubbleItem") return "PureBubble";
    if (tool == "HorizonItem") return "PropHorizon";
    if (tool == "Stone") return "StoneItem";
    if (tool == "ItemMoveAdd") return "AddMove";
    if (tool == "ItemMoveSub") return "SubMove";
    // RandomRed becomes BubbleRandomRed. BubbleRandom1 doesn't begin with Random, so it falls
    // through and keeps its name.
    if (tool.starts_with("Random")) return "Bubble" + std::string(tool);
    // HalfRedYellow becomes BubbleHalfRedYellow.
    if (tool.starts_with("Half")) return "Bubble" + std::string(tool);
    return std::string(tool);
}

// Built once from the two name tables.
const std::array<ItemType, std::size(kNames)>& KindTable() {
    // Filled on the first call instead of at program start, so a call made after startup doesn't
    // depend on the order in which static name tables are initialised. The language runs this
    // initialiser once, even with several threads calling.
    static const auto table = [] {
        std::array<ItemType, std::size(kNames)> kinds{};
        for (const auto& row : kNames) {
            // Starts at None for every row, so the tools left out below end up with no kind.
            ItemType kind = ItemType::None;
            // The two delete tools and BlackHoleClose are never looked up by name, so they stay
            // None whatever names ItemType has.
            if (row.value != EditorTool::Delete && row.value != EditorTool::DeleteSub &&
                row.value != EditorTool::BlackHoleClose)
                TryParse(KindName(row.name), kind);
            // Unchecked indexing: a tool whose value is not below the row count would write
            // outside the array.
            kinds[static_cast<size_t>(row.value)] = kind;
        }
        return kinds;
    }();
    return table;
}

}  // namespace

BG_DEFINE_ENUM_NAMES(EditorTool, kNames)

ItemType EditorToolKind(EditorTool tool) {
    // Compared as a signed int so that a number cast to EditorTool from elsewhere is caught at
    // both ends. -1 and the row count itself both give None instead of reading past the table.
    const int index = static_cast<int>(tool);
    if (index < 0 || index >= static_cast<int>(std::size(kNames))) return ItemType::None;
    return KindTable()[static_cast<size_t>(index)];
}
