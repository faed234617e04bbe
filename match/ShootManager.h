#pragma once
#include "board/BubbleColor.h"
#include "core/UpdatableSingleton.h"
#include "match/MatchState.h"

// The shooter: aiming, the bubble queue, the flight of a shot. Screens pause it (IsPaused)
// while they are open. What the board's items read of it stands here; the shooter task fills in
// the rest (see the SEAM notes in ShootManager.cpp).
class ShootManager : public UpdatableSingleton<ShootManager> {
public:
    // The booster kind of the shot in flight; None while a plain bubble flies.
    MatchPropKind FlyingProp() const { return _flyingProp; }
    // A colour the magic and paint bottles take first; None in play (nothing sets it).
    BubbleColor ColorOverride() const { return _colorOverride; }
    void SetColorOverride(BubbleColor color) { _colorOverride = color; }
    // The colour of the bubble in the launch slot; None while the queue is empty.
    BubbleColor GetCurrentColor() const;

    void StopUpdate() override;

private:
    friend class Singleton<ShootManager>;
    ShootManager() = default;

    MatchPropKind _flyingProp = MatchPropKind::None;
    BubbleColor _colorOverride = BubbleColor::None;
};
