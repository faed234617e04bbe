// The level start sequence: from a built match (state Start) to play. It hides the scene
// switch's loading view, lays the board out for its mode, shows the goal banner, the offers
// and the tutorial, grants the pre-level boosters and ends in Play.
#include "match/MatchLogic.h"

eng::Routine MatchLogic::_startRoutine() {
    // SEAM (level start): the sequence itself. Until it exists the match stays in Start; the
    // tests and the game's --level N put it into play with PlayWithoutStartSequence().
    co_return;
}
