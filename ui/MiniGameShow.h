#pragma once
#include <functional>

#include "engine/core/Component.h"

// The character of a timed mini-game on the HUD, as the HUD sees it: started with each level,
// moved along with the time left, ended with a win or a loss. DrillGameShow is the one kind;
// another mini-game's character plugs in through the same three calls.
class MiniGameShow : public eng::Component {
public:
    // A fresh start for a level: the waiting animation, the character at the end point.
    virtual void Begin() = 0;
    // The time left as a fraction of the limit: 1 at the start point, 0 at the end point.
    virtual void SetProgress(float fraction) = 0;
    // The end of the game: a win plays its show and then calls `done` (when not null), a loss
    // plays its animation and never calls it.
    virtual void End(bool win, std::function<void()> done) = 0;
};
