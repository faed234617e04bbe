#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"

namespace eng {
class Node;
}
namespace eng::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui
namespace VertexEffect {
class CircleOutline;
}

// One day of the sign-in calendar (KTV_UI_SIGN_NORMAL_NODE, KTV_UI_SIGN_SEVEN_NODE): the
// caption in the day's colour, the reward, a check once claimed this week and the day's border
// while still to come. Every part is optional in the template.
class UISignNodeView : public eng::Component {
public:
    eng::Ref<eng::ui::Image> ui_sign_bg_normal;
    eng::Ref<eng::ui::Text> day_txt;
    eng::Ref<VertexEffect::CircleOutline> day_txt_outline;
    eng::Ref<eng::ui::Image> award_icon;
    eng::Ref<eng::ui::Text> award_txt;
    eng::Ref<eng::Node> check;
    eng::Ref<eng::ui::Image> border;
    eng::Ref<eng::ui::RectTransform> border_rect;
    eng::Ref<eng::ui::CanvasGroup> border_cg;
    // One border per day index.
    std::vector<eng::SpritePtr> border_sps;
    static void DescribeFields(eng::ui::FieldSet<UISignNodeView>& f);

    // The caption outline of each day index.
    static const std::array<eng::Color, 7> _dayColors;

    // Shows the cell as day `day` (0..6) of the calendar as of the stored SignIndex.
    void SetDay(int day);
    void RefreshText();
    // Today's highlight: eleven shakes of the border, then it folds down and fades out. The
    // caller waits on the returned sequence.
    eng::Sequence PlayTodayAnim();

    int Day() const { return _day; }

private:
    eng::Color _dayColor() const;
    int _day = 0;
};
