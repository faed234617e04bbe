/*
 * Shows one shoot-weight table of EditorMgr as a row and writes the row's edits back. Init wires
 * the controls once, SetConfig binds an index, and each handler then looks the table up again
 * through Config. Edits change the table first and then call Refresh, which redraws the whole row,
 * while deletion only dispatches an event carrying the table.
 */
#include "editor/UIEditorConfigItem.h"

#include "board/BubbleGrid.h"
#include "core/ZEventListener.h"
#include "core/ZEventSystem.h"
#include "editor/EditorFieldText.h"
#include "editor/EditorMgr.h"
#include "editor/UIConfigBubbleItem.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(UIEditorConfigItem, "UIEditorConfigItem");

namespace {
ui::InputField* InputAt(eng::Node* root, const char* path) {
    eng::Node* n = root->Find(path);
    return n ? n->GetComponent<ui::InputField>() : nullptr;
}
}  // namespace

// Runs once per row: a second call would add another listener to the serial field.
void UIEditorConfigItem::Init() {
    if (eng::Node* t = node()->Find(kDeleteTxt))
        if (auto* text = t->GetComponent<ui::Text>()) text->setText("Del");
    if (ZEventListener* l = ZEventListener::Get(node()->Find(kDeleteBtn))) l->OnClick = [this] { OnDeleteClick(); };
    if (ui::InputField* in = InputAt(node(), kSerialInput))
        in->onEndEdit.AddListener([this](const std::string& text) { OnSerialEdited(text); });
    _bubbles.clear();
    if (eng::Node* list = node()->Find(kBubbles))
        for (const auto& child : list->children())
            if (auto* b = child->GetComponent<UIConfigBubbleItem>()) {
                b->OnWeightEdited = [this](ItemType kind, const std::string& text) {
                    SetWeight(kind, EditorFieldText::AbsOrZero(text));
                };
                b->Init();
                _bubbles.push_back(b);
            }
}

void UIEditorConfigItem::SetConfig(int index) {
    _index = index;
    Refresh();
}

EditorShootWeight* UIEditorConfigItem::Config() const {
    auto& configs = EditorMgr::Instance().Configs;
    // A row left over after its table was removed ends here with null, and its callers then do
    // nothing.
    if (_index < 0 || _index >= static_cast<int>(configs.size())) return nullptr;
    return &configs[static_cast<size_t>(_index)];
}

void UIEditorConfigItem::Refresh() {
    EditorShootWeight* config = Config();
    if (!config) return;
    const bool isDefault = config->Serial <= 0;
    if (ui::InputField* in = InputAt(node(), kSerialInput)) {
        in->readOnly = isDefault;
        // Set without a notification, so a redraw does not come back as an edit through
        // OnSerialEdited.
        in->SetTextWithoutNotify(isDefault ? std::string(kDefaultSerial) : std::to_string(config->Serial));
    }
    if (eng::Node* del = node()->Find(kDeleteBtn); del && del->activeSelf() != !isDefault) del->SetActive(!isDefault);
    for (UIConfigBubbleItem* b : _bubbles) b->Show(config->Get(b->Type));
}

void UIEditorConfigItem::SetWeight(ItemType kind, int weight) {
    EditorShootWeight* config = Config();
    if (!config) return;
    config->Set(kind, weight);
    Refresh();
}

void UIEditorConfigItem::OnSerialEdited(const std::string& text) {
    EditorShootWeight* config = Config();
    if (!config) return;
    config->Serial = EditorFieldText::AbsOrZero(text);
    Refresh();
}

void UIEditorConfigItem::OnDeleteClick() {
    EditorShootWeight* config = Config();
    // A Serial of 0 or less marks the default table, which is never deleted from here.
    if (!config || config->Serial <= 0) return;
    // The pointer stays good only until a listener erases from Configs, so nothing may use it
    // after this call.
    ZEventSystem::Dispatch(EventType::OnEditorDeleteConfig, static_cast<const EditorShootWeight*>(config));
}
