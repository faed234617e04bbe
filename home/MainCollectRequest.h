#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// What flies into the home's buttons on arrival.
enum class MainCollectKind : int {
    SeasonNormal = 0,     // season items into the season button
    SeasonChristmas = 1,  // the Christmas track has no button: nothing flies
    LevelStar = 2,        // won stars into the star box
};

const char* ToString(MainCollectKind value);
bool TryParse(std::string_view name, MainCollectKind& out);
std::span<const EnumName<MainCollectKind>> MainCollectKindNames();

// One fly-in of the arrival: its kind and how many items fly.
struct MainCollectRequest {
    MainCollectKind Kind = MainCollectKind::LevelStar;
    int Count = 0;
};
