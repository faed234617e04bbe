#include "match/PlayWithoutStart.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "items/AlienItem.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"

void PlayWithoutStartSequence() {
    MatchLogic& match = MatchLogic::Instance();
    if (!match.Grid() || match.State() != MatchState::Start) return;
    match.SkipStartSequence();
    // Ghost levels: the alien stands below the board before the layout (the start routine has
    // put it there already), and walks as play begins.
    if (match.Mode() == LevelMode::Ghost && !match.Alien()) match._createAlien();
    BoardCamera& layout = BoardCamera::Instance();
    switch (match.Mode()) {
        case LevelMode::Drill: layout.ShooterAnchor = layout._layoutDrill(true, true); break;
        case LevelMode::Rotate:
            layout._layoutRotate();
            if (eng::Node* shooter = match.Shooter()) layout.ShooterAnchor = shooter->localPosition();
            break;
        default: layout.ShooterAnchor = layout._layoutScroll(true, true); break;
    }
    const float now = static_cast<float>(eng::Time::time());
    match.StartTime = now;
    if (match.Mode() == LevelMode::Drill) match.DrillStartTime = now;
    if (auto* alien = static_cast<AlienItem*>(match.Alien())) alien->StartWalk();
    match.SetState(MatchState::Play);
}
