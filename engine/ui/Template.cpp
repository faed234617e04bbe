/*
 * Loads JSON templates into node trees and builds live nodes from them. Loading runs in stages:
 * LoadExpanded parses the text and resolves each "use", Build turns the JSON into TemplateNodes,
 * and CheckFields test-reads the field values without an object. Problems gather in the builder's
 * error list, and one entry is enough to withhold the template. Get caches the outcome by name.
 * Instantiate then creates the nodes under an inactive root, connects the references once all
 * nodes exist, and only then lets the tree go live.
 */
#include "engine/ui/Template.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <exception>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/render/Art.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace fs = std::filesystem;

namespace eng::ui {

namespace {

struct TemplateState {
    fs::path folder;  // empty: <resources>/templates
    // Holds failed loads as well, with a null tpl, so a broken template is not read again at each
    // request.
    std::map<std::string, Templates::LoadResult, std::less<>> cache;
};
TemplateState& TS() { return ResettableState<TemplateState>(); }

// Template keys that make a component, and the component they make (in this order on the node).
struct ShortKey {
    const char* key;
    const char* type;
};
// Build walks this table, not the JSON, so the order here decides the order of components on a
// node, whatever the order of keys in the text.
constexpr ShortKey kShortKeys[] = {
    {"canvas", "Canvas"},           {"scaler", "CanvasScaler"},
    {"raycaster", "GraphicRaycaster"}, {"group", "CanvasGroup"},
    {"mask", "RectMask"},           {"image", "Image"},
    {"raw", "RawImage"},            {"text", "Text"},
    {"inverseMask", "InverseMask"}, {"hole", "MaskHole"},
    {"blocker", "InputBlocker"},    {"shadow", "Shadow"},
    {"outline", "Outline"},         {"button", "Button"},
    {"toggle", "Toggle"},           {"slider", "Slider"},
    {"input", "InputField"},        {"scroll", "ScrollRect"},
    {"hlayout", "HorizontalLayoutGroup"}, {"vlayout", "VerticalLayoutGroup"},
    {"layout", "LayoutElement"},    {"sprite", "SpriteRenderer"},
    {"skeleton", "SkeletonAnimation"}, {"particles", "ParticleSystem"},
    {"trail", "TrailRenderer"},     {"camera", "Camera"},
};
// "use" and "set" are listed although expansion should consume them: Build then reports a leftover
// with its own message instead of as an unknown key.
constexpr const char* kNodeKeys[] = {"name",  "anchors", "pivot", "pos", "size",     "offsets", "scale",
                                     "rot",   "active",  "tag",   "layer", "children", "comps",   "use",
                                     "set"};

bool IsNodeKey(const std::string& k) {
    for (const char* n : kNodeKeys)
        if (k == n) return true;
    return false;
}

const ShortKey* FindShortKey(const std::string& k) {
    for (const ShortKey& s : kShortKeys)
        if (k == s.key) return &s;
    return nullptr;
}

std::string DisplayFile(const std::string& name) { return "templates/" + name + ".json"; }

// Empty parts are dropped, so "/a//b/" gives a and b. The views point into the caller's text,
// which has to outlive them; "." and ".." come through as ordinary parts.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> out;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) out.push_back(part);
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return out;
}

// Anchor presets for hand-written templates.
bool AnchorPreset(const std::string& s, float out[4]) {
    struct P {
        const char* name;
        float v[4];
    };
    // The four values are min x, min y, max x, max y: "top-stretch" is min (0, 1) and max (1, 1),
    // the full width along the top edge. An unknown name leaves out untouched.
    static const P presets[] = {
        {"stretch", {0, 0, 1, 1}},        {"center", {0.5f, 0.5f, 0.5f, 0.5f}}, {"top", {0.5f, 1, 0.5f, 1}},
        {"bottom", {0.5f, 0, 0.5f, 0}},   {"left", {0, 0.5f, 0, 0.5f}},         {"right", {1, 0.5f, 1, 0.5f}},
        {"top-left", {0, 1, 0, 1}},       {"top-right", {1, 1, 1, 1}},          {"bottom-left", {0, 0, 0, 0}},
        {"bottom-right", {1, 0, 1, 0}},   {"top-stretch", {0, 1, 1, 1}},        {"bottom-stretch", {0, 0, 1, 0}},
        {"left-stretch", {0, 0, 0, 1}},   {"right-stretch", {1, 0, 1, 1}},      {"h-stretch", {0, 0.5f, 1, 0.5f}},
        {"v-stretch", {0.5f, 0, 0.5f, 1}},
    };
    for (const P& p : presets)
        if (s == p.name) {
            std::copy(p.v, p.v + 4, out);
            return true;
        }
    return false;
}

}  // namespace

// --- TemplateNode

