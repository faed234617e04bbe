#pragma once
namespace eng {
class Node;
}

namespace eng::ui {

// A root canvas for screens: a rect, a screen-space canvas on "UI1" with a 720x1280 scaler
// matching the width, and a raycaster.
Node* CreateRootCanvas(const char* name = "UIRoot");

// The toolkit's sample dialog (template SAMPLE_UI) under `canvas` (a new root canvas when
// null): a list of 50 rows, a slider, an input field and two buttons, wired to log lines.
// With holdOk the OK button is held down (a capture shows its pressed look).
Node* ShowSampleScreen(Node* canvas = nullptr, bool holdOk = false);

}  // namespace eng::ui
