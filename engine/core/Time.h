#pragma once
#include <cstdint>

namespace eng {

// The game clock. Advanced once per frame by the frame loop (real time or the headless stepper).
class Time {
public:
    static float deltaTime() { return s_delta; }            // scaled seconds of this frame
    static float unscaledDeltaTime() { return s_unscaledDelta; }
    static double time() { return s_time; }                 // scaled seconds since start
    static double unscaledTime() { return s_unscaledTime; } // unscaled seconds since process start
    static float timeScale() { return s_timeScale; }
    static void setTimeScale(float s) { s_timeScale = s < 0 ? 0 : s; }
    static int64_t frameCount() { return s_frame; }
    static int targetFrameRate() { return s_targetFps; }
    static void setTargetFrameRate(int fps) { s_targetFps = fps; }

    // Called by the frame loop at the start of a frame.
    static void BeginFrame(float unscaledDt);
    // Tests only: back to time zero.
    static void Reset();

private:
    static inline float s_delta = 0, s_unscaledDelta = 0, s_timeScale = 1;
    static inline double s_time = 0, s_unscaledTime = 0;
    static inline int64_t s_frame = 0;
    static inline int s_targetFps = 60;
};

}  // namespace eng
