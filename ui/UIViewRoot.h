#pragma once
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

// STAND-IN until the view manager lands: only what the foundation reads of the UI root. The
// view manager's own UIViewRoot (loading views, warm-up text, layers) replaces this file.
class UIViewRoot : public eng::Component {
public:
    // The live UI root; null until one is created.
    static inline UIViewRoot* Instance = nullptr;

    // Height of the layer rectangle in UI units: the design height while the root's canvas
    // scaler fits the portrait design area.
    float LayerRectHeight = eng::kDesignHeight;

    // The safe-area insets as parts of the screen height (ScreenAdapter).
    float GetSafeAreaTop() const;
    float GetSafeAreaBottom() const;

protected:
    void OnAttach() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
