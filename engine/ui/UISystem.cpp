/*
 * Runs the toolkit's per-frame work on one process-wide state: behaviours in the tick list are
 * ticked, then queued rects and layout groups are brought up to date. Install hooks both into the
 * app's phases, ticks ahead of layout, so what a tick moves is laid out in the same frame. A
 * behaviour stores its index in the tick list, and a rect or group stores a queued flag; list and
 * member have to change together.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Redraw.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIState.h"

namespace eng::ui {

void UISystem::RunTicks() {
    UIState& s = State();
    float dt = Time::unscaledDeltaTime();
    s.ticksRunning = true;
    // Members that join meanwhile are appended and wait for the next frame.
    size_t n = s.ticking.size();
    // Reads by index, since a Join during a tick can reallocate the vector and a Leave nulls a
    // slot not yet reached.
    for (size_t i = 0; i < n; ++i) {
        UIBehaviour* b = s.ticking[i];
        if (!b) continue;
        try {
            b->LateTick(dt);
        } catch (const std::exception& e) {
            ReportException("UISystem.LateTick", &e);
        }
    }
    s.ticksRunning = false;
    // Compact the slots of those that left.
    size_t w = 0;
    for (size_t i = 0; i < s.ticking.size(); ++i) {
        UIBehaviour* b = s.ticking[i];
        if (!b) continue;
        // Leave finds its entry by this number, so it follows the move: [A, null, C] becomes [A,
        // C] and C's slot goes from 2 to 1.
        b->tickSlot_ = static_cast<int>(w);
        s.ticking[w++] = b;
    }
    s.ticking.resize(w);
}

namespace {
// Counts the node itself: a root gives 1 and null gives 0, so groups that are gone sort last.
int Depth(const Node* n) {
    int d = 0;
    for (; n; n = n->parent()) ++d;
    return d;
}
}  // namespace

void UISystem::Install() {
    UIState& s = State();
    if (s.installed) return;
    s.installed = true;
    Input::Install();
    Input::AddListener([](const InputEvent& e) { EventSystem::Process(e); });
    App& app = App::Get();
    app.AddSystem(Phase::Late, [] { UISystem::RunTicks(); }, -60, "ui-ticks");
    app.AddSystem(Phase::Late, [] { UISystem::FlushLayout(); }, -55, "ui-layout");
    app.AddSystem(Phase::Render, [] { UISystem::FlushLayout(); }, -10, "ui-layout-render");
}

void UISystem::FlushLayout() { LayoutQueue::Flush(); }

uint64_t UISystem::ancestryEpoch() { return State().epoch; }
void UISystem::BumpAncestry() {
    ++State().epoch;
    Redraw::Mark();  // graphics anywhere may see other canvases, groups or masks
}

// --- layout queue

void LayoutQueue::Add(RectTransform* r) {
    // The flag holds a rect to one queue entry however often it is dirtied.
    if (!r || r->queued_) return;
    r->queued_ = true;
    State().dirtyRects.emplace_back(r);
}

void LayoutQueue::Add(LayoutGroup* g) {
    if (!g || g->queued_) return;
    g->queued_ = true;
    State().dirtyGroups.emplace_back(g);
}

void LayoutQueue::Flush() {
    UIState& s = State();
    // A flush asked for during layout returns here; the running loop picks up what was queued.
    if (s.flushing) return;
    s.flushing = true;
    Canvas::UpdateRootCanvases();
    std::vector<Ref<LayoutGroup>> groups;
    // Groups change rects and rects change groups; a few rounds settle any sane tree.
    for (int round = 0; round < 16; ++round) {
        // The size is read again on each pass, so rects queued by EnsureUpdated are handled in
        // this same loop.
        for (size_t i = 0; i < s.dirtyRects.size(); ++i) {
            RectTransform* r = s.dirtyRects[i].get();
            if (!r) continue;
            // Cleared before the update, so a change made during it can queue the rect again.
            r->queued_ = false;
            r->EnsureUpdated();
        }
        s.dirtyRects.clear();
        if (s.dirtyGroups.empty()) break;
        // Groups dirtied by an Apply below land in the emptied queue and wait for the next round,
        // after the rects.
        groups.swap(s.dirtyGroups);
        s.dirtyGroups.clear();
        // Deepest first: a content that fits its children needs their sizes.
        std::stable_sort(groups.begin(), groups.end(), [](const Ref<LayoutGroup>& a, const Ref<LayoutGroup>& b) {
            return Depth(a ? a->node() : nullptr) > Depth(b ? b->node() : nullptr);
        });
        for (auto& g : groups) {
            LayoutGroup* lg = g.get();
            if (!lg) continue;
            lg->queued_ = false;
            if (lg->isActiveAndEnabled()) lg->Apply();
        }
        groups.clear();
    }
    // Whatever a runaway tree left stays queued for the next flush (a dirty rect is always queued).
    s.flushing = false;
}

// --- UIBehaviour

UIBehaviour::~UIBehaviour() { Leave(); }

void UIBehaviour::SetTicking(bool on) {
    wantsTick_ = on;
    if (on && isActiveAndEnabled()) Join();
    else if (!on) Leave();
}

void UIBehaviour::OnEnable() {
    UISystem::Install();
    if (wantsTick_) Join();
}

void UIBehaviour::OnDisable() { Leave(); }
void UIBehaviour::OnDestroy() { Leave(); }

void UIBehaviour::Join() {
    if (tickSlot_ >= 0) return;
    UISystem::Install();
    auto& v = State().ticking;
    tickSlot_ = static_cast<int>(v.size());
    v.push_back(this);
}

void UIBehaviour::Leave() {
    if (tickSlot_ < 0) return;
    auto& v = State().ticking;
    // Nulled, not erased: erasing would shift the slots of the others under a running RunTicks.
    // The two tests cover a list that was reset since the join.
    if (tickSlot_ < static_cast<int>(v.size()) && v[tickSlot_] == this) v[tickSlot_] = nullptr;
    tickSlot_ = -1;
}

}  // namespace eng::ui
