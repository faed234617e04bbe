/*
 * Lays out a string inside its node's rect and turns the glyphs into textured quads, plus a caret
 * bar. Setters only mark the layout stale; the work happens when layout() is next called, and the
 * mesh, the preferred width and the cull bounds all go through it. Behind the layout held by each
 * Text sits a small per-thread store of recent short layouts, which layout() consults before it
 * computes a new one.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {
// The fallback is loaded once per thread and held by the static pointer, so the returned reference
// outlives the call. Otherwise the reference lasts as long as the caller's font.
Font& FontOrDefault(const FontPtr& f) {
    static thread_local FontPtr fallback;
    if (f) return *f;
    if (!fallback) fallback = Font::ForLanguage("en");
    return *fallback;
}

// The UTF-8 prefix of the first `count` code points.
std::string_view Utf8Prefix(std::string_view s, int count) {
    size_t i = 0;
    for (int k = 0; k < count && i < s.size(); ++k) {
        // Steps over one lead byte and then its continuation bytes (10xxxxxx), so a character is
        // never split. A two-byte letter with count 1 gives a prefix of 2 bytes; a count of zero
        // or less gives an empty one.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return s.substr(0, i);
}

// Layouts of short texts shared by every Text: a counter shows the same few numbers again (each
// level counts its moves down the same way), and best fit tries several sizes for each. A
// layout is a pure function of the text, the style and the rect once its glyphs are in the
// atlas, which only grows while its font lives; an entry holds its font weakly, so a freed
// font's entries never match a new one.
class KeptLayouts {
public:
    static constexpr size_t kTextBytes = 32;
    static constexpr size_t kEntries = 128;

    // The pointer leads into entries_ and holds only until the next Keep, which may reallocate or
    // overwrite the entry. The caller copies the layout at once.
    const TextLayout* Find(const std::string& text, const TextStyle& style, Rect rect) {
        for (Entry& e : entries_)
            if (Same(e, text, style, rect)) {
                e.used = ++clock_;
                return &e.layout;
            }
        return nullptr;
    }
    // Does not look for an equal entry, so call it only after Find has missed.
    void Keep(const std::string& text, const TextStyle& style, Rect rect, const TextLayout& layout) {
        if (text.size() > kTextBytes) return;
        // The least recently used makes room.
        Entry* slot = nullptr;
        if (entries_.size() < kEntries) slot = &entries_.emplace_back();
        else
            for (Entry& e : entries_)
                if (!slot || e.used < slot->used) slot = &e;
        Entry& e = *slot;
        e.used = ++clock_;
        e.text = text;
        e.font = style.font;
        e.size = style.size;
        e.minSize = style.minSize;
        e.maxSize = style.maxSize;
        e.alignment = style.alignment;
        e.lineSpacing = style.lineSpacing;
        e.wrap = style.wrap;
        e.bestFit = style.bestFit;
        e.rect = rect;
        e.layout = layout;
    }

private:
    struct Entry {
        std::string text;
        std::weak_ptr<Font> font;
        int size = 0, minSize = 0, maxSize = 0;
        TextAnchor alignment{};
        float lineSpacing = 0;
        bool wrap = false, bestFit = false;
        Rect rect;
        TextLayout layout;
        uint64_t used = 0;
    };
    // Any style field that changes the layout must be compared here and stored in Keep, or a stale
    // layout is returned. The two owner_before tests compare font ownership without locking the
    // weak pointer; two null fonts match as well.
    static bool Same(const Entry& e, const std::string& text, const TextStyle& s, Rect rect) {
        return e.rect == rect && e.size == s.size && e.bestFit == s.bestFit && e.minSize == s.minSize &&
               e.maxSize == s.maxSize && e.alignment == s.alignment && e.lineSpacing == s.lineSpacing &&
               e.wrap == s.wrap && e.text == text && !e.font.owner_before(s.font) && !s.font.owner_before(e.font);
    }
    std::vector<Entry> entries_;
    uint64_t clock_ = 0;
};

// One store per thread, so no lock is needed.
KeptLayouts& Kept() {
    static thread_local KeptLayouts kept;
    return kept;
}
}  // namespace

// Setting an equal text leaves the layout and the mesh untouched, which makes it cheap to call
// every frame.
void Text::setText(std::string_view t) {
    if (t == text_) return;
    text_ = t;
    layoutValid_ = false;
    SetVerticesDirty();
}

void Text::setFont(FontPtr f) { Relayout(style_.font, f); }

void Text::setFontLanguage(std::string_view language, bool bold) { setFont(Font::ForLanguage(language, bold)); }

void Text::setFontSize(int px) { Relayout(style_.size, std::max(1, px)); }
void Text::setBestFit(bool on) { Relayout(style_.bestFit, on); }

// The lower end is clamped first and the upper end raised to it, so a range of 20 to 10 becomes 20
// to 20.
void Text::setBestFitRange(int minSize, int maxSize) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    Relayout(style_.minSize, minSize);
    Relayout(style_.maxSize, maxSize);
}

void Text::setAlignment(TextAnchor a) { Relayout(style_.alignment, a); }
void Text::setWrap(bool on) { Relayout(style_.wrap, on); }
void Text::setLineSpacing(float s) { Relayout(style_.lineSpacing, s); }

// The caret moves no glyphs, so the layout stays valid.
void Text::setCaret(int index, bool visible) {
    Change(caret_, index);
    Change(caretVisible_, visible);
}

const TextLayout& Text::layout() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // The rect is compared on each call because a resize does not pass through the setters here.
    if (!layoutValid_ || r != layoutRect_) {
        layoutRect_ = r;
        if (const TextLayout* kept = text_.size() <= KeptLayouts::kTextBytes ? Kept().Find(text_, style_, r) : nullptr) {
            layout_ = *kept;
        } else {
            layout_ = LayoutText(text_, style_, r, 1.0f);
            Kept().Keep(text_, style_, r, layout_);
        }
        layoutValid_ = true;
    }
    return layout_;
}

// The layout comes first because best fit may have picked a size other than the one set.
float Text::preferredWidth() {
    const TextLayout& l = layout();
    return MeasureText(text_, FontOrDefault(style_.font), std::max(1, l.size)).x;
}

void Text::OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) {
    const TextLayout& l = layout();
    Color32 c = FinalColor32();
    for (const TextGlyph& g : l.glyphs) MeshFor(out, g.texture).AddRect(g.rect, c, g.u0, g.v0, g.u1, g.v1);
    if (caret_ < 0 || !caretVisible_) return;
    // The caret of a one-line field: after the prefix, on the first line.
    Font& font = FontOrDefault(style_.font);
    // A layout may report size 0; the set size then gives the caret its height.
    int px = l.size > 0 ? l.size : style_.size;
    float lh = float(font.LineHeight(px));
    float lineW = MeasureText(text_, font, px).x;
    float prefixW = MeasureText(Utf8Prefix(text_, caret_), font, px).x;
    int a = static_cast<int>(style_.alignment);
    // The anchor value counts across rows of three: 5 gives h = 2 (right) and v = 1 (middle).
    int h = a % 3, v = a / 3;
    float x0 = h == 0 ? rect.x : h == 1 ? rect.center().x - lineW / 2 : rect.xMax() - lineW;
    float blockH = std::max(lh, l.extent.y);
    // y grows upwards, so the top of the block is its largest y.
    float top = v == 0 ? rect.yMax() : v == 1 ? rect.center().y + blockH / 2 : rect.y + blockH;
    float w = std::max(2.0f, px / 14.0f);
    // The bar spans 90% of the line height with 5% left free at each end, and is at least 2 units
    // wide.
    MeshFor(out, nullptr).AddRect({x0 + prefixW, top - lh * 0.95f, w, lh * 0.9f}, c);
}

// Text may overflow its rect, so the bounds grow about the rect's centre to the laid-out extent
// when that is larger.
Rect Text::cullBounds(Rect rect) {
    const TextLayout& l = layout();
    float w = std::max(rect.w, l.extent.x), hgt = std::max(rect.h, l.extent.y);
    Vec2 c = rect.center();
    return {c.x - w / 2, c.y - hgt / 2, w, hgt};
}

}  // namespace eng::ui
