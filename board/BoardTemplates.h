#pragma once
#include "core/ResIds.h"

namespace eng {
class Node;
}

// Instantiates the template of a board id (the cell, the item views, the hint number) from
// data/templates/ under `parent` and returns its root; null, with an error line, when the id
// has no template or it does not load.
eng::Node* InstantiateBoardTemplate(PrefabName id, eng::Node* parent);
