#pragma once
#include "engine/core/Component.h"

// The root component of a ScrollRectView's node template: shows the item of an index. The list
// calls it whenever it places the node, also again for the same index while the list scrolls.
class ScrollRectNode : public eng::Component {
public:
    virtual void ShowIndex(int index) = 0;
};
