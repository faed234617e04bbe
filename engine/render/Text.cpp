/*
 * Breaks decoded text into lines, places a quad for each glyph that has a bitmap and groups the
 * quads into one mesh per atlas page. BreakLines measures in font pixels, so callers with a box in
 * local units divide its width by units per pixel and scale the results back. Best fit repeats
 * that breaking at several sizes before LayoutText places glyphs at the chosen one.
 * TextRenderer::Draw takes the cached layout, then builds and submits its meshes.
 */
#include "engine/render/Text.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Characters a line may break before or after: Chinese and Japanese script. Korean writes spaces
// between words and breaks only there, like Latin text.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

struct Line {
    size_t begin = 0, end = 0;
    float width = 0;
};

struct Broken {
    std::vector<Line> lines;
    float width = 0, height = 0;
    bool cutWord = false;  // a word of a spaced script was split between two lines
};

// Splits into lines at '\n' and, when wrapping, at word starts (any Chinese or Japanese character
// starts one).
Broken BreakLines(const std::u32string& t, Font& font, int px, float wrapWidth, float lineSpacing) {
    size_t n = t.size();
    std::vector<float> adv(n, 0);
    char32_t prev = 0;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = t[i];
        if (c == U'\n') { prev = 0; continue; }
        // Each advance carries the kerning against the character before it, so a line's width is a
        // plain sum.
        adv[i] = float(font.Glyph(c, px, false).advance + font.Kerning(prev, c, px));
        prev = c;
    }
    Broken b;
    // Trailing spaces go before measuring, so they neither widen the block nor shift centred and
    // right-aligned lines.
    auto push = [&](size_t s, size_t e) {
        while (e > s && t[e - 1] == U' ') --e;
        Line l{s, e, 0};
        for (size_t k = s; k < e; ++k) l.width += adv[k];
        b.width = std::max(b.width, l.width);
        b.lines.push_back(l);
    };
    bool wrap = wrapWidth > 0;
    size_t start = 0, brk = std::u32string::npos;
    float w = 0;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = t[i];
        if (c == U'\n') {
            push(start, i);
            start = i + 1;
            w = 0;
            brk = std::u32string::npos;
            continue;
        }
        // brk is the latest index that may start the next line. A space never does, so spaces stay
        // at the line's end for push to trim.
        if (i > start && c != U' ' && (t[i - 1] == U' ' || IsCjk(c) || IsCjk(t[i - 1]))) brk = i;
        // Requiring i > start leaves each wrapped line at least one character, even in a box
        // narrower than a glyph.
        if (wrap && c != U' ' && i > start && w + adv[i] > wrapWidth + 0.01f) {
            // With advances of 10 and wrapWidth 50, "aaa bbb" overflows at index 5 (50 + 10). brk
            // is 4, so the line becomes "aaa", 30 wide, and w restarts at 10 for the b already
            // passed.
            size_t cut = brk != std::u32string::npos && brk > start ? brk : i;
            if (cut != brk) b.cutWord = true;  // no break point on the line: inside a word
            push(start, cut);
            start = cut;
            w = 0;
            for (size_t k = start; k < i; ++k) w += adv[k];
            brk = std::u32string::npos;
        }
        w += adv[i];
    }
    // Runs for empty text and after a final newline too, so there is at least one line.
    push(start, n);
    float lh = float(font.LineHeight(px));
    // Spacing scales only the steps between lines: three lines of height 20 at spacing 1.5 give 20
    // * (1 + 2 * 1.5) = 80.
    b.height = b.lines.empty() ? 0 : lh * (1 + (b.lines.size() - 1) * lineSpacing);
    return b;
}

Font& FontOf(const TextStyle& s) {
    static thread_local FontPtr fallback;
    if (s.font) return *s.font;
    if (!fallback) fallback = Font::ForLanguage("en");
    return *fallback;
}

// A size fits when the block stays inside the box without splitting a word (best fit rather
// shrinks a long word onto its line than cuts it).
bool Fits(const std::u32string& t, const TextStyle& s, int px, Vec2 box, float upp) {
    Broken b = BreakLines(t, FontOf(s), px, s.wrap ? box.x / upp : 0, s.lineSpacing);
    return !b.cutWord && b.width * upp <= box.x + 1e-3f && b.height * upp <= box.y + 1e-3f;
}

// Binary search in which lo is a size known to fit, so the minimum is tested first (and returned
// even when it fails). mid must round up: with lo 24 and hi 25, rounding down would try 24 again
// without end.
int BestFit(const std::u32string& t, const TextStyle& s, Vec2 box, float upp) {
    int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(s.minSize, s.maxSize);
    if (!Fits(t, s, lo, box, upp)) return lo;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (Fits(t, s, mid, box, upp)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}
}  // namespace

int BestFitSize(std::string_view utf8, const TextStyle& style, Vec2 boxSize, float upp) {
    return BestFit(DecodeUtf8(utf8), style, boxSize, upp > 0 ? upp : 1);
}

