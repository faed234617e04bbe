/*
 * Keeps one controller for each screen id and drives its screen through loading, opening, ticking,
 * closing and destruction. A view is instantiated on the first open or preload, then kept and
 * parked between uses until DestroyAll removes it. Opening loads and shows the view, hands over
 * the arguments and then starts the animation; closing plays the animation first and tears down at
 * its end. IsOpen and IsBusy on the controller decide which requests are accepted, and a refused
 * open may be queued by the controller and retried from OnUpdate. Animations and bulk closes run
 * as routines that can outlive the manager, so they carry its generation number and look it up
 * again after a wait.
 */
#include "ui/UIMgr.h"

#include <algorithm>
#include <bit>

#include "core/ConfigMgr.h"
#include "core/ProcessCtrl.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SortingLayers.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Template.h"
#include "ui/UIPlaceholders.h"
#include "ui/UIScreens.h"
#include "ui/UITable.h"
#include "ui/UIViewRoot.h"

namespace {
// The first manager gets 1, the next 2, and so on, so a routine started by an earlier manager
// finds that the current one is not its own.
uint64_t g_generations = 0;
// Ids are contiguous: the controller of id v sits at index v - 1 of _ctrls and owns bit v - 1 of
// _ticked.
constexpr int kFirstId = 1;
constexpr int kLastId = 58;
// The back layers share one sorting layer, so each gets a band of 1000 orders counted up from
// here. The bands stay apart only for Sort values from 0 to 999.
constexpr int kBackOrderBase = -30000;
static_assert(kLastId - kFirstId < 64, "UIMgr::_ticked holds one bit a screen");

void BlockInput() {
    if (UIViewRoot* root = UIViewRoot::Instance) root->BlockInput();
}
void UnblockInput() {
    if (UIViewRoot* root = UIViewRoot::Instance) root->UnblockInput();
}
// Accepts a null view, and a view on a back layer, whose GR is null.
void SetRaycaster(UIViewBase* view, bool on) {
    if (auto* gr = view ? view->GR.get() : nullptr) gr->setEnabled(on);
}
}  // namespace

// Lives in an animation's frame: unless the animation reached its end, its destruction (the
// routine was stopped) hands the screen back to the manager that started it.
struct UIMgr::AnimGuard {
    UIId id;
    bool closing;
    uint64_t generation;
    bool done = false;
    // Only records the screen. The hand-back waits for OnUpdate, so OnHide and OnClose do not run
    // while a routine's frame is being destroyed. If the manager has gone or been replaced,
    // nothing is recorded.
    ~AnimGuard() {
        if (done) return;
        if (UIMgr* mgr = _live(generation)) mgr->_abandoned.push_back({id, closing});
    }
};

// Controllers are built in id order, which GetCtrl's indexing relies on, and an id without a
// factory gets a placeholder so that no slot is left out.
UIMgr::UIMgr() {
    _generation = ++g_generations;
    _sortCounters.fill(-32768);
    _ctrls.reserve(kLastId);
    for (int v = kFirstId; v <= kLastId; ++v) {
        UIId id = static_cast<UIId>(v);
        UIScreens::Factory make = UIScreens::Find(id);
        std::unique_ptr<UICtrlBase> ctrl = make ? make() : UIPlaceholders::MakeCtrl(id);
        ctrl->_id = id;
        _ctrls.push_back(std::move(ctrl));
    }
    _ensureTicking();
}

UIMgr* UIMgr::_live(uint64_t generation) {
    if (!HasInstance()) return nullptr;
    UIMgr& mgr = Instance();
    return mgr._generation == generation ? &mgr : nullptr;
}

// Called at construction and again on every open, so a boot object that was absent or has been
// replaced is picked up at the next open. The comparison with _tickHost prevents a second
// registration with the same host.
void UIMgr::_ensureTicking() {
    ProcessCtrl* boot = ProcessCtrl::Instance;
    if (!boot || _tickHost.get() == boot) return;
    boot->AddUpdate(this, 2);
    _tickHost = boot;
}

UICtrlBase* UIMgr::GetCtrl(UIId id) const {
    int v = static_cast<int>(id);
    if (v < kFirstId || v > kLastId) return nullptr;
    return _ctrls[static_cast<size_t>(v - kFirstId)].get();
}

