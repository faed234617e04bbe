#pragma once
// Templates: node trees with components, described in data/templates/<NAME>.json (format in
// data/templates/README.md). A template is loaded and checked once, kept immutable, and
// instantiated any number of times:
//
//   eng::Node* view = eng::ui::Templates::Instantiate("KTV_UI_GUIDE_OK", frontRoot);
//   auto* ok = view->Find("show_rect/ok_btn")->GetComponent<eng::ui::Button>();
//
// Loading reports every problem with the file and the node path (unknown key, duplicate
// sibling name, unknown component or field, a value of the wrong type, an unresolved spr:,
// tex:, pf: or node: reference, a `use` cycle) and then fails: Get() gives null and
// Instantiate() nothing, never a half-built tree. Instantiation makes the nodes (the root
// inactive meanwhile), then the components from the factory table with their fields, then
// resolves the node references, lays the rects out and activates the root, so OnEnable sees
// every field set.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace eng {
class Node;
}

namespace eng::ui {

struct ComponentType;
struct FieldDesc;
class Template;
struct TemplateNode;

// A reference to a template ("pf:NAME", loaded on first use) or to a subtree of one
// ("node:path" inside a template).
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string name) : name_(std::move(name)) {}
    TemplateRef(std::shared_ptr<const Template> owner, const TemplateNode* subtree);

    bool empty() const { return name_.empty() && !owner_; }
    explicit operator bool() const { return !empty(); }
    const std::string& name() const { return name_; }
    // The template (null when it does not load).
    std::shared_ptr<const Template> get() const;
    // A new instance under parent (null: a root of the active scene); null on failure.
    Node* Instantiate(Node* parent) const;
    // The node an instance's root is made from (the subtree, or the template's root); null when
    // the template does not load. Valid while the template is cached.
    const TemplateNode* root() const;

private:
    std::string name_;
    std::shared_ptr<const Template> owner_;
    const TemplateNode* subtree_ = nullptr;
};

struct TemplateComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;  // "enabled": false adds it switched off
    std::vector<std::pair<const FieldDesc*, Json>> fields;
};

struct TemplateNode {
    std::string name;
    bool rect = false;  // has a rect transform
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 position{};  // anchored position (rect) or local x, y
    Vec2 sizeDelta{100, 100};
    float z = 0;
    Vec3 rotation{};
    Vec3 scale{1, 1, 1};
    bool active = true;
    std::string tag;
    int layer = 0;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    const TemplateNode* parent = nullptr;

    // "a/b", "../c" or "/root-relative" from this node; null when there is no such node.
    const TemplateNode* Find(std::string_view path) const;
    // "root/a/b" for messages.
    std::string Path() const;
    bool Has(const ComponentType* t) const;
};

class Template : public std::enable_shared_from_this<Template> {
public:
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const TemplateNode& root() const { return root_; }
    // A node by path from the root ("" is the root).
    const TemplateNode* Find(std::string_view path) const { return root_.Find(path); }
    // Every node, depth first (tools and checks).
    void ForEach(const std::function<void(const TemplateNode&)>& fn) const;

    Node* Instantiate(Node* parent) const { return Instantiate(parent, root_); }
    Node* Instantiate(Node* parent, const TemplateNode& subtree) const;

    // Parsed values shared by every instance (descriptions), keyed by the value.
    std::shared_ptr<const void>& MemoSlot(const Json* value) const { return memo_[value]; }

private:
    friend class Templates;
    friend struct TemplateBuilder;
    std::string name_, file_;
    TemplateNode root_;
    mutable std::unordered_map<const Json*, std::shared_ptr<const void>> memo_;
};

class Templates {
public:
    struct LoadResult {
        std::shared_ptr<const Template> tpl;
        std::vector<std::string> errors;  // "FILE: PATH: problem"
        bool ok() const { return tpl != nullptr; }
    };

    // The template of a name, loaded once and cached; null (errors logged once) on failure.
    static std::shared_ptr<const Template> Get(std::string_view name);
    // A fresh load with every problem listed (not cached, nothing logged).
    static LoadResult Load(std::string_view name);
    // A template from JSON text; `use` finds other templates in the folder.
    static LoadResult LoadText(std::string_view name, std::string_view json);
    static Node* Instantiate(std::string_view name, Node* parent);
    static bool Exists(std::string_view name);
    // Names of every template file in the folder, sorted.
    static std::vector<std::string> List();

    // The folder of the template files (default: <resources>/templates). Tests point it at
    // fixtures; an engine reset restores the default and empties the cache.
    static void SetFolder(const std::filesystem::path& folder);
    static std::filesystem::path Folder();
    static void ClearCache();
    // Valid template names: letters, digits, '_' and '-'.
    static bool IsValidName(std::string_view name);
};

}  // namespace eng::ui
