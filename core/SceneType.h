#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The game's scenes; a value's name is the name of the engine scene that is loaded for it.
enum class SceneType : int {
    Start = 0,
    Main = 1,
    Game = 2,
};

const char* ToString(SceneType scene);
bool TryParse(std::string_view name, SceneType& out);
std::span<const EnumName<SceneType>> SceneTypeNames();
