#pragma once
#include <vector>

#include "core/UpdatableSingleton.h"

// Measures the frame rate twice a second on the game clock: the debug overlay shows it and each
// level reports the smallest, largest and average rate it recorded.
class FpsCounter : public UpdatableSingleton<FpsCounter> {
public:
    struct Record {
        int min = 0, max = 0, average = 0;
    };

    // The last rate, rounded to the nearest integer, and as measured.
    int GetFps() const;
    float GetFpsRaw() const { return _fps; }

    // Starts recording one rounded sample per frame.
    void StartRecord();
    // Stops recording and gives the smallest, largest and mean sample (rounded). A record of
    // no samples (stopped within the first frame) gives zeros.
    Record StopRecord();
    bool IsRecording() const { return _recording; }

    void OnTick() override { _sample(); }

private:
    friend class Singleton<FpsCounter>;
    FpsCounter();
    void _sample();

    static constexpr double kSampleSeconds = 0.5;

    double _lastSampleTime = 0;
    int _frames = 0;
    float _fps = 0;
    bool _recording = false;
    int _min = 0, _max = 0;
    std::vector<int> _samples;
};
