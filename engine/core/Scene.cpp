#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Redraw.h"
#include "engine/core/Time.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace eng {

namespace {
struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Start");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    std::vector<std::shared_ptr<SceneLoadOp>> pending;
    int64_t trimAtFrame = 0;
    int64_t loadedFrame = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }

Scene& SceneManager::Active() { return *S().active; }
Scene& SceneManager::Persistent() { return *S().persistent; }

std::shared_ptr<SceneLoadOp> SceneManager::LoadAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOp>();
    op->scene = name;
    op->requestedFrame = Time::frameCount();
    S().pending.push_back(op);
    return op;
}

Node* SceneManager::FindNode(std::string_view name) {
    if (Node* n = Active().Find(name)) return n;
    return Persistent().Find(name);
}

void SceneManager::DoLoad(SceneLoadOp& op) {
    auto& s = S();
    // Everything not marked to survive goes.
    auto old = std::move(s.active);
    auto roots = old->roots_;
    for (auto& r : roots) Node::DestroyImmediate(r.get());
    s.active = std::make_unique<Scene>(op.scene);
    Redraw::Mark();
    auto it = s.builders.find(op.scene);
    if (it != s.builders.end() && it->second) {
        try {
            it->second(*s.active);
        } catch (const std::exception& e) {
            ReportException("SceneManager.Load " + op.scene, &e);
        }
    } else {
        Log::Warn("SceneManager.LoadAsync: no builder for scene " + op.scene + ", loaded empty");
    }
    op.progress = 1;
    op.isDone = true;
}

namespace {
// A process-wide choice: kept across the tests' resets.
bool g_trimAfterLoad = true;
SceneManager::SettleHook g_settleHook = nullptr;
}  // namespace

void SceneManager::SetSettleHook(SettleHook hook) { g_settleHook = hook; }

void SceneManager::ProcessLoads() {
    auto& s = S();
#ifdef __GLIBC__
    // A second after a load the new scene's views stand: the memory the loading used and freed
    // (parsed files, decoded art) goes back to the system instead of staying in the process.
    if (s.trimAtFrame > 0 && Time::frameCount() >= s.trimAtFrame) {
        s.trimAtFrame = 0;
        if (g_settleHook) g_settleHook(s.loadedFrame);
        malloc_trim(0);
    }
#endif
    if (s.pending.empty()) return;
    // Only loads asked in an earlier frame complete now; later ones wait for their frame.
    std::vector<std::shared_ptr<SceneLoadOp>> ready, later;
    for (auto& op : s.pending) (op->requestedFrame < Time::frameCount() ? ready : later).push_back(op);
    s.pending = std::move(later);
    for (auto& op : ready) {
        op->progress = 0.9f;
        DoLoad(*op);
    }
    s.loadedFrame = Time::frameCount();
    if (g_trimAfterLoad) s.trimAtFrame = Time::frameCount() + 60;
}

void SceneManager::SetTrimAfterLoad(bool on) { g_trimAfterLoad = on; }

void SceneManager::ResetAll(const std::string& name) {
    auto& s = S();
    s.pending.clear();
    for (auto* sc : {s.active.get(), s.persistent.get()}) {
        auto roots = sc->roots_;
        for (auto& r : roots) Node::DestroyImmediate(r.get());
    }
    Node::FlushDestroyed();
    s.active = std::make_unique<Scene>(name);
    Redraw::Mark();
}

}  // namespace eng