const TemplateNode* TemplateNode::Find(std::string_view path) const {
    // An empty path is this node itself, and a leading slash starts at the root, whose own name is
    // not part of the path. From Root/A/B, "../C" finds Root/A/C and "/A" finds Root/A. Climbing
    // above the root or naming a missing child gives null.
    const TemplateNode* cur = this;
    if (!path.empty() && path.front() == '/') {
        while (cur->parent) cur = cur->parent;
        path.remove_prefix(1);
    }
    for (std::string_view part : SplitPath(path)) {
        if (part == ".") continue;
        if (part == "..") {
            cur = cur->parent;
            if (!cur) return nullptr;
            continue;
        }
        const TemplateNode* next = nullptr;
        for (const TemplateNode& c : cur->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return cur;
}

// Starts with the root's name, which suits messages; Find expects paths without it.
std::string TemplateNode::Path() const { return parent ? parent->Path() + "/" + name : name; }

bool TemplateNode::Has(const ComponentType* t) const {
    for (const TemplateComponent& c : components)
        if (c.type == t) return true;
    return false;
}

void Template::ForEach(const std::function<void(const TemplateNode&)>& fn) const {
    std::function<void(const TemplateNode&)> walk = [&](const TemplateNode& n) {
        // A parent is visited before its children, and siblings in their stored order.
        fn(n);
        for (const TemplateNode& c : n.children) walk(c);
    };
    walk(root_);
}

// --- TemplateRef

TemplateRef::TemplateRef(std::shared_ptr<const Template> owner, const TemplateNode* subtree)
    : name_(owner ? owner->name() : std::string()), owner_(std::move(owner)), subtree_(subtree) {}

std::shared_ptr<const Template> TemplateRef::get() const {
    // A reference with an owner keeps that template alive. A reference by name goes through the
    // cache at each call, so after ClearCache or SetFolder it yields the newly loaded template.
    if (owner_) return owner_;
    if (name_.empty()) return nullptr;
    return Templates::Get(name_);
}

const TemplateNode* TemplateRef::root() const {
    // The pointer belongs to the template. For a reference by name nothing here holds that
    // template after the return, so the pointer lasts as long as the cache entry or another owner
    // does.
    if (owner_ && subtree_) return subtree_;
    auto t = get();
    return t ? &t->root() : nullptr;
}

Node* TemplateRef::Instantiate(Node* parent) const {
    if (owner_ && subtree_) return owner_->Instantiate(parent, *subtree_);
    auto t = get();
    if (!t) {
        Log::Error("TemplateRef.Instantiate failed, no template " + (name_.empty() ? std::string("(empty)") : name_));
        return nullptr;
    }
    return t->Instantiate(parent);
}

// --- loading

struct TemplateBuilder {
    // Errors are collected instead of ending the load at the first one, so a single load can
    // report several mistakes. Finish hands out a template only while this list is empty.
    std::vector<std::string> errors;
    std::vector<std::string> stack;  // templates being expanded, for `use` cycles
    // Results within one load. An entry without a value marks a template that failed, so a second
    // "use" of it neither parses it nor lists its errors again.
    std::map<std::string, std::optional<Json>, std::less<>> expanded;
    std::optional<std::string> rootText;  // LoadText: the text of the template itself
    std::string rootName;

    static void Init(Template& t, const std::string& name, const std::string& file) {
        t.name_ = name;
        t.file_ = file;
    }
    static TemplateNode& Root(Template& t) { return t.root_; }

    void Err(const std::string& file, const std::string& path, const std::string& msg) {
        errors.push_back(file + ": " + (path.empty() ? "" : path + ": ") + msg);
    }

    std::optional<std::string> ReadSource(const std::string& name) {
        // Text given to LoadText stands in for the file of the root template alone; templates it
        // uses are still read from the folder.
        if (rootText && name == rootName) return rootText;
        fs::path file = Templates::Folder() / (name + ".json");
        return ReadFileText(file);
    }

    // The template's JSON with every `use` expanded; nothing when it cannot be read or parsed.
    std::optional<Json> LoadExpanded(const std::string& name, const std::string& usedFrom) {
        if (auto it = expanded.find(name); it != expanded.end()) return it->second;
        std::string file = DisplayFile(name);
        std::optional<Json> out;
        // Tested before the name becomes part of a file path. The message goes to the file that
        // holds the "use", when there is one, since that is where the name is written.
        if (!Templates::IsValidName(name)) {
            Err(usedFrom.empty() ? file : usedFrom, "", "invalid template name \"" + name + "\"");
            return out;
        }
        std::optional<std::string> text = ReadSource(name);
        if (!text) {
            Err(usedFrom.empty() ? file : usedFrom, "", "no template file " + file);
            expanded[name] = out;
            return out;
        }
        Json j;
        try {
            // The arguments mean no callback, exceptions on, and comments allowed in the JSON.
            j = Json::parse(*text, nullptr, true, true);
        } catch (const std::exception& e) {
            Err(file, "", std::string("syntax error: ") + e.what());
            expanded[name] = out;
            return out;
        }
        if (!j.is_object()) {
            Err(file, "", "the root must be an object");
            expanded[name] = out;
            return out;
        }
        // Filled in before expansion, so a template whose text names no root still has a name when
        // another one uses it or Build checks it.
        if (!j.contains("name")) j["name"] = name;
        // The name stays on the stack just while its own nodes expand. Two uses of one template
        // side by side are therefore fine, and only a nested one counts as a cycle.
        stack.push_back(name);
        bool ok = ExpandNode(j, file, NodeName(j, name));
        stack.pop_back();
        if (ok) out = std::move(j);
        // Stored on failure too, where out is still empty.
        expanded[name] = out;
        return out;
    }

    static std::string NodeName(const Json& j, const std::string& fallback) {
        auto it = j.find("name");
        return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
    }

    static void MergeKey(Json& target, const std::string& k, const Json& v) {
        // Null removes what the base had: "shadow": null in the using node drops the base's
        // shadow.
        if (v.is_null()) {
            target.erase(k);
            return;
        }
        if (k == "comps" && v.is_array() && target.contains(k) && target[k].is_array()) {
            // Entries merge with the base's entries of the same type, in order; others append.
            std::vector<bool> taken(target[k].size(), false);
            for (const Json& e : v) {
                bool merged = false;
                if (e.is_object() && e.contains("type"))
                    for (size_t i = 0; i < target[k].size() && !merged; ++i) {
                        Json& t = target[k][i];
                        if (!taken[i] && t.is_object() && t.value("type", Json()) == e["type"]) {
                            t.merge_patch(e);
                            taken[i] = merged = true;
                        }
                    }
                if (!merged) target[k].push_back(e);
            }
            return;
        }
        // Two objects merge field by field: {"a": 1, "b": 2} patched with {"b": 3} gives {"a": 1,
        // "b": 3}, and a null field inside the patch deletes that field. Other values, lists such
        // as "pos" included, are replaced whole.
        auto it = target.find(k);
        if (it != target.end() && it->is_object() && v.is_object()) it->merge_patch(v);
        else target[k] = v;
    }

    // Goes down by child names and takes the first match. An empty path is the root of the used
    // template, so a "set" entry with the key "" changes that root. Unlike TemplateNode::Find it
    // gives "." and ".." no special meaning.
    static Json* FindJsonNode(Json& root, std::string_view path) {
        Json* cur = &root;
        for (std::string_view part : SplitPath(path)) {
            Json* next = nullptr;
            auto ch = cur->find("children");
            if (ch != cur->end() && ch->is_array())
                for (Json& c : *ch)
                    if (c.is_object() && NodeName(c, "") == part) {
                        next = &c;
                        break;
                    }
            if (!next) return nullptr;
            cur = next;
        }
        return cur;
    }

    // New children go after those the target already has. They are expanded here because the
    // target comes from a finished expansion and is not walked again.
    bool AppendChildren(Json& target, const Json& kids, const std::string& file, const std::string& path) {
        if (!kids.is_array()) {
            Err(file, path, "\"children\" must be a list");
            return false;
        }
        bool ok = true;
        if (!target.contains("children") || !target["children"].is_array()) target["children"] = Json::array();
        for (const Json& k : kids) {
            Json child = k;
            // The call stands before "&& ok" so that a child is still expanded, and its errors
            // listed, after an earlier one failed. ExpandNode's loop over children does the same.
            ok = ExpandNode(child, file, path + "/" + NodeName(child, "?")) && ok;
            target["children"].push_back(std::move(child));
        }
        return ok;
    }

    // Replaces a node that has a "use" by the used template with the node's changes on top, and
    // otherwise just descends into the children. The changes apply in a fixed order: the node's
    // own keys, then "set", then its extra children. So "set" looks up names among the used
    // template's nodes before the node's own children join them.
    bool ExpandNode(Json& node, const std::string& file, const std::string& path) {
        if (!node.is_object()) {
            Err(file, path, "a node must be an object");
            return false;
        }
        auto use = node.find("use");
        if (use == node.end()) {
            bool ok = true;
            auto ch = node.find("children");
            if (ch != node.end() && ch->is_array())
                for (Json& c : *ch) ok = ExpandNode(c, file, path + "/" + NodeName(c, "?")) && ok;
            return ok;
        }
        std::string name;
        if (!use->is_string() || use->get<std::string>().rfind("pf:", 0) != 0) {
            Err(file, path, "\"use\" must be \"pf:NAME\", got " + use->dump());
            return false;
        }
        // Cuts the three characters of the prefix: "pf:Row" becomes "Row".
        name = use->get<std::string>().substr(3);
        // With A using B and B using A, the stack holds A and B when A turns up again, and the
        // message reads "A -> B -> A". Without this test the recursion would not end.
        if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
            std::string cycle;
            for (const std::string& s : stack) cycle += s + " -> ";
            Err(file, path, "use cycle: " + cycle + name);
            return false;
        }
        std::optional<Json> base = LoadExpanded(name, file);
        if (!base) {
            Err(file, path, "cannot use pf:" + name + " (it does not load)");
            return false;
        }
        // base is a copy of the stored result, so changing it here leaves the entry in expanded
        // intact for the next use.
        Json result = std::move(*base);
        bool ok = true;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& k = it.key();
            if (k == "use" || k == "set" || k == "children") continue;
            if (k == "name") result["name"] = it.value();
            else MergeKey(result, k, it.value());
        }
        if (auto set = node.find("set"); set != node.end()) {
            // A bad override is reported and skipped, and the others are still applied, so their
            // errors show up in the same load.
            if (!set->is_object()) {
                Err(file, path, "\"set\" must map node paths to overrides");
                ok = false;
            } else {
                for (auto it = set->begin(); it != set->end(); ++it) {
                    Json* target = FindJsonNode(result, it.key());
                    std::string where = path + " set \"" + it.key() + "\"";
                    if (!target) {
                        Err(file, path, "set: no node \"" + it.key() + "\" in pf:" + name);
                        ok = false;
                        continue;
                    }
                    if (!it.value().is_object()) {
                        Err(file, where, "an override must be an object");
                        ok = false;
                        continue;
                    }
                    for (auto kv = it.value().begin(); kv != it.value().end(); ++kv) {
                        const std::string& k = kv.key();
                        // The target is already expanded, so a "use" or "set" placed in it now
                        // would not be resolved any more.
                        if (k == "use" || k == "set") {
                            Err(file, where, "\"" + k + "\" is not allowed in an override");
                            ok = false;
                        } else if (k == "children") {
                            ok = AppendChildren(*target, kv.value(), file, where) && ok;
                        } else if (k == "name") {
                            (*target)["name"] = kv.value();
                        } else {
                            MergeKey(*target, k, kv.value());
                        }
                    }
                }
            }
        }
        if (auto kids = node.find("children"); kids != node.end()) ok = AppendChildren(result, *kids, file, path) && ok;
        // Comes last because the steps above still read the node's own keys.
        node = std::move(result);
        return ok;
    }

    // --- building the immutable tree

    bool ReadVec(const Json& v, float* out, int n, const std::string& file, const std::string& path, const char* key) {
        // Tests the length and all elements before writing, so out is unchanged on failure and the
        // caller's defaults stand.
        if (v.is_array() && static_cast<int>(v.size()) == n && std::all_of(v.begin(), v.end(), FitsFloat)) {
            for (int i = 0; i < n; ++i) out[i] = static_cast<float>(v[i].get<double>());
            return true;
        }
        Err(file, path, std::string("\"") + key + "\" must be " + std::to_string(n) + " numbers in range, got " + v.dump());
        return false;
    }

    // A number a float holds: a larger one would overflow the conversion.
    static bool FitsFloat(const Json& x) {
        return x.is_number() && std::fabs(x.get<double>()) <= std::numeric_limits<float>::max();
    }

    // Fills out from expanded JSON and carries on after an error to find more. out must already be
    // at its final address: children keep a pointer to it as parent, and labels uses the address
    // as its key.
    void Build(const Json& j, TemplateNode& out, const TemplateNode* parent, bool parentRect, const std::string& file,
               const std::string& path) {
        out.parent = parent;
        auto nameIt = j.find("name");
        if (nameIt == j.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
            Err(file, path, "a node needs a \"name\"");
        } else {
            out.name = nameIt->get<std::string>();
            if (out.name.find('/') != std::string::npos) Err(file, path, "a name cannot contain '/'");
        }
        // Components: the short keys in their fixed order, then "comps".
        for (const ShortKey& sk : kShortKeys) {
            auto it = j.find(sk.key);
            // Null or false means no component, so a using template can write "image": false to
            // switch off one from its base. True adds the component with its default fields.
            if (it == j.end() || it->is_null() || (it->is_boolean() && !it->get<bool>())) continue;
            const ComponentType* type = ComponentRegistry::Find(sk.type);
            if (!type) {
                Err(file, path, std::string("\"") + sk.key + "\": component " + sk.type + " is not available");
                continue;
            }
            if (!it->is_object() && !it->is_boolean()) {
                Err(file, path, std::string("\"") + sk.key + "\" must be an object (or true)");
                continue;
            }
            AddComponent(out, type, it->is_object() ? *it : Json::object(), sk.key, file, path);
        }
        if (auto comps = j.find("comps"); comps != j.end()) {
            if (!comps->is_array()) {
                Err(file, path, "\"comps\" must be a list");
            } else {
                for (size_t i = 0; i < comps->size(); ++i) {
                    const Json& c = (*comps)[i];
                    std::string label = "comps[" + std::to_string(i) + "]";
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                        Err(file, path, label + " needs a \"type\"");
                        continue;
                    }
                    std::string tn = c["type"].get<std::string>();
                    const ComponentType* type = ComponentRegistry::Find(tn);
                    if (!type) {
                        Err(file, path, label + ": unknown component type \"" + tn + "\"");
                        continue;
                    }
                    // "type" picks the component and is no field of it; left in, it would go
                    // through the field lookup in AddComponent.
                    Json fields = c;
                    fields.erase("type");
                    AddComponent(out, type, fields, label + " " + tn, file, path);
                }
            }
        }
        bool hasRectKey = j.contains("anchors") || j.contains("pivot") || j.contains("size") || j.contains("offsets");
        bool needsRect = false;
        for (const TemplateComponent& c : out.components) needsRect = needsRect || c.type->NeedsRect();
        // Settled before the keys are read, since "pos" depends on it and the JSON may list the
        // keys in any order. A rect parent makes all nodes below it rect nodes, even those without
        // a rect key.
        out.rect = parentRect || hasRectKey || needsRect;

        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            // Components were handled above; this loop deals with the node's own keys.
            if (FindShortKey(k)) continue;
            if (!IsNodeKey(k)) {
                Err(file, path, "unknown key \"" + k + "\"");
                continue;
            }
            if (k == "anchors") {
                float a[4];
                if (v.is_string()) {
                    if (!AnchorPreset(v.get<std::string>(), a)) {
                        Err(file, path, "unknown anchor preset " + v.dump());
                        continue;
                    }
                } else if (v.is_array() && v.size() == 2) {
                    if (!ReadVec(v, a, 2, file, path, "anchors")) continue;
                    // Two numbers are a point anchor: [0.5, 1] sets both min and max to (0.5, 1).
                    a[2] = a[0];
                    a[3] = a[1];
                } else if (!ReadVec(v, a, 4, file, path, "anchors")) {
                    continue;
                }
                out.anchorMin = {a[0], a[1]};
                out.anchorMax = {a[2], a[3]};
            } else if (k == "pivot") {
                float p[2];
                if (ReadVec(v, p, 2, file, path, "pivot")) out.pivot = {p[0], p[1]};
            } else if (k == "pos") {
                float p[3] = {0, 0, 0};
                // A third number, the depth, is accepted on plain nodes only. On a rect node a
                // list of three fails the two-number check below and is reported.
                if (v.is_array() && v.size() == 3 && !out.rect) {
                    if (ReadVec(v, p, 3, file, path, "pos")) out.z = p[2];
                } else if (!ReadVec(v, p, 2, file, path, "pos")) {
                    continue;
                }
                out.position = {p[0], p[1]};
            } else if (k == "size") {
                float s[2];
                if (ReadVec(v, s, 2, file, path, "size")) out.sizeDelta = {s[0], s[1]};
            } else if (k == "scale") {
                if (FitsFloat(v)) {
                    // One number scales x and y alike and leaves z at 1: 2 becomes (2, 2, 1).
                    float s = static_cast<float>(v.get<double>());
                    out.scale = {s, s, 1};
                } else {
                    float s[2];
                    if (ReadVec(v, s, 2, file, path, "scale")) out.scale = {s[0], s[1], 1};
                }
            } else if (k == "rot") {
                if (FitsFloat(v)) {
                    // One number is a turn about the z axis, the usual case in 2D; three give the
                    // full Euler angles.
                    out.rotation = {0, 0, static_cast<float>(v.get<double>())};
                } else {
                    float r[3];
                    if (ReadVec(v, r, 3, file, path, "rot")) out.rotation = {r[0], r[1], r[2]};
                }
            } else if (k == "active") {
                if (v.is_boolean()) out.active = v.get<bool>();
                else Err(file, path, "\"active\" must be true or false");
            } else if (k == "tag") {
                if (v.is_string()) out.tag = v.get<std::string>();
                else Err(file, path, "\"tag\" must be a text");
            } else if (k == "layer") {
                if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) out.layer = v.get<int>();
                else Err(file, path, "\"layer\" must be a whole number 0..31");
            } else if (k == "children" && !v.is_array()) {
                Err(file, path, "\"children\" must be a list");
            } else if (k == "use" || k == "set") {
                // A "set" without a "use" arrives here, because ExpandNode leaves nodes without
                // "use" as they are.
                Err(file, path, "\"" + k + "\" left after expansion");
            }
        }
        // offsets: [minX, minY, maxX, maxY] from the anchor rect's corners.
        if (auto it = j.find("offsets"); it != j.end()) {
            float o[4];
            if (j.contains("size") || j.contains("pos")) {
                Err(file, path, "\"offsets\" replaces \"size\" and \"pos\"; give one or the other");
            } else if (ReadVec(*it, o, 4, file, path, "offsets")) {
                Vec2 mn{o[0], o[1]}, mx{o[2], o[3]};
                // Insets of [10, 20, -10, -20] with pivot (0.5, 0.5) give a size of (-20, -40) and
                // a position of (10 - 10, 20 - 20) = (0, 0): a stretched rect 10 in from the sides
                // and 20 from top and bottom.
                out.sizeDelta = mx - mn;
                out.position = {mn.x + out.sizeDelta.x * out.pivot.x, mn.y + out.sizeDelta.y * out.pivot.y};
            }
        }
        if (!out.rect && (j.contains("anchors") || j.contains("pivot")))
            Err(file, path, "anchors and pivot need a rect node");

        if (auto ch = j.find("children"); ch != j.end() && ch->is_array()) {
            // Sized once, up front: growing the list later would move the children and break the
            // parent pointers and label keys that refer to them.
            out.children.resize(ch->size());
            std::set<std::string> names;
            for (size_t i = 0; i < ch->size(); ++i) {
                const Json& c = (*ch)[i];
                // A child without a name appears in messages by its index, such as "[2]"; Build
                // reports the missing name itself.
                std::string cname = NodeName(c, "[" + std::to_string(i) + "]");
                std::string cpath = path + "/" + cname;
                if (!c.is_object()) {
                    Err(file, cpath, "a node must be an object");
                    continue;
                }
                // Sibling names must differ because Find and "set" stop at the first match, which
                // would leave the second node out of reach.
                if (c.contains("name") && c["name"].is_string() && !names.insert(cname).second)
                    Err(file, path, "duplicate sibling name \"" + cname + "\"");
                Build(c, out.children[i], &out, out.rect, file, cpath);
            }
        }
    }

    // Matches each key with a field description but does not decode the value; CheckFields and
    // Make do that later through ReadFields. "enabled" is kept apart because it is set on the
    // component itself and not through a field.
    void AddComponent(TemplateNode& out, const ComponentType* type, const Json& fields, const std::string& label,
                      const std::string& file, const std::string& path) {
        TemplateComponent tc;
        tc.type = type;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it.key() == "enabled") {
                if (it.value().is_boolean()) tc.enabled = it.value().get<bool>();
                else Err(file, path, label + ": \"enabled\" must be true or false");
                continue;
            }
            const FieldDesc* fd = type->FindField(it.key());
            if (!fd) {
                Err(file, path, label + ": unknown field \"" + it.key() + "\" of " + type->name);
                continue;
            }
            tc.fields.emplace_back(fd, it.value());
        }
        // Goes in step with components, so index i in one list belongs to index i in the other.
        labels[&out].push_back(label);
        out.components.push_back(std::move(tc));
    }
    std::map<const TemplateNode*, std::vector<std::string>> labels;  // for messages
};

