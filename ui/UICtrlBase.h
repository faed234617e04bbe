#pragma once
#include "core/ZLog.h"
#include "engine/core/Ref.h"
#include "ui/UIArgs.h"
#include "ui/UIId.h"
#include "ui/UIViewBase.h"

// The controller of one screen: a plain object the view manager creates once and keeps for the
// run. It receives the open arguments (SetArgs, before OnOpen) and listens to game events while
// the screen is open: subscribe in OnOpen, unsubscribe in OnClose. Because an animated close
// keeps IsOpen set until its animation has ended, events are heard until then.
class UICtrlBase {
public:
    virtual ~UICtrlBase() = default;

    // True from the moment an open has loaded and placed the view until the close has ended
    // (after the close animation).
    bool IsOpen = false;
    // True while the open or the close animation runs; the view manager refuses requests then.
    bool IsBusy = false;

    // The screen this controller belongs to (set by the view manager at registration).
    UIId Id() const { return _id; }
    // The arguments of the latest open, as given.
    const UIArgs& LastOpenArgs() const { return _lastArgs; }

    virtual UIViewBase* GetView() const = 0;
    virtual void SetView(UIViewBase* view) = 0;
    virtual void ClearView() = 0;
    // The open arguments, in the order the screen fixes. A short or empty list is normal:
    // every missing entry takes its default (UIArg<T>(Id(), args, i, def)).
    virtual void SetArgs(const UIArgs& args) {}
    virtual void OnOpen() {}
    virtual void OnClose() {}
    // The view manager refused an open of this screen (it was open or busy). A screen whose
    // requests must not be lost keeps them and answers them from TakeQueuedRequest, which the
    // manager asks every frame while the screen is closed and idle. Requests are queued here
    // only: the manager looks at a closed screen again only after refusing it.
    virtual void OnOpenRefused(const UIArgs& args) {}
    virtual bool HasQueuedRequests() const { return false; }
    virtual bool TakeQueuedRequest(UIArgs& args) { return false; }

private:
    friend class UIMgr;
    UIId _id = UIId::None;
    UIArgs _lastArgs;
};

// The controller of a screen whose view class is TView. SetView refuses a view of another class
// (a template paired with the wrong screen) with an error line.
template <class TView>
class UICtrl : public UICtrlBase {
public:
    UIViewBase* GetView() const override { return _view.get(); }
    void SetView(UIViewBase* view) override {
        auto* typed = dynamic_cast<TView*>(view);
        if (view && !typed) ZLog::ErrorFormat("UICtrl.SetView failed, ui {0} got a view of another class", ToString(Id()));
        _view = typed;
    }
    void ClearView() override { _view = nullptr; }
    // The typed view, null until it is loaded (and after it was destroyed).
    TView* View() const { return _view.get(); }

private:
    eng::Ref<TView> _view;
};
