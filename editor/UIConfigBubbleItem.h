#pragma once
#include <functional>

#include "board/ItemType.h"
#include "engine/core/Component.h"
#include "engine/ui/Fields.h"

namespace eng::ui {
class InputField;
}

// One kind's weight in a shoot-weight row of the editor: its bubble picture and the weight
// field (the end of an edit reports the typed text).
class UIConfigBubbleItem : public eng::Component {
public:
    static constexpr const char* kBubbleImg = "bubble_img";
    static constexpr const char* kNumInput = "num_input";

    ItemType Type = ItemType::BubbleRed;
    std::function<void(ItemType, const std::string&)> OnWeightEdited;

    static void DescribeFields(eng::ui::FieldSet<UIConfigBubbleItem>& f);
    // Once, when its row is made: the picture of its kind and the field's handler.
    void Init();
    void Show(int weight);
    eng::ui::InputField* Input();
};