namespace {

// Checks field values at load: references must resolve within the template and the art.
class CheckContext final : public FieldContext {
public:
    CheckContext(TemplateBuilder& b, Template& t, const std::string& file) : b_(b), t_(t), file_(file) {
        checking_ = true;
    }
    const TemplateNode* node = nullptr;
    std::string label;

    void Error(const std::string& msg) override {
        std::string w = where();
        b_.Err(file_, node ? node->Path() : "", label + (w.empty() ? "" : "." + w) + ": " + msg);
    }
    SpritePtr ResolveSprite(const std::string& name) override {
        // The check asks just whether the art exists. The null result is no failure, as there is
        // no object to receive a sprite.
        if (!Art::Has(name)) Error("unresolved reference spr:" + name);
        return nullptr;
    }
    TexturePtr ResolveTexture(const std::string& name) override {
        if (!Art::Has(name)) Error("unresolved reference tex:" + name);
        return nullptr;
    }
    bool ResolveTemplate(const std::string& name, TemplateRef& out) override {
        // The template's own name passes without a file, so text given to LoadText may refer to
        // itself.
        if (!Templates::Exists(name) && name != t_.name()) {
            Error("unresolved reference pf:" + name);
            return false;
        }
        return true;
    }
    bool ResolveSubtree(const std::string& path, TemplateRef& out) override {
        if (!node->Find(path)) {
            Error("unresolved reference node:" + path);
            return false;
        }
        return true;
    }
    void ResolveNode(const std::string& path, const ComponentKind& need, std::function<void(Node*)>) override {
        const TemplateNode* target = node->Find(path);
        if (!target) {
            Error("unresolved reference node:" + path);
            return;
        }
        // Without an instance test a node of any kind will do.
        if (!need.isInstance) return;
        // Make adds the RectTransform because of the rect flag, so the flag is asked here and not
        // the component list.
        if (need.type && *need.type == typeid(RectTransform)) {
            if (!target->rect) Error("node:" + path + " is not a rect node");
            return;
        }
        for (const TemplateComponent& c : target->components)
            if (c.type->Is(need)) return;
        Error("node:" + path + " has no " + need.name());
    }
    // Nothing is built during the check, so there is nothing to run afterwards.
    void AfterRefs(std::function<void()>) override {}
    std::shared_ptr<const void>& MemoSlot(const Json& value) override { return t_.MemoSlot(&value); }

private:
    TemplateBuilder& b_;
    Template& t_;
    std::string file_;
};

// Applies field values at instantiation.
class ApplyContext final : public FieldContext {
public:
    explicit ApplyContext(std::shared_ptr<const Template> t) : t_(std::move(t)) {}
    const TemplateNode* node = nullptr;
    // A reference may point to a node that Make has not reached yet, so it waits here until the
    // whole tree exists. The path is relative to from, which is kept because the context's node
    // has moved on by then.
    struct Deferred {
        const TemplateNode* from;
        std::string path;
        std::function<void(Node*)> set;
    };
    std::vector<Deferred> deferred;
    std::vector<std::function<void()>> after;
    // Leads from a template node to the live node made from it in this one instantiation.
    std::unordered_map<const TemplateNode*, Node*> made;

