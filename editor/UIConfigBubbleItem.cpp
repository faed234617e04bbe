/*
 * Fills in one weight cell and passes finished edits on to its owner, without parsing or storing
 * the weight itself.
 */
#include "editor/UIConfigBubbleItem.h"

#include "board/ItemTraits.h"
#include "core/ResRef.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(UIConfigBubbleItem, "UIConfigBubbleItem");

void UIConfigBubbleItem::DescribeFields(ui::FieldSet<UIConfigBubbleItem>& f) { f.Field("Type", &UIConfigBubbleItem::Type); }

ui::InputField* UIConfigBubbleItem::Input() {
    eng::Node* n = node()->Find(kNumInput);
    return n ? n->GetComponent<ui::InputField>() : nullptr;
}

// Type must be set before this call, since the picture is chosen here.
void UIConfigBubbleItem::Init() {
    if (eng::Node* n = node()->Find(kBubbleImg))
        if (auto* img = n->GetComponent<ui::Image>())
            img->setSprite(ResRef::GetBubbleColorSprite(static_cast<int>(TraitsOf(Type).Color)));
    if (ui::InputField* in = Input())
        in->onEndEdit.AddListener([this](const std::string& text) {
            // The callback and Type are read when the edit ends, so the owner may set
            // OnWeightEdited after Init.
            if (OnWeightEdited) OnWeightEdited(Type, text);
        });
}

void UIConfigBubbleItem::Show(int weight) {
    if (ui::InputField* in = Input()) in->SetTextWithoutNotify(std::to_string(weight));
}
