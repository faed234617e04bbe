/*
 * Counts ticks and refreshes the rate once more than half a second has passed; while recording,
 * each tick also stores the current rate for StopRecord to summarise.
 */
#include "core/FpsCounter.h"

#include <climits>
#include <cmath>
#include <numeric>

#include "engine/core/Time.h"

FpsCounter::FpsCounter() {
    _samples.reserve(1024);
    StartUpdate();
}

int FpsCounter::GetFps() const { return static_cast<int>(std::lround(_fps)); }

void FpsCounter::StartRecord() {
    _recording = true;
    _min = INT_MAX;
    _max = 0;
    _samples.clear();
}

FpsCounter::Record FpsCounter::StopRecord() {
    _recording = false;
    if (_samples.empty()) return {};
    double sum = std::accumulate(_samples.begin(), _samples.end(), 0.0);
    return {_min, _max, static_cast<int>(std::lround(sum / static_cast<double>(_samples.size())))};
}

void FpsCounter::_sample() {
    ++_frames;
    double now = eng::Time::time();
    if (now > _lastSampleTime + kSampleSeconds) {
        _fps = static_cast<float>(_frames / (now - _lastSampleTime));
        _frames = 0;
        _lastSampleTime = now;
    }
    // Runs after the refresh. Between refreshes the same rate is stored again, so the mean is
    // weighted by frames, not by measurements.
    if (_recording) {
        int r = GetFps();
        _min = std::min(_min, r);
        _max = std::max(_max, r);
        _samples.push_back(r);
    }
}
