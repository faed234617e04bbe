#pragma once
#include <vector>

#include "engine/core/Math.h"

class BubbleCell;

// The result of one aim trace, owned by the shooter and reused by every trace (the colour
// advisor reads it too). Points are in the board plane.
struct ShotTarget {
    // What the aim guide draws: the launch point, every wall contact, the end point.
    std::vector<eng::Vec2> DisplayPath;
    // What the shot flies along: the launch point, every wall contact, the landing cell's centre.
    std::vector<eng::Vec2> FlightPath;
    // Where the shot lands; null when the trace found no cell.
    BubbleCell* TargetCell = nullptr;
    // The cell whose collider stopped the trace; kept over a Clear until the next trace that
    // reaches a cell.
    BubbleCell* HitCell = nullptr;
    // The aim point of the last trace (the rocket flies towards it).
    eng::Vec2 AimPoint{0, 0};

    void Clear() {
        DisplayPath.clear();
        FlightPath.clear();
        TargetCell = nullptr;
        AimPoint = {0, 0};
    }
};
