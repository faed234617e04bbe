/*
 * Registers the badge as a UI component, exposes its text to templates and keeps the stored count
 * in step with it.
 */
#include "ui/CombackBubbleInfo.h"

#include <string>

#include "core/ZLog.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Text.h"

BG_UI_COMPONENT(CombackBubbleInfo, "CombackBubbleInfo");

void CombackBubbleInfo::DescribeFields(eng::ui::FieldSet<CombackBubbleInfo>& f) {
    f.Field("CountText", &CombackBubbleInfo::CountText);
}

void CombackBubbleInfo::SetBubbleCount(int count) {
    eng::ui::Text* t = CountText.get();
    // The badge has pictures for 1 to 9 only.
    if (count < 1 || count > 9) {
        ZLog::ErrorFormat("Invalid bubble {0}", count);
        // A rejected count also clears the previous one: after 5, then 10, Count() returns 0.
        _count = 0;
        if (t) t->setText("");
        return;
    }
    _count = count;
    if (t) t->setText(std::to_string(count));
}
