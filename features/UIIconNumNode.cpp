/*
 * Registers the icon-and-number widget for templates and maps its two references to the template
 * keys that fill them.
 */
#include "features/UIIconNumNode.h"

#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

BG_UI_COMPONENT(UIIconNumNode, "UIIconNumNode");

void UIIconNumNode::DescribeFields(eng::ui::FieldSet<UIIconNumNode>& f) {
    f.Field("icon", &UIIconNumNode::icon).Field("num_txt", &UIIconNumNode::num_txt);
}
