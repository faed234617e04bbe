#pragma once
#include "board/CollectType.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

// The counter of collected items the home screen flies into its collect panel: the goal
// picture, "x{0}" and the "doubled" mark, over an idle glow with a trail for the flight.
//
//   counter->SetInfo(CollectType::Bubble, 12, true);   // the bubble, "x12", the x2 mark
class UICollectActivityItemInfo : public eng::Component {
public:
    eng::Ref<eng::ui::Image> IconImg;
    eng::Ref<eng::ui::Text> NumTxt;
    eng::Ref<eng::ui::Image> Double;
    eng::Ref<eng::Node> EffectIdle, EffectTrail;
    int Type = 0;
    int Num = 0;
    static void DescribeFields(eng::ui::FieldSet<UICollectActivityItemInfo>& f);

    void SetInfo(CollectType kind, int count, bool doubled);
    // The counter's canvas sorts above its view (order + 2), its particles just below it (+ 1).
    void SetSorting(int sortingLayer, int order);
    void SetIdleEffect(bool on);
    void SetTrailEffect(bool on);
};