    void Error(const std::string& msg) override {
        Log::Error("Templates.Instantiate failed, " + DisplayFile(t_->name()) + ": " + (node ? node->Path() : "") +
                   ": " + where() + ": " + msg);
    }
    SpritePtr ResolveSprite(const std::string& name) override { return Art::GetSprite(name); }
    // Screens are instantiated again and again: each value's sprite is looked up once per art
    // generation, not by name each time.
    SpritePtr ResolveSpriteOf(const Json& value, const std::string& name) override {
        struct Kept {
            uint64_t generation;
            SpritePtr sprite;
        };
        // The value sits inside the template, so its address can serve as the key. The slot
        // outlives this context and serves the next instantiation too.
        std::shared_ptr<const void>& slot = t_->MemoSlot(&value);
        const uint64_t now = Art::Generation();
        if (slot) {
            auto kept = std::static_pointer_cast<const Kept>(slot);
            // A null sprite counts as an answer as well, so a missing one is not looked up again
            // until the generation changes.
            if (kept->generation == now) return kept->sprite;
        }
        SpritePtr sp = Art::GetSprite(name);
        slot = std::make_shared<const Kept>(Kept{now, sp});
        return sp;
    }
    TexturePtr ResolveTexture(const std::string& name) override { return Art::GetTexture(name); }
    bool ResolveTemplate(const std::string& name, TemplateRef& out) override {
        // Just the name is stored and the template is fetched on use, so one that refers to itself
        // does not load itself without end.
        out = TemplateRef(name);
        return true;
    }
    bool ResolveSubtree(const std::string& path, TemplateRef& out) override {
        const TemplateNode* n = node->Find(path);
        // The reference shares ownership of the whole template, which keeps the subtree's node
        // valid after this instantiation is over.
        out = n ? TemplateRef(t_, n) : TemplateRef();
        return n != nullptr;
    }
    void ResolveNode(const std::string& path, const ComponentKind&, std::function<void(Node*)> set) override {
        // The result goes through set later, in Template::Instantiate; the field is not filled
        // when the read returns.
        deferred.push_back({node, path, std::move(set)});
    }
    void AfterRefs(std::function<void()> fn) override { after.push_back(std::move(fn)); }
    std::shared_ptr<const void>& MemoSlot(const Json& value) override { return t_->MemoSlot(&value); }

private:
    std::shared_ptr<const Template> t_;
};

// Reads every field of a component into obj (null: only checks them).
void ReadFields(const TemplateComponent& c, void* obj, FieldContext& ctx) {
    for (const auto& [fd, value] : c.fields) {
        ctx.Push(fd->name);
        // An exception costs one field, not the component. Pop stands after the catch so that the
        // name is taken off on both ways and where() stays right for the next field.
        try {
            fd->read(obj, value, ctx);
        } catch (const std::exception& e) {
            ctx.Error(std::string("cannot read: ") + e.what());
        }
        ctx.Pop();
    }
}

void CheckFields(TemplateBuilder& b, Template& t, const TemplateNode& n, const std::string& file) {
    CheckContext ctx(b, t, file);
    ctx.node = &n;
    const auto& labels = b.labels[&n];
    // Goes through the same readers as a real instantiation but with a null object, so a bad value
    // or reference shows up at load and not when a screen opens.
    for (size_t i = 0; i < n.components.size(); ++i) {
        const TemplateComponent& c = n.components[i];
        ctx.label = i < labels.size() ? labels[i] : c.type->name;
        ReadFields(c, nullptr, ctx);
    }
    for (const TemplateNode& c : n.children) CheckFields(b, t, c, file);
}

Templates::LoadResult Finish(TemplateBuilder& b, const std::string& name) {
    Templates::LoadResult r;
    // Must come before Build, which reports a component type it cannot find in the registry as an
    // error.
    ComponentRegistry::EnsureBuiltins();
    std::string file = DisplayFile(name);
    try {
        std::optional<Json> j = b.LoadExpanded(name, "");
        if (j) {
            auto t = std::make_shared<Template>();
            TemplateBuilder::Init(*t, name, file);
            b.Build(*j, TemplateBuilder::Root(*t), nullptr, false, file, TemplateBuilder::NodeName(*j, name));
            CheckFields(b, *t, t->root(), file);
            // One error anywhere, in a used template too, means no template at all rather than one
            // with gaps.
            if (b.errors.empty()) r.tpl = t;
        }
    } catch (const std::exception& e) {
        // A shape the checks above missed: still a clean failure.
        b.Err(file, "", std::string("cannot load: ") + e.what());
        r.tpl = nullptr;
    }
    r.errors = std::move(b.errors);
    return r;
}

}  // namespace

