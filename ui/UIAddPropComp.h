#pragma once
#include "core/PropType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"

namespace eng::ui {
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

// A counter that coins or boosters fly into: the kind's icon and a number that grows with a
// coin sound and a little shake each time an amount arrives. The count lives in its text.
//
//   counter->SetProp(PropType::Coin, 1200);
//   counter->AddCount(50);   // "1250", sound, shake
class UIAddPropComp : public eng::Component {
public:
    eng::Ref<eng::ui::RectTransform> SelfRect;
    eng::Ref<eng::ui::Image> PropImg;
    eng::Ref<eng::ui::Text> CoinTxt;
    static void DescribeFields(eng::ui::FieldSet<UIAddPropComp>& f);

    void SetProp(PropType kind, int count);
    void AddCount(int amount);
    // The number the text shows; 0 when it holds none (before any SetProp).
    int ShownCount() const;
    const eng::Tween& Shake() const { return _shake; }

protected:
    void OnDestroy() override;

private:
    eng::Tween _shake;
};
