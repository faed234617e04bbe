/*
 * Gives PropType its text names: one table pairs enumerators with their names, and the closing
 * macro builds the name functions from it. A new enumerator needs a row here too.
 */
#include "core/PropType.h"

#define ROW(member) BG_ENUM_NAME(PropType, member)

namespace {
// The range markers, such as LimitPropBegin, have rows like the real kinds.
const EnumName<PropType> kNames[] = {
    ROW(None),
    ROW(Coin),
    ROW(PropPreBall3),
    ROW(PropPreRocket),
    ROW(PropPreMove3),
    ROW(MatchPropBomb),
    ROW(MatchPropSame),
    ROW(MatchPropHorizon),
    ROW(MatchPropRocket),
    ROW(ReviveTicket),
    ROW(LimitPropBegin),
    ROW(LimitPropPreBall3),
    ROW(LimitPropPreRocket),
    ROW(LimitPropPreMove3),
    ROW(LimitMatchPropBomb),
    ROW(LimitMatchPropSame),
    ROW(LimitMatchPropHorizon),
    ROW(LimitMatchPropRocket),
    ROW(LimitDoubleBubble),
    ROW(LimitDoubleStar),
    ROW(LimitRevive),
    ROW(LimitDoubleMedal),
    ROW(LimitPropOver),
    ROW(BoxPropStart),
    ROW(StarBox),
    ROW(LevelBox),
    ROW(ExtendBox),
    ROW(ExtendBox2),
    ROW(BoxPropEnd),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(PropType, kNames)
