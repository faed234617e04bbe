/*
 * Advances the game clock by one frame: at time scale 0.5, a 0.02 second frame adds 0.01 to time,
 * 0.02 to unscaledTime.
 */
#include "engine/core/Time.h"

namespace eng {

void Time::BeginFrame(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    s_unscaledDelta = unscaledDt;
    s_delta = unscaledDt * s_timeScale;
    s_time += s_delta;
    s_unscaledTime += unscaledDt;
    ++s_frame;
}

void Time::Reset() {
    s_delta = s_unscaledDelta = 0;
    s_timeScale = 1;
    s_time = s_unscaledTime = 0;
    s_frame = 0;
    s_targetFps = 60;
}

}  // namespace eng
