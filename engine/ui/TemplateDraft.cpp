/*
 * Turns the paths of a binding into the text of a UI template, written as JSON under one leading
 * comment line. DraftTemplate splits each path at its slashes and merges them into a tree of
 * DraftNode, Emit walks that tree into an OrderedJson, and Write prints the result. Emit works
 * bottom-up: a child's JSON is finished first, then its parent overwrites the placement keys and
 * stacks it. Problems met on the way are gathered as notes and do not stop the draft.
 */
#include "engine/ui/TemplateDraft.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Masks.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng::ui {

namespace {
// One path segment of the tree. Children are held by unique_ptr, so a DraftNode pointer stays
// valid while its parent's vector grows.
struct DraftNode {
    std::string name;
    std::vector<const ComponentKind*> kinds;
    std::vector<std::unique_ptr<DraftNode>> children;
    // Finds the child of that name or appends a new one, so "a/b" and "a/c" share a single "a".
    // Children keep the order in which paths first mention them, which becomes the stacking order.
    DraftNode* Child(const std::string& n) {
        for (auto& c : children)
            if (c->name == n) return c.get();
        children.push_back(std::make_unique<DraftNode>());
        children.back()->name = n;
        return children.back().get();
    }
};

// A kind without a type matches nothing, so the Has tests never see it.
bool IsKind(const ComponentKind* k, const std::type_info& t) { return k->type && *k->type == t; }

template <class T>
bool Has(const DraftNode& n) {
    for (auto* k : n.kinds)
        if (IsKind(k, typeid(T))) return true;
    return false;
}

// The short key and the default fields of the toolkit's kinds.
struct Short {
    const std::type_info* type;
    const char* key;
    const char* fields;
};
// Emit writes these kinds as a key on the node itself instead of an entry in "comps". Each fields
// string is parsed at run time, so it has to be valid JSON.
const Short kShorts[] = {
    {&typeid(Canvas), "canvas", R"({"overrideSorting": true, "sortingLayer": "UI1"})"},
    {&typeid(GraphicRaycaster), "raycaster", "{}"},
    {&typeid(CanvasGroup), "group", "{}"},
    {&typeid(RectMask), "mask", "{}"},
    {&typeid(RawImage), "raw", R"({"color": "#ffffff"})"},
    {&typeid(InverseMask), "inverseMask", "{}"},
    {&typeid(MaskHole), "hole", "{}"},
    {&typeid(InputBlocker), "blocker", "{}"},
    {&typeid(Shadow), "shadow", "{}"},
    {&typeid(Outline), "outline", "{}"},
    {&typeid(HorizontalLayoutGroup), "hlayout", "{}"},
    {&typeid(VerticalLayoutGroup), "vlayout", "{}"},
    {&typeid(LayoutElement), "layout", "{}"},
};

// Fallback size for a child that wrote no size of its own. The first match wins, so the order
// matters: a button that also carries a text gets 240x90, not 300x60. A plain node with three
// children gets 600x400.
Vec2 SizeFor(const DraftNode& n) {
    if (Has<ScrollRect>(n)) return {500, 400};
    if (Has<Button>(n) || Has<Toggle>(n)) return {240, 90};
    if (Has<Slider>(n) || Has<InputField>(n)) return {400, 60};
    if (Has<Text>(n)) return {300, 60};
    if (Has<Image>(n) || Has<RawImage>(n) || Has<Graphic>(n)) return {120, 120};
    if (n.children.empty()) return {100, 100};
    return {600, 100.0f * (n.children.size() + 1)};
}

// Compact JSON: objects one key a line, lists of plain values on one line, whole numbers bare.
void Write(const OrderedJson& j, std::string& out, int indent) {
    auto pad = [&](int n) { out.append(static_cast<size_t>(n), ' '); };
    if (j.is_object()) {
        // Flat means that the values are plain or lists of plain values; one nested object is
        // enough to spread the whole object over several lines.
        bool flat = std::all_of(j.begin(), j.end(), [](const OrderedJson& e) {
            return e.is_primitive() || (e.is_array() && std::all_of(e.begin(), e.end(), [](auto& x) { return x.is_primitive(); }));
        });
        // The limit is measured on the compact dump, which has no spaces, so the printed line can
        // run somewhat longer. Objects printed here keep their insertion order; the key sorting
        // below applies to the spread form.
        if (j.empty() || (flat && j.dump().size() < 90)) {
            // Small objects on one line, as a hand-written template has them.
            std::string one = "{";
            size_t i = 0;
            for (auto it = j.begin(); it != j.end(); ++it, ++i) {
                one += (i ? ", " : "") + OrderedJson(it.key()).dump() + ": ";
                Write(it.value(), one, indent);
            }
            out += one + "}";
            return;
        }
        // Node keys first, children last.
        std::vector<std::string> keys;
        for (const char* k : {"name", "anchors", "pivot", "pos", "size", "offsets"})
            if (j.contains(k)) keys.push_back(k);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end() && it.key() != "children") keys.push_back(it.key());
        if (j.contains("children")) keys.push_back("children");
        out += "{\n";
        for (size_t i = 0; i < keys.size(); ++i) {
            pad(indent + 2);
            out += OrderedJson(keys[i]).dump() + ": ";
            Write(j[keys[i]], out, indent + 2);
            out += i + 1 < keys.size() ? ",\n" : "\n";
        }
        pad(indent);
        out += "}";
    } else if (j.is_array()) {
        bool flat = std::all_of(j.begin(), j.end(), [](const OrderedJson& e) { return e.is_primitive(); });
        // An empty list also counts as flat and prints as [].
        if (flat) {
            out += "[";
            for (size_t i = 0; i < j.size(); ++i) {
                if (i) out += ", ";
                Write(j[i], out, indent);
            }
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            pad(indent + 2);
            Write(j[i], out, indent + 2);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        pad(indent);
        out += "]";
    } else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))) {
        // Sizes and positions are stored as floats, so 240.0 is printed as 240, while 0.5 falls
        // through to the plain dump.
        out += std::to_string(static_cast<long long>(j.get<double>()));
    } else {
        out += j.dump();
    }
}

