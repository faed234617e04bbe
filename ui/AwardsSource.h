#pragma once

// Why the chest popup (UIId::Awards) opens: the star box of the home screen or the level chest
// of the victory screen; its first open argument.
enum class AwardsSource : int {
    StarCollect = 0,
    LevelAward = 1,
};
