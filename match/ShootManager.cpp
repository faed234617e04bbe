#include "match/ShootManager.h"

// SEAM (shooter): the queue, aiming and trace, the flight (FlyingProp set at launch, the board
// locked for the flight, ItemMgr::PutItem and Item::OnAttached at the landing cell), UseProp and
// the rocket routine.

BubbleColor ShootManager::GetCurrentColor() const {
    // SEAM (shooter): the colour of the launch slot's bubble.
    return BubbleColor::None;
}

void ShootManager::StopUpdate() {
    UpdatableSingleton<ShootManager>::StopUpdate();
    _colorOverride = BubbleColor::None;
}