TextFit CheckTextFit(std::string_view utf8, const TextStyle& style, Vec2 box, float upp, int floor) {
    if (upp <= 0) upp = 1;
    TextFit fit;
    int lo = std::max(1, std::min(style.minSize, style.maxSize)), hi = std::max(style.minSize, style.maxSize);
    // With sizes 10 to 40, a floor of 14 checks 14 and a floor of 50 checks 40.
    fit.size = style.bestFit ? std::min(hi, std::max(lo, floor)) : std::max(1, style.size);
    TextStyle fixed = style;
    fixed.bestFit = false;
    fixed.size = fit.size;
    TextLayout l = LayoutText(utf8, fixed, {0, 0, box.x, box.y}, upp);
    fit.extent = l.extent;
    // What shows is the ink: a line's height above and below its glyphs may reach out of the box.
    const float slack = upp;
    for (const TextGlyph& g : l.glyphs) {
        if (g.rect.x < -slack || g.rect.xMax() > box.x + slack) fit.overflowX = true;
        if (g.rect.y < -slack || g.rect.yMax() > box.y + slack) fit.overflowY = true;
    }
    if (style.wrap) fit.cutWord = BreakLines(DecodeUtf8(utf8), FontOf(style), fit.size, box.x / upp, style.lineSpacing).cutWord;
    return fit;
}

Vec2 MeasureText(std::string_view utf8, Font& font, int size, float wrapWidth, float lineSpacing) {
    Broken b = BreakLines(DecodeUtf8(utf8), font, size, wrapWidth, lineSpacing);
    return {b.width, b.height};
}

TextLayout LayoutText(std::string_view utf8, const TextStyle& style, Rect box, float upp) {
    if (upp <= 0) upp = 1;
    TextLayout out;
    std::u32string t = DecodeUtf8(utf8);
    Font& font = FontOf(style);
    int px = style.bestFit ? BestFit(t, style, {box.w, box.h}, upp) : std::max(1, style.size);
    out.size = px;
    Broken b = BreakLines(t, font, px, style.wrap ? box.w / upp : 0, style.lineSpacing);
    out.lineCount = static_cast<int>(b.lines.size());
    out.extent = {b.width * upp, b.height * upp};
    out.fits = out.extent.x <= box.w + 1e-3f && out.extent.y <= box.h + 1e-3f;
    int a = static_cast<int>(style.alignment);
    // Relies on the order of TextAnchor: MiddleRight is 5, so h is 2 and v is 1.
    int h = a % 3, v = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // y grows upwards and lines hang from the top: in a box from 0 to 100, a centred block 40 high
    // starts at 70.
    float blockTop = v == 0 ? box.yMax() : v == 1 ? box.center().y + out.extent.y / 2 : box.y + out.extent.y;
    // Whole pixels keep glyphs sharp.
    auto snap = [upp](float units) { return std::round(units / upp) * upp; };
    blockTop = snap(blockTop);
    float step = font.LineHeight(px) * style.lineSpacing * upp;
    for (size_t li = 0; li < b.lines.size(); ++li) {
        const Line& line = b.lines[li];
        float lw = line.width * upp;
        float x0 = snap(h == 0 ? box.x : h == 1 ? box.center().x - lw / 2 : box.xMax() - lw);
        // Snapping the offset from the line's index, not adding snapped steps, keeps rounding
        // errors from piling up down the block.
        float top = blockTop - snap(li * step);
        float pen = 0;
        char32_t prev = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            char32_t c = t[i];
            pen += float(font.Kerning(prev, c, px));
            const GlyphInfo& g = font.Glyph(c, px, true);
            if (g.page && g.w > 0) {
                TextGlyph q;
                float gw = g.w * upp, gh = g.h * upp;
                float left = x0 + (pen + g.offsetX) * upp, gtop = top - g.offsetY * upp;
                q.rect = {left, gtop - gh, gw, gh};
                float tw = float(g.page->width()), th = float(g.page->height());
                q.u0 = g.x / tw;
                q.v0 = g.y / th;
                q.u1 = (g.x + g.w) / tw;
                q.v1 = (g.y + g.h) / th;
                q.texture = g.page;
                q.ch = c;
                q.line = static_cast<int>(li);
                out.glyphs.push_back(q);
            }
            pen += float(g.advance);
            prev = c;
        }
    }
    return out;
}

// Entries from earlier calls stay in `out` with their meshes cleared, so a page no longer used
// leaves an empty mesh, which TextRenderer::Draw skips.
void BuildTextMeshes(const TextLayout& layout, Color32 color, std::vector<std::pair<Texture*, Mesh>>& out) {
    for (auto& [tex, mesh] : out) mesh.Clear();
    for (const TextGlyph& g : layout.glyphs) {
        Mesh* m = nullptr;
        for (auto& [tex, mesh] : out)
            if (tex == g.texture) m = &mesh;
        if (!m) {
            out.push_back({g.texture, Mesh{}});
            m = &out.back().second;
        }
        m->AddRect(g.rect, color, g.u0, g.v0, g.u1, g.v1);
    }
}

// The key holds what affects placement. Colour is left out because it only enters the meshes,
// which Draw rebuilds each time, so a tint change keeps the layout.
const TextLayout& TextRenderer::layout() {
    const TextStyle& st = style;
    Key k{text, st.font.get(), st.size, st.minSize, st.maxSize, st.alignment, st.lineSpacing,
          unitsPerPixel, st.wrap, st.bestFit, box()};
    if (!haveLayout_ || !(k == key_)) {
        key_ = std::move(k);
        layout_ = LayoutText(text.value(), style, box(), unitsPerPixel);
        haveLayout_ = true;
    }
    return layout_;
}

void TextRenderer::Draw(DrawContext& ctx) {
    if (text.empty() || style->color.a <= 0) return;
    BuildTextMeshes(layout(), Color32::From(style->color), meshes_);
    for (auto& [tex, mesh] : meshes_)
        if (!mesh.empty()) Submit(ctx, mesh, tex);
}

}  // namespace eng
