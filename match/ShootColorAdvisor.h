#pragma once
#include <vector>

#include "board/ItemType.h"
#include "board/ShootWeight.h"
#include "core/Singleton.h"
#include "engine/core/Routine.h"

// How the advisor helps: the most useful colour, a random useful one, or an unhelpful one.
enum class ShootColorMode : int { Easy = 0, Random = 1, Hard = 2 };

// The next-colour advisor: from a quick survey of where a shot can land and which same-colour
// groups (and what would fall with them) it would meet, it picks the colour of the next queue
// bubble by mode. A call spans two frames and holds the board lock for the first.
class ShootColorAdvisor : public Singleton<ShootColorAdvisor> {
public:
    // Answers the plain bubble kind of the chosen colour, or None (the caller then draws from
    // the level's weights).
    eng::Routine ChooseNextColor(ShootColorMode mode, ShootWeightConfig config, std::vector<ItemType> allowed,
                                 int shotsAhead, ItemType* answer);

private:
    friend class Singleton<ShootColorAdvisor>;
    ShootColorAdvisor() = default;
};
