#pragma once
#include <map>

#include "core/ResIds.h"
#include "ui/UIId.h"

// One screen's record: the UI layer its view lives on (1..11; 1..6 under the back canvas,
// 7..11 under the front root), its sorting order there, whether the safe-area insets pull its
// rect in, whether it raises the dim background while open, and its view template.
class UI {
public:
    UI(UIId id, int layer, int sort, bool hasSafeArea, bool hasBg, PrefabName resName)
        : ID(id), Layer(layer), Sort(sort), HasSafeArea(hasSafeArea), HasBg(hasBg), ResName(resName) {}

    const UIId ID;
    const int Layer;
    const int Sort;
    const bool HasSafeArea;
    const bool HasBg;
    const PrefabName ResName;
};

// The screen table: one record per screen id 1..58, built once and read by the view manager
// through ConfigMgr::GetUIConfig.
class UITable {
public:
    UITable();
    // The record of a screen, or null for None and any value outside 1..58.
    const UI* GetUI(UIId id) const;
    const std::map<UIId, UI>& All() const { return _table; }

private:
    std::map<UIId, UI> _table;
};