// Fills `out` with the keys of one node and recurses into its children. Anchors and position are
// left to the caller, because only the parent knows the stack; `path` serves the notes alone.
void Emit(const DraftNode& n, OrderedJson& out, std::vector<std::string>& notes, const std::string& path) {
    out["name"] = n.name;
    // A bare Graphic needs an image only when no text or raw image on the same node already does
    // the drawing.
    bool needsImage = Has<Image>(n) || Has<Button>(n) || Has<Toggle>(n) || Has<Slider>(n) || Has<InputField>(n) ||
                      Has<ScrollRect>(n) || (Has<Graphic>(n) && !Has<Text>(n) && !Has<RawImage>(n));
    OrderedJson comps = OrderedJson::array();
    for (const ComponentKind* k : n.kinds) {
        // RectTransform gets no entry because the placement keys describe it.
        if (!k->isInstance || IsKind(k, typeid(RectTransform))) continue;
        bool known = false;
        for (const Short& s : kShorts)
            if (IsKind(k, *s.type)) {
                // Assigning by key means that a kind declared twice on one node still gives one
                // key.
                out[s.key] = OrderedJson::parse(s.fields);
                known = true;
            }
        if (known || IsKind(k, typeid(Image)) || IsKind(k, typeid(Graphic)) || IsKind(k, typeid(Text)) ||
            IsKind(k, typeid(Button)) || IsKind(k, typeid(Toggle)) || IsKind(k, typeid(Slider)) ||
            IsKind(k, typeid(InputField)) || IsKind(k, typeid(ScrollRect)) || IsKind(k, typeid(Selectable)))
            continue;
        // The kinds left over are looked up in the component registry. One that is not found
        // leaves a note, and the node is emitted without it.
        const ComponentType* t = k->type ? ComponentRegistry::FindByType(*k->type) : nullptr;
        if (t) comps.push_back({{"type", t->name}});
        else notes.push_back(path + ": no registered component for " + k->name() + "; add it by hand");
    }
    if (needsImage) out["image"] = {{"color", Has<Button>(n) ? "#5bbf45" : "#d9c4a0"}};
    // The node's name doubles as its sample text, so each label can be told apart in the draft.
    if (Has<Text>(n)) out["text"] = {{"text", n.name}, {"size", 32}, {"color", "#ffffff"}};
    if (Has<Button>(n)) out["button"] = OrderedJson::object();
    // Refers by name to the check_img child added further down; rename both together.
    if (Has<Toggle>(n)) out["toggle"] = {{"graphic", "node:check_img"}};
    if (!comps.empty()) out["comps"] = comps;

    OrderedJson kids = OrderedJson::array();
    // Declared children stack down from the top, 10 apart.
    float y = -10;
    float widest = 0;
    // Placing a child fixes its top centre at y and moves y below it. With heights 90 and 60 the
    // children land at -10 and -110, and y ends at -180, which gives a fitted container the height
    // 180.
    auto place = [&](OrderedJson child, Vec2 size) {
        // A container that already fitted itself to its own stack knows its size better than the
        // estimate passed in.
        if (child.contains("size")) size = {child["size"][0].get<float>(), child["size"][1].get<float>()};
        child["anchors"] = "top";
        child["pivot"] = {0.5, 1};
        child["pos"] = {0, y};
        child["size"] = {size.x, size.y};
        y -= size.y + 10;
        widest = std::max(widest, size.x);
        kids.push_back(std::move(child));
    };
    const DraftNode* viewport = nullptr;
    if (Has<ScrollRect>(n)) {
        // The first declared child is the viewport, its first child the content.
        viewport = n.children.empty() ? nullptr : n.children.front().get();
        // The references must use the declared names where there are any, otherwise the names of
        // the helper nodes built below.
        std::string vp = viewport ? viewport->name : "viewport";
        std::string content = viewport && !viewport->children.empty() ? viewport->children.front()->name : "content";
        out["scroll"] = {{"content", "node:" + vp + "/" + content}, {"viewport", "node:" + vp}, {"horizontal", false}};
        if (!viewport) {
            OrderedJson v = {{"name", "viewport"}, {"anchors", "stretch"}, {"offsets", {8, 8, -8, -8}},
                             {"image", {{"color", "#ffffff"}}}, {"mask", {{"showMaskGraphic", false}}},
                             {"children", {{{"name", "content"}, {"anchors", "top-stretch"}, {"pivot", {0.5, 1}},
                                            {"size", {0, 600}}}}}};
            kids.push_back(v);
        }
    }
    if (Has<Slider>(n)) {
        // The 0.5 in the anchors of fill and handle agrees with the starting value; change the
        // three together.
        out["slider"] = {{"fill", "node:fill"}, {"handle", "node:handle"}, {"value", 0.5}};
        kids.push_back({{"name", "fill"}, {"anchors", {0, 0, 0.5, 1}}, {"offsets", {0, 0, 0, 0}},
                        {"image", {{"color", "#5bbf45"}, {"raycast", false}}}});
        kids.push_back({{"name", "handle"}, {"anchors", {0.5, 0.5}}, {"size", {50, 50}},
                        {"image", {{"color", "#ffd23d"}, {"raycast", false}}}});
    }
    if (Has<InputField>(n)) {
        out["input"] = {{"textComponent", "node:text_txt"}, {"placeholder", "node:placeholder_txt"}};
        for (const char* t : {"text_txt", "placeholder_txt"})
            kids.push_back({{"name", t}, {"anchors", "stretch"}, {"offsets", {16, 4, -16, -4}},
                            {"text", {{"text", t == std::string("text_txt") ? "" : "Type here"},
                                      {"size", 30}, {"align", "MiddleLeft"}, {"color", "#333333"}, {"raycast", false}}}});
    }
    // Helper nodes go straight into kids without place, so they neither move y nor widen the
    // container.
    if (Has<Toggle>(n))
        kids.push_back({{"name", "check_img"}, {"size", {60, 60}}, {"image", {{"color", "#5bbf45"}, {"raycast", false}}}});
    for (const auto& c : n.children) {
        OrderedJson cj;
        Emit(*c, cj, notes, path + "/" + c->name);
        // The viewport is recognised by pointer, not by name. It stretches over the scroll view,
        // so it skips place and takes no room in the stack.
        if (c.get() == viewport) {
            cj.erase("size");
            cj.erase("pos");
            cj["anchors"] = "stretch";
            cj["offsets"] = {8, 8, -8, -8};
            // An image the viewport declared itself is kept.
            if (!cj.contains("image")) cj["image"] = {{"color", "#ffffff"}};
            cj["mask"] = {{"showMaskGraphic", false}};
            if (!c->children.empty()) {
                // The viewport has declared children here, so Emit has written a non-empty list.
                // The content loses its stacked position and hangs from the top with a fixed
                // starting height of 600.
                OrderedJson& content = cj["children"][0];
                content.erase("pos");
                content["anchors"] = "top-stretch";
                content["pivot"] = {0.5, 1};
                content["size"] = {0, 600};
            }
            kids.push_back(cj);
            continue;
        }
        place(std::move(cj), SizeFor(*c));
    }
    // y is still -10 when nothing was placed, and then no size is written. Otherwise the width is
    // the widest child plus 40, but at least 200: 120 gives 200, 400 gives 440.
    if (!kids.empty()) {
        // A plain container fits its stack.
        if (y < -10 && !needsImage && !Has<Text>(n)) out["size"] = {std::max(widest + 40, 200.0f), -y};
        out["children"] = kids;
    }
}
}  // namespace

