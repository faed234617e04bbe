/*
 * Small helpers over scene nodes, texts, dates, prefixes and integer lists. The node and text
 * helpers that take a pointer do nothing on null, or return a zero vector or an empty path, so
 * callers can pass a failed lookup straight in. The layer and sorting helpers work on a whole
 * subtree by recursion.
 */
#include "core/ExtensionUtil.h"

#include "engine/fx/Animated.h"

#include "core/GameUtil.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

eng::Vec2 ExtensionUtil::GetPosition2D(const eng::Node* node) { return node ? node->position().xy() : eng::Vec2{}; }

void ExtensionUtil::SetPosition2D(eng::Node* node, float x, float y) {
    if (!node) return;
    // Keeps the node's own z, so a move in the plane does not change its depth.
    node->setPosition({x, y, node->position().z});
}

eng::Vec2 ExtensionUtil::GetAnchoredPos(const eng::Node* rect) {
    if (!rect) return {};
    // A node without a RectTransform falls back to its local position; SetAnchoredPos makes the
    // same choice, so a value read here can be written back.
    if (auto* rt = eng::ui::RectTransform::Of(rect)) return rt->anchoredPosition();
    return rect->localPosition().xy();
}

void ExtensionUtil::SetAnchoredPos(eng::Node* rect, eng::Vec2 pos) {
    if (!rect) return;
    if (auto* rt = eng::ui::RectTransform::Of(rect)) rt->setAnchoredPosition(pos);
    else rect->setLocalPosition({pos.x, pos.y, rect->localPosition().z});
}

void ExtensionUtil::SetAnchoredX(eng::Node* rect, float x) { SetAnchoredPos(rect, {x, GetAnchoredPos(rect).y}); }

void ExtensionUtil::SetAnchoredY(eng::Node* rect, float y) { SetAnchoredPos(rect, {GetAnchoredPos(rect).x, y}); }

namespace {
// Walks from the node up to its root, putting each part in front.
std::string JoinUpwards(const eng::Node* node, std::string_view separator,
                        std::string (*part)(const eng::Node*)) {
    std::string path;
    for (const eng::Node* n = node; n; n = n->parent()) {
        std::string head = part(n);
        // The root gets no separator in front, so nodes A, B and C from the root down give "A",
        // separator, "B", separator, "C".
        if (n->parent()) head.insert(0, separator);
        path.insert(0, head);
    }
    return path;
}
}  // namespace

std::string ExtensionUtil::GetPath(const eng::Node* node) {
    return JoinUpwards(node, "\\", [](const eng::Node* n) { return n->name(); });
}

std::string ExtensionUtil::GetSiblingPath(const eng::Node* node) {
    return JoinUpwards(node, "-", [](const eng::Node* n) { return std::to_string(n->siblingIndex()); });
}

int ExtensionUtil::LayerOfName(std::string_view layerName) { return eng::SortingLayer::NameToID(layerName); }

void ExtensionUtil::SetLayer(eng::Node* node, std::string_view layerName) {
    if (!node) return;
    // The name is resolved once here, and the recursion passes on the number.
    SetLayerIndex(node, LayerOfName(layerName));
}

void ExtensionUtil::SetLayerIndex(eng::Node* node, int layer) {
    if (!node) return;
    node->setLayer(layer);
    for (const auto& child : node->children()) SetLayerIndex(child.get(), layer);
}

void ExtensionUtil::SetShown(eng::Node* node, bool on) {
    if (node) node->SetActive(on);
}

void ExtensionUtil::SortParticles(eng::Node* node, int layer, int order) {
    if (!node) return;
    if (auto* p = node->GetComponent<eng::Animated>()) {
        p->sortingLayerID = layer;
        p->sortingOrder = order;
    }
    // Descends whether or not this node has an Animated component, so effects below plain grouping
    // nodes are reached too.
    for (const auto& child : node->children()) SortParticles(child.get(), layer, order);
}

void ExtensionUtil::SetMaskInteraction(eng::Node* node, bool outsideMask) {
    if (!node) return;
    std::vector<eng::SpriteRenderer*> renderers;
    node->GetComponentsInChildren(renderers, true);
    for (auto* r : renderers)
        r->maskInteraction = outsideMask ? eng::MaskInteraction::VisibleOutsideMask : eng::MaskInteraction::None;
}

void ExtensionUtil::SetTextAlpha(eng::TextRenderer* text, float alpha) {
    if (text) text->style.edit().color = WithAlpha(text->style->color, alpha);
}

void ExtensionUtil::EnableBestFit(eng::TextStyle& style) {
    // A style that already fits keeps its own size range; otherwise its current size becomes the
    // upper limit, so the text can shrink but not grow.
    if (style.bestFit) return;
    style.bestFit = true;
    style.minSize = kBestFitMinSize;
    style.maxSize = style.size;
}

void ExtensionUtil::EnableBestFit(eng::TextRenderer* text) {
    if (text) EnableBestFit(text->style.edit());
}

void ExtensionUtil::EnableBestFit(eng::ui::Text* text) {
    if (!text || text->bestFit()) return;
    text->setBestFitRange(kBestFitMinSize, text->fontSize());
    text->setBestFit(true);
}

eng::DateTime ExtensionUtil::DayStart(const eng::DateTime& date) { return date.Date(); }

eng::DateTime ExtensionUtil::DayEnd(const eng::DateTime& date) {
    // The end is the last whole second of the day, not the next midnight.
    return eng::DateTime::Make(date.year, date.month, date.day, 23, 59, 59);
}

eng::DateTime ExtensionUtil::MonthStart(const eng::DateTime& date) { return eng::DateTime::Make(date.year, date.month, 1); }

eng::DateTime ExtensionUtil::NextMonthStart(const eng::DateTime& date) {
    // December is handled apart because month + 1 would be 13.
    return date.month == 12 ? eng::DateTime::Make(date.year + 1, 1, 1) : eng::DateTime::Make(date.year, date.month + 1, 1);
}

eng::DateTime ExtensionUtil::NextMondayEnd(const eng::DateTime& date) {
    constexpr int kMonday = 1;
    // Adding 7 keeps the left side of % from going negative. Day number 3 gives (1 - 3 + 7) % 7 =
    // 5 days ahead, while a Monday gives 0, so the result is the end of that same day.
    int daysAhead = (kMonday - date.DayOfWeek() + 7) % 7;
    return DayEnd(date.Date().AddDays(daysAhead));
}

bool ExtensionUtil::ApproxEqual(float a, float b) { return GameUtil::ApproxEqual(a, b); }

std::string ExtensionUtil::ReplacePrefix(std::string_view text, std::string_view oldPrefix, std::string_view newPrefix) {
    // Text that already has the new prefix is returned as it is, so a second call does not add it
    // twice. An empty new prefix skips this test, as every text starts with it, and the old prefix
    // is then simply removed.
    if (!newPrefix.empty() && text.starts_with(newPrefix)) return std::string(text);
    // With no old prefix to look for, the new one is put in front.
    if (oldPrefix.empty()) return std::string(newPrefix) + std::string(text);
    if (text.starts_with(oldPrefix)) return std::string(newPrefix) + std::string(text.substr(oldPrefix.size()));
    return std::string(text);
}

void ExtensionUtil::AddRange(std::vector<int>& list, int a, int b) {
    // Both ends are included and may come in either order: 5 and 3 append 3, 4, 5. Leaving the
    // loop on equality, before ++v, avoids overflow when the upper end is the largest int.
    for (int v = std::min(a, b), hi = std::max(a, b);; ++v) {
        list.push_back(v);
        if (v == hi) break;
    }
}
