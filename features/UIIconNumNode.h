#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Component.h"
#include "engine/ui/Fields.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

// A widget of an icon and a number, both set in its template; it has no behaviour of its own.
//   "comps": [{"type": "UIIconNumNode", "icon": "node:icon_img", "num_txt": "node:num_txt"}]
class UIIconNumNode : public eng::Component {
public:
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> num_txt;
    static void DescribeFields(eng::ui::FieldSet<UIIconNumNode>& f);
};