bool UIMgr::IsUIOpen(UIId id) const {
    UICtrlBase* ctrl = GetCtrl(id);
    if (!ctrl) {
        ZLog::ErrorFormat("UIMgr.IsUIOpen failed, ui {0} not registed", NameOrNumber(id));
        return false;
    }
    return ctrl->IsOpen;
}

// A screen playing its closing animation still counts as open, because IsOpen falls only in
// _finishClose.
bool UIMgr::IsNoUIOpenExcept(const std::vector<UIId>& ids) const {
    for (const auto& ctrl : _ctrls)
        if (ctrl->IsOpen && std::find(ids.begin(), ids.end(), ctrl->Id()) == ids.end()) return false;
    return true;
}

bool UIMgr::Open(UIId id, const UIArgs& args) { return _open(id, false, args); }
bool UIMgr::OpenImmediately(UIId id, const UIArgs& args) { return _open(id, true, args); }
bool UIMgr::Close(UIId id) { return _close(id, false); }
bool UIMgr::CloseImmediately(UIId id) { return _close(id, true); }

bool UIMgr::_open(UIId id, bool immediate, const UIArgs& args) {
    _ensureTicking();
    UICtrlBase* ctrl = GetCtrl(id);
    if (!ctrl) {
        ZLog::ErrorFormat("UIMgr._open failed, uiid {0} has no ctrl", NameOrNumber(id));
        return false;
    }
    if (ctrl->IsOpen) {
        ZLog::WarnFormat("UIMgr._open failed, uiid {0} has been opend", ToString(id));
        // The controller may queue the refused request. Its bit must be set for OnUpdate to visit
        // it and retry once the screen has closed.
        _tickAlso(ctrl);
        ctrl->OnOpenRefused(args);
        return false;
    }
    const UI* record = ConfigMgr::Instance().GetUIConfig(id);
    if (!record) {
        ZLog::ErrorFormat("UIMgr._open failed, no data found of uiid {0}", ToString(id));
        return false;
    }
    if (ctrl->IsBusy) {
        ZLog::LogFormat("UIMgr._open failed, ui {0} is busy", ToString(id));
        _tickAlso(ctrl);
        ctrl->OnOpenRefused(args);
        return false;
    }
    if (!_loadUI(ctrl, record)) return false;
    if (!_showUI(ctrl, record)) return false;
    // Set before SetArgs and OnOpen, so if either asks to open this same screen, the request is
    // refused instead of nesting.
    ctrl->IsOpen = true;
    _tickAlso(ctrl);
    ctrl->_lastArgs = args;
    {
        const UIArgScope reading(id);
        ctrl->SetArgs(args);
    }
    ctrl->OnOpen();
    UIViewBase* view = ctrl->GetView();
    if (!view) return true;
    SetRaycaster(view, true);
    view->OnRefreshText();
    view->OnShow();
    if (record->HasBg && !LockBg)
        if (UIViewRoot* root = UIViewRoot::Instance) root->ShowBg(immediate);
    if (!immediate) RoutineTask::Get()->Run(_animRoutine(id, false, _generation));
    return true;
}

