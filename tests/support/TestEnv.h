#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

class ProcessCtrl;

namespace testenv {

// A fresh temporary folder per call, removed at process exit.
std::filesystem::path TempDir(const std::string& tag = "t");

// Resets the engine to a clean slate: time zero, no systems but the core ones, an empty
// "Start" scene, no routines, the preference store in a fresh temporary folder.
void ResetEngine();

// The boot object for game tests: a "ProcessCtrl" node (surviving scene changes) with the
// ProcessCtrl component, which ticks registered objects and hosts RoutineTask routines.
// Call after ResetEngine(); returns the existing one when there is one.
ProcessCtrl* BootProcessCtrl();

// Steps n frames of dt seconds through the real frame loop.
void Step(int n = 1, float dt = 1.0f / 60.0f);

// Closes the overlay of a level's tutorial step once it has opened, as a player who has seen
// it: waits for play call it on every frame they step.
void DismissTutorial();

// Captures every engine log line while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    struct Line {
        eng::LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    int Count(eng::LogLevel level) const;
    bool Contains(const std::string& fragment) const;
    // Lines holding the fragment.
    int Count(const std::string& fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_ = 0;
};

class GlobalEnv : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace testenv
