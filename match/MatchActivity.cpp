// The season tracks and the collect activity follow the level results.
#include "match/MatchLogic.h"

void MatchLogic::_settleActivityProgress() {}
void MatchLogic::_addCollectActivityProgress() {}
void MatchLogic::_addSeasonMedals() {}