std::string DraftTemplate(const BindingTable& b, std::vector<std::string>* notesOut) {
    // Has to come before Emit, whose FindByType calls depend on the registered components.
    ComponentRegistry::EnsureBuiltins();
    DraftNode root;
    root.name = b.templateName;
    for (const BindingPath& p : b.paths) {
        DraftNode* cur = &root;
        std::string_view path = p.path;
        while (!path.empty()) {
            size_t slash = path.find('/');
            std::string part(path.substr(0, slash));
            // Empty parts are skipped, so "a//b" equals "a/b", and an empty path puts its kind on
            // the root.
            if (!part.empty()) cur = cur->Child(part);
            // The npos test is needed to end the loop: npos + 1 wraps to 0, and substr would
            // return the same path again.
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        // The kind belongs to the last segment. Segments in between stay without kinds unless
        // another path ends on them, and become plain containers.
        cur->kinds.push_back(p.kind);
    }
    std::vector<std::string> notes;
    OrderedJson j;
    Emit(root, j, notes, root.name);
    // The root fills its parent (a view under the UI root).
    OrderedJson top;
    top["name"] = j["name"];
    top["anchors"] = "stretch";
    top["offsets"] = {0, 0, 0, 0};
    // Emit may have fitted a size to the root's children, which would conflict with the stretch
    // anchors, so it is dropped here.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "size" && it.key() != "pos") top[it.key()] = it.value();
    // Replaces whatever the caller's list held; with a null pointer the notes are discarded.
    if (notesOut) *notesOut = std::move(notes);
    std::string text = "// First draft written by templatedraft from the binding " + b.name +
                       ": lay it out, then give it its art.\n";
    Write(top, text, 0);
    return text + "\n";
}

}  // namespace eng::ui
