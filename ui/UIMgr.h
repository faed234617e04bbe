#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/IUpdatable.h"
#include "core/ProcessCtrl.h"
#include "core/Singleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/UIArgs.h"
#include "ui/UICtrlBase.h"
#include "ui/UIId.h"

class UI;

// Opens and closes every screen by its UIId. It owns one controller per screen (ids 1..58,
// made by its constructor from UIScreens, placeholders for the screens not built yet), makes a
// screen's view from its template on first use and keeps it, parked at x 9999 and switched off
// while closed (Node::SetParked: not drawn, still active and ticked).
// The screen table (ConfigMgr::GetUIConfig) gives each view its layer (1..6 under the back
// canvas, 7..11 under the front root with a raycaster of its own), sorting order, safe-area
// inset and whether it dims what lies below.
//
//   UIMgr::Instance().Open(UIId::Level, MakeUIArgs(level, false));   // animated
//   UIMgr::Instance().Close(UIId::Level);
//   co_await GameUtil::WaitUIClosed(UIId::Level);
//
// Refusals answer false and log: Error for faults (no controller, no record, no template, no
// view component), Warn for harmless repeats, Log for requests made while the screen animates.
class UIMgr : public Singleton<UIMgr>, public IUpdatable {
public:
    static constexpr int LayerCount = 11;
    static constexpr eng::Vec3 HiddenPos{9999, 0, 0};
    static constexpr eng::Vec3 ShownPos{0, 0, 0};

    // While set, opening and closing leave the dim background's counter alone (one dimmed popup
    // replacing another keeps the screen dimmed through the swap).
    bool LockBg = false;

    bool Open(UIId id, const UIArgs& args = {});
    bool OpenImmediately(UIId id, const UIArgs& args = {});
    bool Close(UIId id);
    bool CloseImmediately(UIId id);

    UICtrlBase* GetCtrl(UIId id) const;
    bool IsUIOpen(UIId id) const;
    // False as soon as a screen is open that is not in the list.
    bool IsNoUIOpenExcept(const std::vector<UIId>& ids) const;
    // Loads the view without showing it.
    void PreloadUI(UIId id);

    // Closes every open screen with its animation; ends when all of them are closed. Screens
    // still busy opening are asked again every frame.
    eng::Routine CloseAll();
    void CloseAllImmediately();
    eng::Routine CloseAllAndDestroy();
    void CloseAllImmediatelyAndDestroy();
    // Destroys every loaded view (the screens' open flags stay as they are).
    void DestroyAll();
    // Every loaded view sets its fixed texts again (after a language change).
    void RefreshAllTexts();

    void OnUpdate() override;

    // The show counter of an even layer (1..11), for tests.
    int SortCounter(int layer) const;

private:
    friend class Singleton<UIMgr>;
    UIMgr();

    bool _open(UIId id, bool immediate, const UIArgs& args);
    bool _loadUI(UICtrlBase* ctrl, const UI* record);
    bool _showUI(UICtrlBase* ctrl, const UI* record);
    bool _close(UIId id, bool immediate);
    void _finishClose(UICtrlBase* ctrl);
    static void _park(UIViewBase* view);
    std::vector<UIId> _collectOpenIds() const;
    void _closeListImmediately(const std::vector<UIId>& ids);
    void _ensureTicking();

    // The animations hold their cleanup in their frame: stopping one (a scene switch stops
    // every routine) hands the screen back here, and the next tick unblocks the input, clears
    // the busy flag and finishes an abandoned close.
    struct Abandoned {
        UIId id;
        bool closing;
    };
    struct AnimGuard;
    // The open (closing false) or close animation of a screen, input blocked and busy meanwhile.
    static eng::Routine _animRoutine(UIId id, bool closing, uint64_t generation);
    static eng::Routine _closeListRoutine(std::vector<UIId> ids, uint64_t generation);
    static eng::Routine _closeAllAndDestroyRoutine(uint64_t generation);
    static UIMgr* _live(uint64_t generation);
    void _settleAbandoned();

    std::array<int, LayerCount> _sortCounters;
    std::vector<std::unique_ptr<UICtrlBase>> _ctrls;  // index id - 1, in id order
    // Bit id - 1: the screens the tick looks at, those open and those that were refused (they
    // may hold queued requests); a closed one with nothing queued leaves at its next tick.
    uint64_t _ticked = 0;
    void _tickAlso(const UICtrlBase* ctrl);
    std::vector<Abandoned> _abandoned;
    uint64_t _generation = 0;
    eng::Ref<ProcessCtrl> _tickHost;
};
