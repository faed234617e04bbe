#pragma once
#include "engine/render/Draw.h"

namespace eng {

// Base of the drawables the Animate phase advances every frame (skeletons, particle systems,
// trails) while they are enabled on an active node.
class Animated : public Drawable {
public:
    Animated();
    ~Animated() override;
    // One frame: dt is the game clock's scaled delta, or the unscaled one with useUnscaledTime.
    virtual void Advance(float dt) = 0;
    bool useUnscaledTime = false;

    // The Animate phase: advances every live one, in the order they went live. Members may
    // leave, join or be destroyed meanwhile (those that left are skipped, those that joined
    // wait for the next frame).
    static void UpdateAll();

protected:
    // Subclasses that override these call them first.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Leave();
    const uint64_t serial_;  // one a component, for UpdateAll's copy
};

}  // namespace eng
