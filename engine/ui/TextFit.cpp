/*
 * Searches the loaded scenes for visible texts that overflow their box or leave their screen, and
 * describes each finding as a line of text. FindTextMisfits sends every root node through Walk,
 * which handles both canvas Text and TextRenderer and passes the measurements to Add. Add keeps
 * only the failures.
 */
#include "engine/ui/TextFit.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace eng::ui {

namespace {

// Strict comparisons: rects that merely share an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

// Smallest size accepted as readable: a share of 0.4 and a largest size of 40 give 16. The small
// subtraction keeps a product a hair above 16 from being rounded up to 17.
int Floor(const TextStyle& style, const TextFitOptions& options) {
    return static_cast<int>(std::ceil(options.readableShare * std::max(style.minSize, style.maxSize) - 1e-3f));
}

void Add(std::vector<TextMisfit>& out, const Node& node, const std::string& text, const TextFit& fit, Vec2 box,
         bool offScreen = false) {
    // A text that fits is still reported when its glyphs leave the screen.
    if (fit.ok() && !offScreen) return;
    out.push_back({node.Path(), text, fit.size, box, fit.extent, fit.overflowX, fit.overflowY, fit.cutWord, offScreen});
}

// Whether the glyphs as laid out now reach out of the screen canvas (a pixel of slack). A text
// under a rect mask is cut by the mask instead, one in a scroll view's content scrolls away.
bool LeavesItsScreen(Text& text) {
    Canvas* root = text.ancestry().rootCanvas;
    if (!root || root->renderMode != RenderMode::ScreenSpace || !text.ancestry().masks.empty()) return false;
    for (const Node* n = text.node()->parent(); n; n = n->parent())
        if (n->GetComponent<ScrollRect>()) return false;
    RectTransform* canvasRect = root->node()->GetComponent<RectTransform>();
    if (!canvasRect) return false;
    Rect screen = canvasRect->worldBounds();
    const Node& node = *text.node();
    // Glyph rects are in the node's local space. Each corner is transformed on its own because a
    // rotated node can push out just one of them.
    for (const TextGlyph& g : text.layout().glyphs) {
        const Vec2 corners[4] = {{g.rect.x, g.rect.y}, {g.rect.xMax(), g.rect.y}, {g.rect.x, g.rect.yMax()},
                                 {g.rect.xMax(), g.rect.yMax()}};
        for (Vec2 c : corners) {
            Vec2 w = node.TransformPoint(c);
            if (w.x < screen.x - 1 || w.x > screen.xMax() + 1 || w.y < screen.y - 1 || w.y > screen.yMax() + 1)
                return true;
        }
    }
    return false;
}

// A screen canvas's text shows only where its rect meets the canvas (hidden views wait off screen).
bool OnItsScreen(Text& text) {
    Canvas* root = text.ancestry().rootCanvas;
    // A text without a root canvas counts as not shown, while one on a canvas in another render
    // mode always passes.
    if (!root) return false;
    if (root->renderMode != RenderMode::ScreenSpace) return true;
    RectTransform* canvasRect = root->node()->GetComponent<RectTransform>();
    RectTransform* rt = text.rectTransform();
    if (!canvasRect || !rt) return false;
    return Overlaps(rt->worldBounds(), canvasRect->worldBounds());
}

// Visits a node before its children, which gives the results their hierarchy order. An inactive
// node ends the descent, so its whole subtree is skipped.
void Walk(const Node& node, const TextFitOptions& options, std::vector<TextMisfit>& out) {
    if (!node.activeInHierarchy()) return;
    if (Text* t = node.GetComponent<Text>(); t && t->enabled() && !t->text().empty() &&
                                             t->alpha() * t->inheritedAlpha() > 0 && OnItsScreen(*t)) {
        // Rebuilds the style from the getters. Box and scale of 1 mirror what Text::layout uses,
        // so the check measures the same conditions.
        TextStyle style;
        style.font = t->font();
        style.size = t->fontSize();
        style.wrap = t->wrap();
        style.lineSpacing = t->lineSpacing();
        style.bestFit = t->bestFit();
        style.minSize = t->minSize();
        style.maxSize = t->maxSize();
        Rect r = t->rectTransform() ? t->rectTransform()->rect() : Rect{};
        Vec2 box{r.w, r.h};
        Add(out, node, t->text(), CheckTextFit(t->text(), style, box, 1.0f, Floor(style, options)), box,
            LeavesItsScreen(*t));
    }
    // Separate from the branch above, so a node with both components can be reported twice. There
    // is no screen test here, and offScreen stays false.
    if (TextRenderer* t = node.GetComponent<TextRenderer>();
        t && t->enabled() && !t->text->empty() && t->style->color.a > 0) {
        Vec2 box = t->size;
        Add(out, node, t->text.value(), CheckTextFit(t->text.value(), t->style, box, t->unitsPerPixel, Floor(t->style, options)),
            box);
    }
    for (const std::shared_ptr<Node>& child : node.children()) Walk(*child, options, out);
}

}  // namespace

std::vector<TextMisfit> FindTextMisfits(const TextFitOptions& options) {
    std::vector<TextMisfit> out;
    for (Scene* scene : {&SceneManager::Persistent(), &SceneManager::Active()}) {
        for (const std::shared_ptr<Node>& root : scene->roots()) Walk(*root, options, out);
        // When both names refer to one scene, stopping after the first pass avoids listing its
        // misfits twice.
        if (&SceneManager::Persistent() == &SceneManager::Active()) break;
    }
    return out;
}

// Three columns split by tabs: path, problems with sizes, quoted text. The middle one may read
// "too wide, word cut at size 16: 120x40 in 100x40".
std::string DescribeMisfit(const TextMisfit& m) {
    std::string what;
    auto add = [&what](const char* w) { what += what.empty() ? w : std::string(", ") + w; };
    if (m.overflowX) add("too wide");
    if (m.overflowY) add("too tall");
    if (m.cutWord) add("word cut");
    if (m.offScreen) add("off screen");
    char sizes[160];
    // Four significant digits are kept, so 1234.6 prints as 1235.
    std::snprintf(sizes, sizeof sizes, "at size %d: %.4gx%.4g in %.4gx%.4g", m.size, m.extent.x, m.extent.y, m.box.x,
                  m.box.y);
    std::string text = m.text;
    // Line breaks and tabs inside the text would break the one-line, tab-separated form, so they
    // become spaces in this copy.
    for (char& c : text)
        if (c == '\n' || c == '\t') c = ' ';
    return m.path + "\t" + what + " " + sizes + "\t\"" + text + "\"";
}

}  // namespace eng::ui
