#pragma once
#include <string>
#include <vector>

#include "board/ItemType.h"

#include "engine/core/Component.h"

struct EditorShootWeight;
class UIConfigBubbleItem;
namespace eng::ui {
class InputField;
}

// A shoot-weight row of the editor's config panel, bound to one of EditorMgr's tables by its
// index (so a grown list never leaves it pointing at a moved table). Serial 0 is the default
// table: "默认", read-only, without a delete button.
class UIEditorConfigItem : public eng::Component {
public:
    static constexpr const char* kSerialInput = "serial_input";
    static constexpr const char* kDeleteBtn = "delete_btn";
    static constexpr const char* kDeleteTxt = "delete_btn/delete_txt";
    static constexpr const char* kBubbles = "bubbles_rect";
    static constexpr const char* kDefaultSerial = "默认";

    // Once, when the row is made from its template.
    void Init();
    void SetConfig(int index);
    // The bound table; null when unbound or the index is gone.
    EditorShootWeight* Config() const;
    void Refresh();
    void SetWeight(ItemType kind, int weight);
    void OnSerialEdited(const std::string& text);
    void OnDeleteClick();

private:
    int _index = -1;
    std::vector<UIConfigBubbleItem*> _bubbles;
};
