#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Binding.h"

namespace eng::ui {
class Canvas;
class GraphicRaycaster;
}  // namespace eng::ui

// The component on the root of every screen's template. The view manager (UIMgr) calls its
// hooks in this order: OnInit once after the template is instantiated; per open OnRefreshText,
// OnShow, then OpenAnim (animated opens); OnUpdate every frame while open; per close CloseAnim
// (animated closes), then OnHide; OnViewDestroy when the object goes.
//
// A screen's binding class derives from it and names its nodes once (paths as constants, the
// same constants in its BG_UI_BINDING table); the view class derives from the binding:
//   class UIGuideOkViewBinding : public UIViewBase {
//   public:
//       static constexpr const char* kOkBtn = "show_rect/ok_btn";
//       eng::Node* ok_btn() { return Binding().GetNode(kOkBtn); }
//   };
//   BG_UI_BINDING(UIGuideOkViewBinding, "KTV_UI_GUIDE_OK", {{UIGuideOkViewBinding::kOkBtn, Kind<Button>()}});
class UIViewBase : public eng::Component {
public:
    // The view's own raycaster on layers 7 to 11 (enabled only while the screen is open); null
    // on layers 1 to 6. Set by the view manager when it loads the view.
    eng::Ref<eng::ui::GraphicRaycaster> GR;

    // The canvas of the view's object, added on first use.
    virtual eng::ui::Canvas* GetCanvas();
    // Once, right after the template is instantiated. The base binds the node lookups to the
    // view's root; overrides call it first.
    virtual void OnInit();
    // When the view object is destroyed; the base drops every cached lookup.
    virtual void OnViewDestroy();
    // On an animated open after OnShow, and an animated close before OnHide. Input is blocked
    // and the screen busy until the routine ends. The defaults end at once.
    virtual eng::Routine OpenAnim();
    virtual eng::Routine CloseAnim();
    virtual void OnShow() {}
    virtual void OnHide() {}
    // On every open and for every loaded view when the language changes: fixed texts by key.
    virtual void OnRefreshText() {}
    // Every frame while the screen is open.
    virtual void OnUpdate() {}

    // The common button behaviour: a tap on the node plays the common button sound, then runs
    // the handler (through the node's ZEventListener). Null nodes are ignored.
    static void BindClick(eng::Node* button, std::function<void()> handler);
    void BindClick(std::string_view path, std::function<void()> handler);
    // The common button sound alone, for handlers bound some other way.
    static void PlayButtonSound();

    // The popup animations every popup shares: the pop-scale sequence on the panel and the
    // empty close sequence.
    static eng::Routine PopScaleAnim(eng::Node* panel);
    static eng::Routine EmptyAnim();

protected:
    // Lookups by path under the view's root, cached (bound by OnInit).
    eng::ui::NodeBinding& Binding() { return _binding; }
    template <class T>
    T* Get(std::string_view path) {
        return _binding.Get<T>(path);
    }
    eng::Node* Find(std::string_view path) { return _binding.GetNode(path); }

    void OnDestroy() override;

private:
    eng::ui::NodeBinding _binding;
    eng::Ref<eng::ui::Canvas> _canvas;
};
