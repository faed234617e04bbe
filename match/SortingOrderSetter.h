#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Fields.h"

// A decoration set in templates: when its object first goes live, the object's drawable (its
// sprite, line, particles or skeleton) gets this sorting order.
//
//   "comps": [{"type": "SortingOrderSetter", "sortingOrder": 3}]
class SortingOrderSetter : public eng::Component {
public:
    int sortingOrder = 0;
    static void DescribeFields(eng::ui::FieldSet<SortingOrderSetter>& f);

protected:
    void OnEnable() override;

private:
    bool _started = false;
};
