/*
 * Keeps the tables of node paths that views declare, checks them against their templates, and
 * looks nodes up by path at run time. Both register calls go through Add into one registry, which
 * holds one table per name and drops the non-static ones on an engine reset. Check loads the
 * template and hands it to CheckPaths. NodeBinding works apart from the registry and caches what
 * it finds under one root.
 */
#include "engine/ui/Binding.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Template.h"

namespace eng::ui {

namespace {
struct BindingRegistry {
    std::vector<std::unique_ptr<BindingTable>> tables;
    bool hook = false;
};
// A function-local static, so the registry exists even when a BG_UI_BINDING initialiser in another
// source file calls in before main.
BindingRegistry& BR() {
    static BindingRegistry r;
    if (!r.hook) {
        r.hook = true;
        RegisterResetHook([] {
            auto& v = BR().tables;
            v.erase(std::remove_if(v.begin(), v.end(), [](auto& t) { return !t->fromStatic; }), v.end());
        });
    }
    return r;
}

void Add(BindingTable t) {
    auto& v = BR().tables;
    // A repeated name overwrites the table in place, so pointers from Find and All stay valid but
    // show the new contents.
    for (auto& e : v)
        if (e->name == t.name) {
            *e = std::move(t);
            return;
        }
    v.push_back(std::make_unique<BindingTable>(std::move(t)));
}
}  // namespace

void Bindings::Register(BindingTable table) {
    table.fromStatic = false;
    Add(std::move(table));
}

bool Bindings::RegisterStatic(BindingTable table) {
    table.fromStatic = true;
    Add(std::move(table));
    return true;
}

std::vector<const BindingTable*> Bindings::All() {
    std::vector<const BindingTable*> out;
    for (auto& t : BR().tables) out.push_back(t.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

const BindingTable* Bindings::Find(std::string_view name) {
    for (auto& t : BR().tables)
        if (t->name == name) return t.get();
    return nullptr;
}

std::vector<std::string> Bindings::Check(const BindingTable& b) {
    std::vector<std::string> out;
    Templates::LoadResult r = Templates::Load(b.templateName);
    for (std::string& e : r.errors) out.push_back(b.name + ": " + e);
    // CheckPaths needs a loaded template, so a failed load ends here with at least one line in
    // out.
    if (!r.ok()) {
        if (out.empty()) out.push_back(b.name + ": template " + b.templateName + " does not load");
        return out;
    }
    std::vector<std::string> paths = CheckPaths(b, *r.tpl);
    out.insert(out.end(), paths.begin(), paths.end());
    return out;
}

std::vector<std::string> Bindings::CheckPaths(const BindingTable& b, const Template& tpl) {
    std::vector<std::string> out;
    std::string file = "templates/" + b.templateName + ".json";
    for (const BindingPath& p : b.paths) {
        const TemplateNode* n = tpl.Find(p.path);
        if (!n) {
            out.push_back(b.name + ": " + file + ": no node \"" + p.path + "\"");
            continue;
        }
        const ComponentKind& k = *p.kind;
        if (!k.isInstance) continue;
        // A RectTransform is judged by the node's rect member, not by its component list.
        if (k.type && *k.type == typeid(RectTransform)) {
            if (!n->rect) out.push_back(b.name + ": " + file + ": \"" + p.path + "\" is not a rect node");
            continue;
        }
        bool found = false;
        for (const TemplateComponent& c : n->components) found = found || c.type->Is(k);
        if (!found) out.push_back(b.name + ": " + file + ": \"" + p.path + "\" has no " + k.name());
    }
    return out;
}

// --- NodeBinding

void NodeBinding::Bind(Node* root) {
    Clear();
    root_ = root;
}

void NodeBinding::Clear() {
    root_ = nullptr;
    nodes_.clear();
    comps_.clear();
}

Node* NodeBinding::GetNode(std::string_view path) {
    // An entry whose Ref has gone null does not count; the path is searched again.
    for (auto& [p, n] : nodes_)
        if (p == path && n) return n.get();
    Node* root = root_.get();
    Node* n = root ? root->Find(path) : nullptr;
    if (!n) {
        // A miss is not cached, so each further call searches and logs again.
        Log::Error("NodeBinding.GetNode failed, no node " + std::string(path) + " under " +
                   (root ? root->Path() : std::string("(no root)")));
        return nullptr;
    }
    nodes_.emplace_back(std::string(path), Ref<Node>(n));
    return n;
}

}  // namespace eng::ui
