#pragma once
#include <string>

#include "core/PropType.h"
#include "core/ResIds.h"
#include "core/RewardItem.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

// One reward cell of the collect activity: an icon with "x300" or "x15min", or a star box or
// level box drawn as a skeleton resting in its set-up pose until PlayOpen ("animation2"). The
// home panel, the detail popup and the claim popup each hold one.
//
//   cell->SetAward({PropType::LimitDoubleBubble, 15});   // the double-bubble icon, "x15min"
class UICollectActivityAwardInfo : public eng::Component {
public:
    eng::Ref<eng::ui::Image> AwardIcon;
    eng::Ref<eng::ui::Text> AwardCountTxt;
    eng::Ref<eng::Node> StarBox, LevelBox;
    eng::Ref<eng::Node> EffectIdle, EffectTrail, EffectExplode;
    int Type = static_cast<int>(PropType::None);
    int Num = 0;
    static void DescribeFields(eng::ui::FieldSet<UICollectActivityAwardInfo>& f);

    void SetAward(const RewardItem& award);
    // The cell's canvas sorts above its view (order + 2), its particles just below it (+ 1).
    void SetSorting(int sortingLayer, int order);
    // The box opens: "animation2" on the star box when it shows, else on the level box.
    void PlayOpen();
    void ShowIdleEffect(bool on);
    void ShowTrailEffect(bool on);

    // The icon of a plain reward kind (limited kinds share their base kind's); None for others.
    static SpriteName IconOf(PropType kind);
    // "" for a box, "x{0}min" for a limited kind, "x{0}" otherwise.
    static std::string CountText(PropType kind, int count);
};
