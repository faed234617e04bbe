/*
 * Holds one name table for each of the three match enums and passes it to the macro that defines
 * the enum's name functions. A value added to an enum in the header needs a row here.
 */
#include "match/MatchState.h"

namespace {
const EnumName<MatchState> kStates[] = {
    BG_ENUM_NAME(MatchState, Start),    BG_ENUM_NAME(MatchState, Play),         BG_ENUM_NAME(MatchState, Run),
    BG_ENUM_NAME(MatchState, Addition), BG_ENUM_NAME(MatchState, AdditionOver), BG_ENUM_NAME(MatchState, End),
};
const EnumName<MatchPropKind> kPropKinds[] = {
    BG_ENUM_NAME(MatchPropKind, None), BG_ENUM_NAME(MatchPropKind, Bomb),   BG_ENUM_NAME(MatchPropKind, Same),
    BG_ENUM_NAME(MatchPropKind, Horizon), BG_ENUM_NAME(MatchPropKind, Rocket),
};
// Rocket is 1 here but 4 in MatchPropKind, so numbers of the two enums must not be mixed.
const EnumName<PreGameProp> kPreGameProps[] = {
    BG_ENUM_NAME(PreGameProp, Ball3), BG_ENUM_NAME(PreGameProp, Rocket), BG_ENUM_NAME(PreGameProp, Move3),
    BG_ENUM_NAME(PreGameProp, Move5),
};
}  // namespace

BG_DEFINE_ENUM_NAMES(MatchState, kStates)
BG_DEFINE_ENUM_NAMES(MatchPropKind, kPropKinds)
BG_DEFINE_ENUM_NAMES(PreGameProp, kPreGameProps)
