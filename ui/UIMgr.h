#pragma once
#include <map>

#include "core/Singleton.h"
#include "ui/UICtrlBase.h"
#include "ui/UIId.h"

// STAND-IN until the view manager lands: only the controller lookup that GameUtil::WaitUIClosed
// needs. The view manager's own UIMgr replaces this file (it registers its controllers itself;
// RegisterCtrl is how the stand-in gets them).
class UIMgr : public Singleton<UIMgr> {
public:
    // The controller registered for the id, or null; no effect.
    UICtrlBase* GetCtrl(UIId id) const {
        auto it = _ctrls.find(id);
        return it == _ctrls.end() ? nullptr : it->second;
    }
    // Null removes the id's controller.
    void RegisterCtrl(UIId id, UICtrlBase* ctrl) {
        if (ctrl) _ctrls[id] = ctrl;
        else _ctrls.erase(id);
    }

private:
    friend class Singleton<UIMgr>;
    UIMgr() = default;
    std::map<UIId, UICtrlBase*> _ctrls;
};
