#include "ui/CombackBubbleInfo.h"

#include <algorithm>
#include <string>

#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Text.h"

BG_UI_COMPONENT(CombackBubbleInfo, "CombackBubbleInfo");

void CombackBubbleInfo::DescribeFields(eng::ui::FieldSet<CombackBubbleInfo>& f) {
    f.Field("CountText", &CombackBubbleInfo::CountText);
}

void CombackBubbleInfo::SetBubbleCount(int count) {
    _count = std::clamp(count, 1, 9);
    if (eng::ui::Text* t = CountText.get()) t->setText(std::to_string(_count));
}
