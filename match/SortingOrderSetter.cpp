/*
 * Copies the template's sorting order to the object's drawable once, on the first enable.
 */
#include "match/SortingOrderSetter.h"

#include "engine/core/Node.h"
#include "engine/render/Draw.h"
#include "engine/ui/ComponentRegistry.h"

BG_UI_COMPONENT(SortingOrderSetter, "SortingOrderSetter");

void SortingOrderSetter::DescribeFields(eng::ui::FieldSet<SortingOrderSetter>& f) {
    f.Field("sortingOrder", &SortingOrderSetter::sortingOrder);
}

void SortingOrderSetter::OnEnable() {
    // Later enables leave the drawable alone, so an order set since then stays.
    if (_started) return;
    _started = true;
    if (auto* drawable = node()->GetComponent<eng::Drawable>()) drawable->sortingOrder = sortingOrder;
}
