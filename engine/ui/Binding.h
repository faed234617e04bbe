#pragma once
// Bindings: the node paths a view (or item view) finds in its template, declared once as a
// table, and the contract check every template must pass.
//
//   // UIGuideOkViewBinding.cpp
//   BG_UI_BINDING(UIGuideOkViewBinding, "KTV_UI_GUIDE_OK", {
//       {"reverse_mask_rect", eng::ui::Kind<eng::ui::RectTransform>()},
//       {"show_rect/guide_txt", eng::ui::Kind<eng::ui::Text>()},
//       {"show_rect/ok_btn", eng::ui::Kind<eng::ui::Button>()},
//       {"hand_rect", eng::ui::Kind<eng::Node>()},   // any node
//   });
//
// The generic contract test checks every registered binding: its template loads (all its
// references resolve) and every path exists with a component of the declared kind. The tool
// `templatedraft` writes a first-draft template from a binding's table.
//
// NodeBinding is the lookup a binding class uses at run time: find by path under the view's
// root on first use, get or add the component, cache it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Fields.h"

namespace eng::ui {

class Template;

struct BindingPath {
    BindingPath(std::string p, const ComponentKind& k) : path(std::move(p)), kind(&k) {}
    std::string path;
    const ComponentKind* kind;
};

struct BindingTable {
    std::string name;          // the binding class
    std::string templateName;  // the template it binds (a PrefabName)
    std::vector<BindingPath> paths;
    bool fromStatic = false;
};

class Bindings {
public:
    static void Register(BindingTable table);
    // BG_UI_BINDING: survives engine resets.
    static bool RegisterStatic(BindingTable table);
    static std::vector<const BindingTable*> All();
    static const BindingTable* Find(std::string_view name);
    // Problems of one binding against its template: load errors, missing paths, wrong kinds.
    static std::vector<std::string> Check(const BindingTable& table);
    // The paths and kinds only, against a loaded template.
    static std::vector<std::string> CheckPaths(const BindingTable& table, const Template& tpl);
};

#define BG_UI_BINDING(Name, TemplateName, ...)                                        \
    [[maybe_unused]] static const bool BG_UI_CONCAT(kBgUiBinding_, __LINE__) =          \
        ::eng::ui::Bindings::RegisterStatic(::eng::ui::BindingTable{#Name, TemplateName, __VA_ARGS__})

// Run-time lookup by path under a root, cached per path.
class NodeBinding {
public:
    void Bind(Node* root);
    void Clear();
    Node* root() const { return root_.get(); }
    // The node at the path (null, with an error line, when missing).
    Node* GetNode(std::string_view path);
    // The component T at the path, added when the node has none.
    template <class T>
    T* Get(std::string_view path) {
        for (auto& [p, c] : comps_)
            if (p == path)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        Node* n = GetNode(path);
        if (!n) return nullptr;
        T* t = n->GetOrAddComponent<T>();
        comps_.emplace_back(std::string(path), Ref<Component>(static_cast<Component*>(t)));
        return t;
    }

private:
    Ref<Node> root_;
    std::vector<std::pair<std::string, Ref<Node>>> nodes_;
    std::vector<std::pair<std::string, Ref<Component>>> comps_;
};

}  // namespace eng::ui
