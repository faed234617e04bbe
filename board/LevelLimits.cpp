#include "board/LevelLimits.h"

#include "core/Fmt.h"

std::string LevelLimits::Check(const LevelData& level) {
    if (level.Move == 0) return "Move 0 leaves no move to play";
    // A negative Move is a drill of -Move seconds; compared this way round it cannot overflow.
    if (level.Move < -kMaxDrillSeconds) return Fmt("Move {0} is a drill over {1} s", level.Move, kMaxDrillSeconds);
    if (level.Grid) {
        if (level.Grid->W < 1 || level.Grid->W > kMaxGridWidth)
            return Fmt("Grid.W {0} is outside 1..{1}", level.Grid->W, kMaxGridWidth);
        if (level.Grid->H < 1 || level.Grid->H > kMaxGridHeight)
            return Fmt("Grid.H {0} is outside 1..{1}", level.Grid->H, kMaxGridHeight);
    }
    return {};
}
