/*
 * Runs one row of the seed list: it shows an entry's times and seed and turns edits and button
 * presses into changes of the selected country's list in EditorMgr. The row keeps just an index
 * and looks the entry up again for each action, so it acts on whatever the list holds there now,
 * or does nothing when the index is out of range. Changes of times, order or length are announced
 * with OnEditorRefreshSeeds; a new seed value is not.
 */
#include "editor/EditorSeedItem.h"

#include <functional>
#include <utility>

#include "board/BubbleGrid.h"
#include "core/ZEventListener.h"
#include "core/ZEventSystem.h"
#include "editor/EditorFieldText.h"
#include "editor/EditorMgr.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(EditorSeedItem, "EditorSeedItem");

namespace {

ui::InputField* InputAt(eng::Node* root, const char* path) {
    eng::Node* n = root->Find(path);
    return n ? n->GetComponent<ui::InputField>() : nullptr;
}

// The selected country's list, null when it has none (never made here).
std::vector<EditorSeedEntry>* SelectedList() {
    EditorMgr& editor = EditorMgr::Instance();
    // Bound by reference because the caller gets a pointer into Seeds itself; a copy would be gone
    // on return.
    for (auto& [country, list] : editor.Seeds)
        if (country == editor.SelectedCountry) return &list;
    return nullptr;
}

}  // namespace

// Call once per row: a second call would add the edit listeners again, while the click handlers
// would just be replaced.
void EditorSeedItem::Init() {
    const std::pair<const char*, const char*> labels[] = {{kTryTxt, "Try"}, {kDelTxt, "Del"}};
    for (const auto& [path, label] : labels)
        if (eng::Node* t = node()->Find(path))
            if (auto* text = t->GetComponent<ui::Text>()) text->setText(label);
    if (ui::InputField* in = InputAt(node(), kTimesInput))
        in->onEndEdit.AddListener([this](const std::string& text) { OnTimesEdited(text); });
    if (ui::InputField* in = InputAt(node(), kSeedInput))
        in->onEndEdit.AddListener([this](const std::string& text) { OnSeedEdited(text); });
    const std::pair<const char*, std::function<void()>> buttons[] = {{kUpBtn, [this] { Move(-1); }},
                                                                      {kDownBtn, [this] { Move(1); }},
                                                                      {kPlayBtn, [this] { OnPlayClick(); }},
                                                                      {kDeleteBtn, [this] { OnDeleteClick(); }}};
    for (const auto& [path, fn] : buttons)
        if (ZEventListener* l = ZEventListener::Get(node()->Find(path))) l->OnClick = fn;
}

void EditorSeedItem::SetSeed(int index) {
    _index = index;
    Refresh();
}

// The comparison is made in int, so an unbound -1 is refused, as is index 3 in a list of three.
// The pointer goes into the vector, so don't keep it past an erase or an event that may reorder
// the list.
EditorSeedEntry* EditorSeedItem::Entry() const {
    std::vector<EditorSeedEntry>* list = SelectedList();
    if (!list || _index < 0 || _index >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[static_cast<size_t>(_index)];
}

void EditorSeedItem::Refresh() {
    EditorSeedEntry* entry = Entry();
    if (!entry) return;
    if (ui::InputField* in = InputAt(node(), kTimesInput)) in->SetTextWithoutNotify(std::to_string(entry->Times));
    if (ui::InputField* in = InputAt(node(), kSeedInput)) in->SetTextWithoutNotify(std::to_string(entry->Seed));
}

void EditorSeedItem::OnTimesEdited(const std::string& text) {
    EditorSeedEntry* entry = Entry();
    if (!entry) return;
    entry->Times = EditorFieldText::AbsOrZero(text);
    // Shows the number as it was stored, and does so before the event, after which this index may
    // hold another entry.
    Refresh();
    ZEventSystem::Dispatch(EventType::OnEditorRefreshSeeds);
}

void EditorSeedItem::OnSeedEdited(const std::string& text) {
    EditorSeedEntry* entry = Entry();
    if (!entry) return;
    entry->Seed = EditorFieldText::AbsOrZero(text);
    Refresh();
}

void EditorSeedItem::Move(int step) {
    std::vector<EditorSeedEntry>* list = SelectedList();
    if (!list || !Entry()) return;
    const int other = _index + step;
    if (other < 0 || other >= static_cast<int>(list->size())) return;
    auto& a = (*list)[static_cast<size_t>(_index)];
    auto& b = (*list)[static_cast<size_t>(other)];
    // With times 3, 3, 5 the row at index 1 can move up but not down.
    if (a.Times != b.Times) return;
    std::swap(a, b);
    ZEventSystem::Dispatch(EventType::OnEditorRefreshSeeds);
}

void EditorSeedItem::OnPlayClick() {
    if (EditorSeedEntry* entry = Entry()) EditorMgr::Instance().TestPlay(1, entry->Seed);
}

void EditorSeedItem::OnDeleteClick() {
    std::vector<EditorSeedEntry>* list = SelectedList();
    if (!list || !Entry()) return;
    // Entry() has confirmed the index, which erase needs. Later entries shift down by one, so
    // their rows have to be bound again.
    list->erase(list->begin() + _index);
    ZEventSystem::Dispatch(EventType::OnEditorRefreshSeeds);
}
