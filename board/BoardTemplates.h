#pragma once
#include "core/ResIds.h"

namespace eng {
class Node;
}

// Instantiates a board template (the cell, the item views, the hint number) under `parent`
// and returns its root; null, with an error line, for an id it cannot build.
eng::Node* InstantiateBoardTemplate(PrefabName id, eng::Node* parent);