bool Templates::IsValidName(std::string_view name) {
    // Letters, digits, '_' and '-' leave no way to write a slash or a dot, so a name cannot point
    // outside the folder. The cast is needed because isalnum is undefined for negative char
    // values.
    if (name.empty() || name.size() > 128) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

fs::path Templates::Folder() {
    const fs::path& f = TS().folder;
    return f.empty() ? Resources::Root() / "templates" : f;
}

void Templates::SetFolder(const fs::path& folder) {
    TS().folder = folder;
    // The entries came from the previous folder and would otherwise hide files of the same name in
    // the new one.
    TS().cache.clear();
}

void Templates::ClearCache() { TS().cache.clear(); }

bool Templates::Exists(std::string_view name) {
    if (!IsValidName(name)) return false;
    std::error_code ec;
    // With ec an unreadable path counts as absent and does not throw.
    return fs::is_regular_file(Folder() / (std::string(name) + ".json"), ec);
}

std::vector<std::string> Templates::List() {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, since the iterator then equals the end.
    for (auto& e : fs::directory_iterator(Folder(), ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::string stem = e.path().stem().string();
        if (IsValidName(stem)) out.push_back(stem);
    }
    std::sort(out.begin(), out.end());
    return out;
}

Templates::LoadResult Templates::Load(std::string_view name) {
    // Reads afresh and leaves the cache alone, as LoadText does; Get is the cached way.
    TemplateBuilder b;
    b.rootName = std::string(name);
    return Finish(b, b.rootName);
}

Templates::LoadResult Templates::LoadText(std::string_view name, std::string_view json) {
    TemplateBuilder b;
    b.rootName = std::string(name);
    b.rootText = std::string(json);
    return Finish(b, b.rootName);
}

std::shared_ptr<const Template> Templates::Get(std::string_view name) {
    auto& cache = TS().cache;
    auto it = cache.find(name);
    // A failed load is cached like a good one, so its errors are logged once. After the file is
    // corrected, ClearCache or SetFolder is needed before Get tries it again.
    if (it == cache.end()) {
        LoadResult r = Load(name);
        for (const std::string& e : r.errors) Log::Error("Templates.Load failed, " + e);
        it = cache.emplace(std::string(name), std::move(r)).first;
    }
    return it->second.tpl;
}

Node* Templates::Instantiate(std::string_view name, Node* parent) {
    auto t = Get(name);
    if (!t) {
        Log::Error("Templates.Instantiate failed, template " + std::string(name) + " does not load");
        return nullptr;
    }
    return t->Instantiate(parent);
}

// --- instantiation

namespace {
Node* Make(const TemplateNode& t, Node* parent, ApplyContext& ctx, bool isRoot) {
    Node* n = Node::Create(t.name, parent);
    ctx.made[&t] = n;
    // The whole tree stays inactive until every field and reference is set.
    n->SetActive(isRoot ? false : t.active);
    if (!t.tag.empty()) n->setTag(t.tag);
    n->setLayer(t.layer);
    if (t.rect) {
        auto* rt = n->AddComponent<RectTransform>();
        rt->setAnchors(t.anchorMin, t.anchorMax);
        rt->setPivot(t.pivot);
        rt->setSizeDelta(t.sizeDelta);
        rt->setAnchoredPosition(t.position);
        // x and y are read back and written unchanged, so that only the depth differs from what
        // the anchored position gave.
        if (t.z != 0) n->setLocalPosition({n->localPosition().x, n->localPosition().y, t.z});
    } else {
        n->setLocalPosition({t.position.x, t.position.y, t.z});
    }
    if (t.rotation != Vec3{}) n->setLocalEuler(t.rotation);
    if (t.scale != Vec3{1, 1, 1}) n->setLocalScale(t.scale);
    // Relative paths and messages start from this node. It is set before the node's own fields are
    // read, and the recursion into the children below changes it.
    ctx.node = &t;
    for (const TemplateComponent& tc : t.components) {
        Component* c = nullptr;
        try {
            c = tc.type->add(n);
        } catch (const std::exception& e) {
            ctx.Error("cannot add " + tc.type->name + ": " + e.what());
        }
        if (!c) continue;
        // The readers take an untyped pointer, so cast has to supply the address they expect; with
        // several base classes it can differ from the Component pointer.
        ReadFields(tc, tc.type->cast(c), ctx);
        if (!tc.enabled) c->setEnabled(false);  // before the tree goes live: no OnEnable
    }
    for (const TemplateNode& c : t.children) Make(c, n, ctx, false);
    return n;
}
}  // namespace

Node* Template::Instantiate(Node* parent, const TemplateNode& subtree) const {
    // shared_from_this requires that a shared_ptr already owns the template, as it does when
    // Finish made it.
    ApplyContext ctx(shared_from_this());
    Node* root = Make(subtree, parent, ctx, true);
    for (ApplyContext::Deferred& d : ctx.deferred) {
        const TemplateNode* target = d.from->Find(d.path);
        // The target may exist in the template and still have no live node, when just a subtree is
        // being built and the path leads out of it. The field is then left unset and the rest goes
        // on.
        auto it = target ? ctx.made.find(target) : ctx.made.end();
        if (it == ctx.made.end()) {
            ctx.node = d.from;
            ctx.Error("node:" + d.path + " lies outside the instantiated subtree");
            continue;
        }
        try {
            d.set(it->second);
        } catch (const std::exception& e) {
            ReportException("Templates.Instantiate", &e);
        }
    }
    // Runs after all references are set, so these callbacks can rely on them, and while the root
    // is still inactive.
    for (auto& fn : ctx.after) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportException("Templates.Instantiate", &e);
        }
    }
    // The template's own flag is applied last, so components go live with their fields and
    // references in place. The layout flush follows activation and comes before the caller gets
    // the root.
    root->SetActive(subtree.active);
    UISystem::FlushLayout();
    return root;
}

}  // namespace eng::ui