// Returns at once when the view exists, so instantiation, the safe-area inset and OnInit happen
// once per instance. On failure no view is set, and a later open tries again from the start.
bool UIMgr::_loadUI(UICtrlBase* ctrl, const UI* record) {
    if (!ctrl || !record) return false;
    if (ctrl->GetView()) return true;
    // The clamp keeps the layer - 1 lookups in range whatever the config holds.
    const int layer = std::clamp(record->Layer, 1, LayerCount);
    const int sort = std::clamp(record->Sort, -32768, 32767);
    // The back canvas is drawn behind the board, as a camera of its own would draw it: its
    // views sort on the lowest sorting layer, by layer and then by their order.
    const bool back = layer < 7;
    const int sortingLayer = back ? eng::SortingLayer::kDefault : SortingLayers::GetUILayers()[static_cast<size_t>(layer - 1)];
    // For example, layer 3 with Sort 20 gives -30000 + 2000 + 20 = -27980, above everything in
    // layer 2's band, which ends at -28001. A front layer uses Sort unchanged, as it has a sorting
    // layer of its own.
    const int order = back ? std::clamp(kBackOrderBase + (layer - 1) * 1000 + sort, -32768, 32767) : sort;
    std::shared_ptr<const eng::ui::Template> tpl = ResRef::GetPrefab(record->ResName).Template();
    if (!tpl) {
        ZLog::ErrorFormat("UIMgr._loadUI failed, load res failed, res name {0}", ToString(record->ResName));
        return false;
    }
    UIViewRoot* root = UIViewRoot::Instance;
    eng::ui::RectTransform* parent = !root ? nullptr : layer >= 7 ? root->GetFrontRoot() : root->GetBackRoot();
    if (!parent) {
        ZLog::ErrorFormat("UIMgr._loadUI failed, no ui root for uiid {0}", ToString(record->ID));
        return false;
    }
    eng::Node* obj = tpl->Instantiate(parent->node());
    if (!obj) {
        ZLog::ErrorFormat("UIMgr._loadUI failed, load res failed, res name {0}", ToString(record->ResName));
        return false;
    }
    UIViewBase* view = obj->GetComponent<UIViewBase>();
    if (!view) {
        ZLog::ErrorFormat("UIMgr._loadUI failed, UIViewBase component not found on the ui gameobject, uiid {0}",
                          ToString(record->ID));
        // Without this the useless instance would stay under the root, with no controller holding
        // it.
        eng::Node::Destroy(obj);
        return false;
    }
    if (layer >= 7) {
        auto* gr = obj->GetOrAddComponent<eng::ui::GraphicRaycaster>();
        // Off until _open enables it, so a preloaded screen takes no pointer hits; _finishClose
        // turns it off again.
        gr->setEnabled(false);
        view->GR = gr;
    } else {
        view->GR = nullptr;
    }
    eng::ui::Canvas* canvas = view->GetCanvas();
    canvas->setOverrideSorting(true);
    canvas->sortingLayerID = sortingLayer;
    // Even front layers are left out here; _showUI sets their order to 0 at each show.
    if (back || layer % 2 == 1) canvas->sortingOrder = order;
    if (record->HasSafeArea)
        if (auto* rt = eng::ui::RectTransform::Of(obj)) {
            eng::Vec2 max = rt->offsetMax(), min = rt->offsetMin();
            // Pulls the top edge down and the bottom edge up: with a top inset of 60, an
            // offsetMax.y of 0 becomes -60. The inset is relative, so applying it twice to one
            // view would double it.
            rt->setOffsetMax({max.x, max.y - root->GetSafeAreaTop()});
            rt->setOffsetMin({min.x, min.y + root->GetSafeAreaBottom()});
        }
    // Runs before SetView, so during OnInit the controller's GetView does not return this view
    // yet.
    view->OnInit();
    ctrl->SetView(view);
    _park(view);
    return true;
}

bool UIMgr::_showUI(UICtrlBase* ctrl, const UI* record) {
    UIViewBase* view = ctrl->GetView();
    if (!view) return true;
    const int layer = std::clamp(record->Layer, 1, LayerCount);
    if (layer % 2 == 0) {
        // Even layers keep order 0; the counter only records the shows.
        int& counter = _sortCounters[static_cast<size_t>(layer - 1)];
        // Stops at 32767 instead of overflowing. From the initial -32768, three shows give -32765.
        counter = std::min(counter + 1, 32767);
        if (layer >= 7) view->GetCanvas()->sortingOrder = 0;
    }
    view->node()->setLocalPosition(ShownPos);
    view->node()->SetParked(false);
    return true;
}

