#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// What a level node on the home map shows: its marker sprite and the outline colour of its
// number follow the state.
enum class LevelNodeState : int {
    Locked = 0,   // not reached yet
    Normal = 1,   // passed
    Hard = 2,     // a hard level that is not the current one
    Current = 3,  // the level the map shows as current
};

const char* ToString(LevelNodeState value);
bool TryParse(std::string_view name, LevelNodeState& out);
std::span<const EnumName<LevelNodeState>> LevelNodeStateNames();
