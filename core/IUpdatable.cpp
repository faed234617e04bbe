/*
 * Unlists an updatable as it dies, or does nothing without a ProcessCtrl.
 */
#include "core/IUpdatable.h"

#include "core/ProcessCtrl.h"

IUpdatable::~IUpdatable() {
    if (ProcessCtrl::Instance) ProcessCtrl::Instance->_forget(this);
}