// True means the close was accepted, not finished: with an animation the screen stays open until
// _finishClose runs at its end.
bool UIMgr::_close(UIId id, bool immediate) {
    UICtrlBase* ctrl = GetCtrl(id);
    if (!ctrl) {
        ZLog::ErrorFormat("UIMgr._close failed, uiid {0} not registed", NameOrNumber(id));
        return false;
    }
    if (!ctrl->IsOpen) {
        ZLog::WarnFormat("UIMgr._close failed, ui {0} is closed, no need to close again", ToString(id));
        return false;
    }
    if (ctrl->IsBusy) {
        ZLog::LogFormat("UIMgr._close failed, ui {0} is busy", ToString(id));
        return false;
    }
    // An open screen can lack a view, for instance after DestroyAll; there is nothing to animate
    // or park, so it closes on the spot.
    if (!ctrl->GetView()) {
        ctrl->OnClose();
        ctrl->IsOpen = false;
        return true;
    }
    const UI* record = ConfigMgr::Instance().GetUIConfig(id);
    if (record && record->HasBg && !LockBg)
        if (UIViewRoot* root = UIViewRoot::Instance) root->HideBg(immediate);
    if (immediate) _finishClose(ctrl);
    else RoutineTask::Get()->Run(_animRoutine(id, true, _generation));
    return true;
}

// IsOpen falls only after OnHide and OnClose, so both still see the screen as open, and a request
// from them to reopen it is refused. The view is fetched again at the end in case OnClose removed
// it.
void UIMgr::_finishClose(UICtrlBase* ctrl) {
    UIViewBase* view = ctrl->GetView();
    if (view) {
        view->OnHide();
        _park(view);
    }
    ctrl->OnClose();
    ctrl->IsOpen = false;
    SetRaycaster(ctrl->GetView(), false);
}

void UIMgr::_park(UIViewBase* view) {
    // Out of view but active (no enable or disable calls: ticks, a particle stream, a looping
    // tween, the controller's subscriptions and the routines, hosted by the boot node, go on as
    // they were, and so do the game's random draws).
    eng::Node* n = view->node();
    n->setLocalPosition(HiddenPos);
    n->SetParked(true);
}

// Takes the id and generation rather than pointers, as the manager may be gone when the routine
// runs. A screen without a view leaves before anything is blocked.
eng::Routine UIMgr::_animRoutine(UIId id, bool closing, uint64_t generation) {
    UIMgr* mgr = _live(generation);
    UICtrlBase* ctrl = mgr ? mgr->GetCtrl(id) : nullptr;
    UIViewBase* view = ctrl ? ctrl->GetView() : nullptr;
    if (!view) co_return;
    ctrl->IsBusy = true;
    BlockInput();
    // Created after the busy flag and the input block, so it only ever hands back a state that was
    // really taken.
    AnimGuard guard{id, closing, generation};
    eng::Routine anim = closing ? view->CloseAnim() : view->OpenAnim();
    co_await anim;
    guard.done = true;
    // The controller belongs to the manager, so ctrl may be touched again only once that same
    // manager is known to be alive.
    mgr = _live(generation);
    if (!mgr) co_return;
    UnblockInput();
    ctrl->IsBusy = false;
    if (closing) mgr->_finishClose(ctrl);
}

void UIMgr::_settleAbandoned() {
    std::vector<Abandoned> list;
    // The list is taken out first because _finishClose runs screen callbacks, which could add
    // entries during the walk; those wait for the next update.
    list.swap(_abandoned);
    for (const Abandoned& a : list) {
        UICtrlBase* ctrl = GetCtrl(a.id);
        if (!ctrl || !ctrl->IsBusy) continue;
        UnblockInput();
        ctrl->IsBusy = false;
        // An interrupted close is completed at once, while an interrupted opening simply leaves
        // the screen open and usable.
        if (a.closing && ctrl->IsOpen) _finishClose(ctrl);
    }
}

std::vector<UIId> UIMgr::_collectOpenIds() const {
    std::vector<UIId> ids;
    for (const auto& ctrl : _ctrls)
        if (IsUIOpen(ctrl->Id())) ids.push_back(ctrl->Id());
    return ids;
}

// The ids are collected at the call, so a screen outside that set that opens later is neither
// closed nor waited for.
eng::Routine UIMgr::CloseAll() { return _closeListRoutine(_collectOpenIds(), _generation); }

