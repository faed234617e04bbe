#pragma once
#include <optional>

#include "core/RewardItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"

namespace eng {
class Node;
}
namespace eng::ui {
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

// One cell of a reward list: the icon, the localized name and "x{count}" on a back plate.
class UIAwardsNodeView : public eng::Component {
public:
    eng::Ref<eng::ui::Text> item_name_txt;
    eng::Ref<eng::ui::Image> icon_img;
    eng::Ref<eng::ui::Text> item_num_txt;
    eng::Ref<eng::Node> back_go;
    eng::Ref<eng::ui::RectTransform> self_rect;
    static void DescribeFields(eng::ui::FieldSet<UIAwardsNodeView>& f);

    void SetAward(const RewardItem& award);
    // The name again (after a language change); nothing before the first SetAward.
    void RefreshName();
    void HideBack();
    const std::optional<RewardItem>& Award() const { return _award; }

private:
    std::optional<RewardItem> _award;
};
