#pragma once
#include <functional>
#include <memory>

#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// Stand-ins for the screens not built yet, so every flow can be walked through: each id without
// a controller in UIScreens gets one of these, and its template (data/templates/KTV_UI_*.json)
// uses one of the placeholder templates. A screen task replaces both: its BG_UI_SCREEN line
// takes the id, its template file takes the name.
//   - popups: a clean panel with the screen's name, a close and an OK button (both close);
class UIPlaceholders {
public:
    static std::unique_ptr<UICtrlBase> MakeCtrl(UIId id);
};

// A placeholder popup (template UI_PLACEHOLDER_POPUP).
class UIPlaceholderViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kPanel = "panel_rect";
    static constexpr const char* kTitle = "panel_rect/title_img/title_txt";
    static constexpr const char* kClose = "panel_rect/close_btn";
    static constexpr const char* kOk = "panel_rect/ok_btn";
};

class UIPlaceholderView : public UIPlaceholderViewBinding {
public:
    // The close action of the screen (set by its controller).
    std::function<void()> OnCloseClick;
    void OnInit() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;
};

// A placeholder scene view (template UI_PLACEHOLDER_SCENE): a full-screen picture.
class UIPlaceholderSceneView : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
};

// The controller of a placeholder popup: its close action closes the screen. It keeps the
// arguments it was last opened with, so flows that open the screen can be checked.
class UIPlaceholderCtrl : public UICtrl<UIPlaceholderView> {
public:
    void SetArgs(const UIArgs& args) override { LastArgs = args; }
    void OnOpen() override;

    UIArgs LastArgs;

protected:
    virtual void _onCloseClick();
};