eng::Routine UIMgr::_closeListRoutine(std::vector<UIId> ids, uint64_t generation) {
    if (ids.empty()) co_return;
    if (UIMgr* mgr = _live(generation))
        for (UIId id : ids) mgr->_close(id, false);
    // Polls once a frame. A screen that refused the first close because it was busy is asked again
    // when its animation ends, and one already closing is left to finish.
    for (;;) {
        UIMgr* mgr = _live(generation);
        if (!mgr) co_return;
        bool anyOpen = false;
        for (UIId id : ids) {
            UICtrlBase* ctrl = mgr->GetCtrl(id);
            if (!ctrl || !ctrl->IsOpen) continue;
            anyOpen = true;
            if (!ctrl->IsBusy) mgr->_close(id, false);
        }
        if (!anyOpen) co_return;
        co_await eng::NextFrame();
    }
}

void UIMgr::CloseAllImmediately() { _closeListImmediately(_collectOpenIds()); }

void UIMgr::_closeListImmediately(const std::vector<UIId>& ids) {
    for (UIId id : ids) _close(id, true);
}

eng::Routine UIMgr::CloseAllAndDestroy() { return _closeAllAndDestroyRoutine(_generation); }

eng::Routine UIMgr::_closeAllAndDestroyRoutine(uint64_t generation) {
    UIMgr* mgr = _live(generation);
    if (!mgr) co_return;
    co_await mgr->CloseAll();
    if (UIMgr* live = _live(generation)) live->DestroyAll();
}

void UIMgr::CloseAllImmediatelyAndDestroy() {
    CloseAllImmediately();
    DestroyAll();
}

// Calls neither OnHide nor OnClose and leaves IsOpen alone, so screens should be closed first, as
// both callers here do. The next open instantiates a new view.
void UIMgr::DestroyAll() {
    for (const auto& ctrl : _ctrls)
        if (UIViewBase* view = ctrl->GetView()) {
            eng::Node::Destroy(view->node());
            ctrl->ClearView();
        }
}

// Leaves the view initialised, parked and closed, so a later open skips the instantiation.
void UIMgr::PreloadUI(UIId id) {
    UICtrlBase* ctrl = GetCtrl(id);
    if (!ctrl) {
        ZLog::ErrorFormat("UIMgr.PreloadUI failed, {0} get ctrl failed", NameOrNumber(id));
        return;
    }
    const UI* record = ConfigMgr::Instance().GetUIConfig(id);
    if (!record) {
        ZLog::ErrorFormat("UIMgr.PreloadUI failed, no data found of uiid {0}", ToString(id));
        return;
    }
    _loadUI(ctrl, record);
}

// Reaches closed screens too, as long as their view is loaded; the others get their texts when
// opened.
void UIMgr::RefreshAllTexts() {
    for (const auto& ctrl : _ctrls)
        if (UIViewBase* view = ctrl->GetView()) view->OnRefreshText();
}

void UIMgr::_tickAlso(const UICtrlBase* ctrl) {
    _ticked |= uint64_t{1} << (static_cast<int>(ctrl->Id()) - kFirstId);
}

void UIMgr::OnUpdate() {
    if (!_abandoned.empty()) _settleAbandoned();
    // By index: the registry never changes, but screens open and close under the walk (the
    // bits are read afresh at each step). The others are closed with nothing queued.
    for (size_t i = 0; i < _ctrls.size(); ++i) {
        const uint64_t rest = _ticked >> i;
        if (!rest) break;
        // Jumps to the next set bit. With bits 2 and 5 set, i goes from 0 to 2, the loop steps it
        // to 3, and the shifted value then has two trailing zeros, giving 5.
        i += static_cast<size_t>(std::countr_zero(rest));
        UICtrlBase* ctrl = _ctrls[i].get();
        if (!ctrl->IsOpen) {
            if (!ctrl->HasQueuedRequests()) {
                _ticked &= ~(uint64_t{1} << i);
                continue;
            }
            UIArgs queued;
            // Takes at most one request per screen in an update. The view opened by it gets its
            // first OnUpdate on the next one.
            if (!ctrl->IsBusy && ctrl->TakeQueuedRequest(queued)) _open(ctrl->Id(), false, queued);
            continue;
        }
        if (UIViewBase* view = ctrl->GetView()) view->OnUpdate();
    }
}

// Only even layers ever count, so an odd layer reports the initial -32768; a layer out of range
// gives 0.
int UIMgr::SortCounter(int layer) const {
    if (layer < 1 || layer > LayerCount) return 0;
    return _sortCounters[static_cast<size_t>(layer - 1)];
}
