#pragma once
// Internal: the toolkit's process-wide state, reset with the engine (ResettableState).
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/ResetHooks.h"

namespace eng::ui {

class UIBehaviour;
class RectTransform;
class LayoutGroup;
class Canvas;
class Graphic;

struct UIState {
    bool installed = false;
    uint64_t epoch = 1;
    // Ticked behaviours; removed slots are null until compacted.
    std::vector<UIBehaviour*> ticking;
    bool ticksRunning = false;
    // Layout work.
    std::vector<Ref<RectTransform>> dirtyRects;
    std::vector<Ref<LayoutGroup>> dirtyGroups;
    std::vector<Canvas*> rootCanvases;
    // The indexes in rootCanvases of the root canvases, for one ancestry epoch (0: none yet):
    // the two flushes of every frame fit those and skip the nested ones.
    std::vector<size_t> rootIndexes;
    uint64_t rootIndexesEpoch = 0;
    bool flushing = false;
    // Every active, enabled graphic that is a raycast target.
    std::vector<Graphic*> raycastables;
};

// Inline: every graphic and rect asks for it several times a drawn frame.
inline UIState& State() {
    static UIState& s = ResettableState<UIState>();
    return s;
}

// The layout work lists (engine/ui/UISystem.cpp).
struct LayoutQueue {
    static void Add(RectTransform* r);
    static void Add(LayoutGroup* g);
    static void Flush();
};

}  // namespace eng::ui
