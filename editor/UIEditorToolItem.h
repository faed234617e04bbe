#pragma once
#include "editor/EditorTool.h"
#include "engine/core/Component.h"

namespace eng {
class Node;
}

// One palette button of the editor view: the tool it selects and its "select" frame, shown
// only on the selected tool's button.
class UIEditorToolItem : public eng::Component {
public:
    static constexpr const char* kSelect = "select";
    static constexpr const char* kIcon = "icon_rect";

    EditorTool Tool = EditorTool::Delete;

    void SetSelected(bool on);
    bool IsSelected() const;
    // Stacks the kind's own pictures (its item's sprites, as the board shows it) in icon_rect;
    // false when the kind's item shows none.
    bool ShowKindIcon();

private:
    eng::Node* _select();
};
