#include "match/PlayWithoutStart.h"

#include "engine/core/Time.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"

void PlayWithoutStartSequence() {
    MatchLogic& match = MatchLogic::Instance();
    if (!match.Grid() || match.State() != MatchState::Start) return;
    match.SkipStartSequence();
    BoardCamera& layout = BoardCamera::Instance();
    switch (match.Mode()) {
        case LevelMode::Drill: layout._layoutDrill(true, true); break;
        case LevelMode::Rotate: layout._layoutRotate(); break;
        default: layout._layoutScroll(true, true); break;
    }
    const float now = static_cast<float>(eng::Time::time());
    match.StartTime = now;
    if (match.Mode() == LevelMode::Drill) match.DrillStartTime = now;
    match.SetState(MatchState::Play);
}
