#include "match/ShootColorAdvisor.h"

#include "match/BoardCamera.h"
#include "match/MatchLogic.h"

eng::Routine ShootColorAdvisor::ChooseNextColor(ShootColorMode mode, ShootWeightConfig config,
                                                std::vector<ItemType> allowed, int shotsAhead, ItemType* answer) {
    *answer = ItemType::None;
    (void)mode, (void)config, (void)allowed, (void)shotsAhead;
    co_return;
}
