#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The phases of a match: the start sequence, waiting for a shot, a shot resolving, the turn's
// additions and their end, and the result. The rotating board turns only in Play..AdditionOver.
enum class MatchState : int {
    Start = 0,
    Play = 1,
    Run = 2,
    Addition = 3,
    AdditionOver = 4,
    End = 5,
};

const char* ToString(MatchState value);
bool TryParse(std::string_view name, MatchState& out);
std::span<const EnumName<MatchState>> MatchStateNames();

// The in-level boosters a shot can carry; None is a plain bubble.
enum class MatchPropKind : int {
    None = 0,
    Bomb = 1,
    Same = 2,
    Horizon = 3,
    Rocket = 4,
};

const char* ToString(MatchPropKind value);
bool TryParse(std::string_view name, MatchPropKind& out);
std::span<const EnumName<MatchPropKind>> MatchPropKindNames();

// The boosters chosen before a level.
enum class PreGameProp : int {
    Ball3 = 0,
    Rocket = 1,
    Move3 = 2,
    Move5 = 3,
};

const char* ToString(PreGameProp value);
bool TryParse(std::string_view name, PreGameProp& out);
std::span<const EnumName<PreGameProp>> PreGamePropNames();
