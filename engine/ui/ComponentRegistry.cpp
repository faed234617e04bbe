/*
 * Keeps the one process-wide table of component types and answers lookups by name or by C++ type
 * with a linear scan. Each lookup first makes sure the engine's own types are in, while Add does
 * not, so static registrations can run at start-up before anything asks. Questions about what a
 * type is go to a detached instance that the entry makes on first need and keeps.
 */
#include "engine/ui/ComponentRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

namespace {
struct Registry {
    std::vector<std::unique_ptr<ComponentType>> types;
    bool builtinsDone = false;
    bool hookAdded = false;
};
Registry& R() {
    static Registry r;
    if (!r.hookAdded) {
        // Set first, since the hook calls R() again at reset time and must not add another hook.
        // The erase frees entries, so pointers to run-time types from Find or All end with a
        // reset.
        r.hookAdded = true;
        // Registrations made at run time (tests) go; the engine's and BG_UI_COMPONENT's stay.
        RegisterResetHook([] {
            auto& v = R().types;
            v.erase(std::remove_if(v.begin(), v.end(), [](auto& t) { return !t->builtin && !t->fromStatic; }), v.end());
        });
    }
    return r;
}
bool registeringBuiltins = false;
}  // namespace

void RegisterBuiltinComponents();  // BuiltinTypes.cpp

void ComponentRegistry::EnsureBuiltins() {
    Registry& r = R();
    if (r.builtinsDone) return;
    // Set before the call, so a lookup made while the built-ins register returns at once instead
    // of starting over.
    r.builtinsDone = true;
    registeringBuiltins = true;
    RegisterBuiltinComponents();
    registeringBuiltins = false;
}

const FieldDesc* ComponentType::FindField(std::string_view field) const {
    for (const FieldDesc& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const Component* ComponentType::Proto() const {
    if (!proto_ && make) proto_ = make();
    return proto_.get();
}

bool ComponentType::Is(const ComponentKind& kind) const {
    // A kind without isInstance stands for a plain node, so every type matches.
    if (!kind.isInstance) return true;
    const Component* p = Proto();
    return p && kind.isInstance(p);
}

bool ComponentType::NeedsRect() const {
    // A type without a make function gives null here; dynamic_cast of null is null, so it needs no
    // rect.
    const Component* p = Proto();
    return dynamic_cast<const Graphic*>(p) || dynamic_cast<const Canvas*>(p) || dynamic_cast<const Selectable*>(p) ||
           dynamic_cast<const ScrollRect*>(p) || dynamic_cast<const LayoutGroup*>(p) ||
           dynamic_cast<const LayoutElement*>(p) || dynamic_cast<const CanvasGroup*>(p) ||
           dynamic_cast<const RectMask*>(p) || dynamic_cast<const CanvasScaler*>(p);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    EnsureBuiltins();
    for (auto& t : R().types)
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::FindByType(const std::type_info& ti) {
    EnsureBuiltins();
    // This matches the exact class: a type derived from a registered one is not found through its
    // base.
    for (auto& t : R().types)
        if (t->type && *t->type == ti) return t.get();
    return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    EnsureBuiltins();
    std::vector<const ComponentType*> out;
    for (auto& t : R().types) out.push_back(t.get());
    return out;
}

ComponentType& ComponentRegistry::Add(ComponentType t, bool fromStatic) {
    Registry& r = R();
    t.builtin = registeringBuiltins;
    t.fromStatic = fromStatic;
    for (auto& e : r.types)
        if (e->name == t.name) {
            // The same name twice: the later registration wins, loudly.
            Log::Error("ComponentRegistry.Register failed, " + t.name + " is registered twice; the later one wins");
            *e = std::move(t);
            return *e;
        }
    // Each entry has its own allocation, so the returned reference survives growth of the vector.
    r.types.push_back(std::make_unique<ComponentType>(std::move(t)));
    return *r.types.back();
}

}  // namespace eng::ui
