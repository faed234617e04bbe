/*
 * Turns a list of JSON layers into straight-alpha RGBA pixels. Draw sets up a cairo surface, hands
 * its context to a callback and converts the finished picture. Rasterize's callback paints the
 * layers in array order, later ones over earlier ones, giving each a new Ctx and passing it to
 * DrawLayer, which picks the shape. Most shapes only describe an outline and leave shadow, fill
 * and stroke to PaintPath, while glossy circles, rings and gradient boxes paint themselves.
 * Coordinates are pixels with y growing downwards, so positive angles turn clockwise.
 */
#include "engine/render/ArtRaster.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/CairoLib.h"

namespace eng::art {

namespace {
// Drawing starts only once the library is there (Draw), so every call finds it loaded.
const CairoLib& Cairo() { return *CairoLib::Get(); }

using PathFn = std::function<void(cairo_t*)>;

// A value of another type counts as missing, so "r": "12" gives def and not 12.
double Num(const Json& j, const char* key, double def) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : def;
}
// A count kept inside lo..hi before it becomes an int, so a huge number cannot overflow.
int Count(const Json& j, const char* key, int def, int lo, int hi) {
    // With limits 3..64, 1e12 gives 64 and 2 gives 3; a fraction is cut off, so 5.9 gives 5.
    return static_cast<int>(std::clamp(Num(j, key, def), double(lo), double(hi)));
}
// A number is true unless it is 0; text and other types fall back to def.
bool Flag(const Json& j, const char* key, bool def = false) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    return def;
}
std::string Str(const Json& j, const char* key, const std::string& def = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

// Gives -1 for a character that is no hex digit, which ParseColor turns into a refusal.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes `out` only on success, so a caller can put its default there first and ignore the result.
// Alpha is 255 unless the text gives it.
bool ParseColor(const std::string& s, Color& out) {
    if (s == "white") { out = Color::White(); return true; }
    if (s == "black") { out = Color::Black(); return true; }
    if (s == "clear" || s == "none") { out = Color::Clear(); return true; }
    if (s.empty() || s[0] != '#') return false;
    std::string h = s.substr(1);
    if (h.size() == 3 || h.size() == 4) {
        std::string e;
        // Doubling a digit spreads 0..15 evenly over 0..255: "#f80" becomes ff8800, that is 255,
        // 136, 0.
        for (char c : h) e += std::string(2, c);
        h = e;
    }
    if (h.size() != 6 && h.size() != 8) return false;
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < h.size() / 2; ++i) {
        int a = Hex(h[i * 2]), b = Hex(h[i * 2 + 1]);
        if (a < 0 || b < 0) return false;
        v[i] = a * 16 + b;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

// Lighter towards white (t > 0) or darker towards black (t < 0).
Color Tint(Color c, double t) {
    // The target takes the colour's own alpha, so a tint changes the shade and not the opacity.
    // Amounts beyond 1 stop at plain white or black.
    if (t > 0) return Color::Lerp(c, Color{1, 1, 1, c.a}, float(std::min(1.0, t)));
    if (t < 0) return Color::Lerp(c, Color{0, 0, 0, c.a}, float(std::min(1.0, -t)));
    return c;
}

// What the shape functions share while one layer is drawn. DrawLayer sets the tint before it reads
// a colour, and ColorOf then applies it.
struct Ctx {
    cairo_t* cr;
    int w, h;
    const std::string& name;
    double tint = 0;
    // False leaves `out` as the caller set it. A missing key is silent, because callers probe for
    // optional colours this way; only text that does not parse is logged.
    bool ColorOf(const Json& j, const char* key, Color& out) const {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return false;
        if (!ParseColor(it->get<std::string>(), out)) {
            Log::Warn("Art: \"" + name + "\": bad colour " + it->dump());
            return false;
        }
        out = Tint(out, tint);
        return true;
    }
};

void SetColor(cairo_t* cr, Color c) { Cairo().cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The radius is held to half the shorter side, so a 40 by 20 box asked for 15 gets 10. The arcs
// run clockwise from the top right corner and cairo joins them with the straight sides. Without
// the new sub-path, a line would lead from the current point to the first arc.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    Cairo().cairo_new_sub_path(cr);
    Cairo().cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    Cairo().cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    Cairo().cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    Cairo().cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    Cairo().cairo_close_path(cr);
}

void Polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& pts) {
    if (pts.empty()) return;
    Cairo().cairo_move_to(cr, pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i) Cairo().cairo_line_to(cr, pts[i].first, pts[i].second);
    Cairo().cairo_close_path(cr);
}

// Fill (solid or a vertical gradient [top, bottom]) then stroke, with an optional drop shadow.
void PaintPath(Ctx& c, const Json& L, const PathFn& path, double top, double bottom) {
    // The outline comes as a function because it is needed twice: filling the shadow uses up the
    // path, and the body must lay it again. `top` and `bottom` are the heights between which a
    // gradient runs.
    cairo_t* cr = c.cr;
    auto sh = L.find("shadow");
    if (sh != L.end() && sh->is_array() && sh->size() >= 2) {
        Color sc{0, 0, 0, 0.3f};
        // A shadow colour that does not parse silently leaves the faint black, and the layer's
        // tint does not touch it.
        if (sh->size() >= 3 && (*sh)[2].is_string()) ParseColor((*sh)[2].get<std::string>(), sc);
        Cairo().cairo_save(cr);
        Cairo().cairo_translate(cr, (*sh)[0].get<double>(), (*sh)[1].get<double>());
        path(cr);
        SetColor(cr, sc);
        Cairo().cairo_fill(cr);
        Cairo().cairo_restore(cr);
    }
    Color fill;
    auto g = L.find("gradient");
    path(cr);
    // A gradient wins over "fill". At least two entries are needed, which also keeps the division
    // by size - 1 below from being by zero.
    if (g != L.end() && g->is_array() && g->size() >= 2) {
        cairo_pattern_t* p = Cairo().cairo_pattern_create_linear(0, top, 0, bottom);
        for (size_t i = 0; i < g->size(); ++i) {
            Color gc;
            if ((*g)[i].is_string() && ParseColor((*g)[i].get<std::string>(), gc)) {
                gc = Tint(gc, c.tint);
                // Stops are spread evenly by index: three colours sit at 0, 0.5 and 1. An
                // unreadable one is left out and the others keep their places.
                Cairo().cairo_pattern_add_color_stop_rgba(p, double(i) / (g->size() - 1), gc.r, gc.g, gc.b, gc.a);
            }
        }
        Cairo().cairo_set_source(cr, p);
        // The path is kept for the stroke that may follow.
        Cairo().cairo_fill_preserve(cr);
        Cairo().cairo_pattern_destroy(p);
    } else if (c.ColorOf(L, "fill", fill)) {
        SetColor(cr, fill);
        Cairo().cairo_fill_preserve(cr);
    }
    Color stroke;
    if (c.ColorOf(L, "stroke", stroke)) {
        // The stroke is centred on the outline, so a line of 4 reaches 2 pixels outside the shape.
        Cairo().cairo_set_line_width(cr, Num(L, "line", 2));
        Cairo().cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, stroke);
        Cairo().cairo_stroke_preserve(cr);
    }
    // The preserving calls leave the path in the context, where it would become part of the next
    // thing drawn.
    Cairo().cairo_new_path(cr);
}

// A glossy sphere: shaded body, darker rim, reflected light below, soft highlight on top.
void GlossyCircle(Ctx& c, const Json& L, double x, double y, double r) {
    // The shades below all derive from one base colour, which already carries the layer's tint;
    // without a fill it is mid grey.
    cairo_t* cr = c.cr;
    Color base{0.5f, 0.5f, 0.5f, 1};
    c.ColorOf(L, "fill", base);
    double shade = Num(L, "shade", 0.45), hl = Num(L, "highlight", 0.85);
    auto sh = L.find("shadow");
    if (sh != L.end() && sh->is_array() && sh->size() >= 2) {
        Color sc{0, 0, 0, 0.3f};
        if (sh->size() >= 3 && (*sh)[2].is_string()) ParseColor((*sh)[2].get<std::string>(), sc);
        Cairo().cairo_arc(cr, x + (*sh)[0].get<double>(), y + (*sh)[1].get<double>(), r, 0, 2 * M_PI);
        SetColor(cr, sc);
        Cairo().cairo_fill(cr);
    }
    // The bright spot sits up and left, about 0.5 r from the centre. That keeps the small circle
    // inside the large one, so the gradient covers the whole disc.
    cairo_pattern_t* body = Cairo().cairo_pattern_create_radial(x - 0.32 * r, y - 0.38 * r, 0.05 * r, x, y, r);
    // With the default shade of 0.45 the body is 22.5% darker at 0.85 of the way out and 45%
    // darker at the edge.
    Color c0 = Tint(base, 0.55), c1 = base, c2 = Tint(base, -shade * 0.5), c3 = Tint(base, -shade);
    Cairo().cairo_pattern_add_color_stop_rgba(body, 0.0, c0.r, c0.g, c0.b, base.a);
    Cairo().cairo_pattern_add_color_stop_rgba(body, 0.45, c1.r, c1.g, c1.b, base.a);
    Cairo().cairo_pattern_add_color_stop_rgba(body, 0.85, c2.r, c2.g, c2.b, base.a);
    Cairo().cairo_pattern_add_color_stop_rgba(body, 1.0, c3.r, c3.g, c3.b, base.a);
    Cairo().cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    Cairo().cairo_set_source(cr, body);
    Cairo().cairo_fill(cr);
    Cairo().cairo_pattern_destroy(body);

    Cairo().cairo_save(cr);
    Cairo().cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    Cairo().cairo_clip(cr);
    // Light bounced back into the lower part of the sphere.
    Cairo().cairo_save(cr);
    // The scale turns a unit circle into a flat ellipse. Cairo's restore brings back the transform
    // but keeps the path, so the gradient made afterwards is measured in picture coordinates.
    Cairo().cairo_translate(cr, x + 0.08 * r, y + 0.62 * r);
    Cairo().cairo_scale(cr, 0.62 * r, 0.3 * r);
    Cairo().cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    Cairo().cairo_restore(cr);
    cairo_pattern_t* bounce = Cairo().cairo_pattern_create_linear(0, y + 0.3 * r, 0, y + r);
    Color bl = Tint(base, 0.45);
    Cairo().cairo_pattern_add_color_stop_rgba(bounce, 0, bl.r, bl.g, bl.b, 0.0);
    Cairo().cairo_pattern_add_color_stop_rgba(bounce, 1, bl.r, bl.g, bl.b, 0.45 * base.a);
    Cairo().cairo_set_source(cr, bounce);
    Cairo().cairo_fill(cr);
    Cairo().cairo_pattern_destroy(bounce);
    Cairo().cairo_restore(cr);

    // Rim.
    Color rim = Tint(base, -0.55);
    // The rim is 5% of the radius but at least 1.2 wide: r = 40 gives 2, r = 20 gives 1.2. Drawing
    // it at r - lw / 2 puts its outer edge exactly on the sphere's.
    double lw = std::max(1.2, r * 0.05);
    Cairo().cairo_arc(cr, x, y, r - lw / 2, 0, 2 * M_PI);
    Cairo().cairo_set_line_width(cr, lw);
    Cairo().cairo_set_source_rgba(cr, rim.r, rim.g, rim.b, 0.75 * base.a);
    Cairo().cairo_stroke(cr);

    // A highlight of 0 drops both the window and the sparkle.
    if (hl > 0) {
        // The window-like highlight, fading downwards.
        Cairo().cairo_save(cr);
        // As with the bounce, only the ellipse is tilted and squashed; its gradient is made after
        // the restore and stays vertical.
        Cairo().cairo_translate(cr, x - 0.3 * r, y - 0.45 * r);
        Cairo().cairo_rotate(cr, -0.6);
        Cairo().cairo_scale(cr, 0.42 * r, 0.24 * r);
        Cairo().cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        Cairo().cairo_restore(cr);
        cairo_pattern_t* p = Cairo().cairo_pattern_create_linear(0, y - 0.72 * r, 0, y - 0.2 * r);
        Cairo().cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, hl * base.a);
        Cairo().cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.08 * base.a);
        Cairo().cairo_set_source(cr, p);
        Cairo().cairo_fill(cr);
        Cairo().cairo_pattern_destroy(p);
        // A small sparkle.
        Cairo().cairo_arc(cr, x + 0.08 * r, y - 0.68 * r, 0.07 * r, 0, 2 * M_PI);
        Cairo().cairo_set_source_rgba(cr, 1, 1, 1, 0.7 * hl * base.a);
        Cairo().cairo_fill(cr);
    }
}

void Glyph(Ctx& c, const Json& L) {
    cairo_t* cr = c.cr;
    std::string text = Str(L, "text", "?");
    double size = Num(L, "size", std::min(c.w, c.h) * 0.6);
    Cairo().cairo_select_font_face(cr, Str(L, "font", "DejaVu Sans").c_str(), CAIRO_FONT_SLANT_NORMAL,
                           Flag(L, "bold", true) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // Font face and size must be set before the measuring below, since the extents are those of
    // the current font.
    Cairo().cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    Cairo().cairo_text_extents(cr, text.c_str(), &ext);
    double x = Num(L, "x", c.w / 2.0), y = Num(L, "y", c.h / 2.0);
    double rot = Num(L, "rotate", 0) * M_PI / 180;
    // Position and rotation are applied inside PaintPath's shadow offset, so the shadow of a
    // turned glyph still falls in the same direction.
    PathFn path = [&](cairo_t* k) {
        Cairo().cairo_save(k);
        Cairo().cairo_translate(k, x, y);
        Cairo().cairo_rotate(k, rot);
        // Centres the inked box and not the text's origin. With a bearing of 2 and a width of 20
        // the text starts at -12, so its ink spans -10 to 10.
        Cairo().cairo_move_to(k, -ext.x_bearing - ext.width / 2, -ext.y_bearing - ext.height / 2);
        Cairo().cairo_text_path(k, text.c_str());
        Cairo().cairo_restore(k);
    };
    PaintPath(c, L, path, y - ext.height / 2, y + ext.height / 2);
}

void DrawLayer(Ctx& c, const Json& L) {
    cairo_t* cr = c.cr;
    std::string shape = Str(L, "shape");
    double W = c.w, H = c.h;
    // Here x and y are the centre, by default that of the picture. The rect family and "gradient"
    // read the same keys again as their top left corner.
    double cx = Num(L, "x", W / 2), cy = Num(L, "y", H / 2);
    c.tint = Num(L, "tint", 0);
    if (shape == "circle") {
        double r = Num(L, "r", std::min(W, H) / 2 - 1);
        // The glossy path reads neither "gradient" nor "stroke"; its body and rim come from "fill"
        // alone.
        if (Flag(L, "gloss")) {
            GlossyCircle(c, L, cx, cy, r);
            return;
        }
        PaintPath(c, L, [&](cairo_t* k) { Cairo().cairo_arc(k, cx, cy, r, 0, 2 * M_PI); }, cy - r, cy + r);
    } else if (shape == "ellipse") {
        double rx = Num(L, "rx", W / 2 - 1), ry = Num(L, "ry", H / 2 - 1);
        double rot = Num(L, "rotate", 0) * M_PI / 180;
        PathFn path = [&](cairo_t* k) {
            Cairo().cairo_save(k);
            Cairo().cairo_translate(k, cx, cy);
            Cairo().cairo_rotate(k, rot);
            // A scale of zero cannot be inverted and would put the cairo context into an error
            // state that stops all further drawing, so each radius stays at least 0.01.
            Cairo().cairo_scale(k, std::max(0.01, rx), std::max(0.01, ry));
            Cairo().cairo_new_sub_path(k);
            Cairo().cairo_arc(k, 0, 0, 1, 0, 2 * M_PI);
            Cairo().cairo_close_path(k);
            // The transform is undone before PaintPath strokes, so the line has the same width all
            // round and is not stretched with the ellipse.
            Cairo().cairo_restore(k);
        };
        // The larger radius covers the ellipse at any rotation: turned by 90 degrees it reaches rx
        // up and down. With rx 50 and ry 20 unrotated, only the middle part of the gradient shows.
        const double reach = std::max(rx, ry);
        PaintPath(c, L, path, cy - reach, cy + reach);
    } else if (shape == "rect" || shape == "card" || shape == "edges") {
        // Edges move in by half their line, so a line of 4 lies wholly inside the picture instead
        // of losing its outer half.
        double inset = Num(L, "inset", shape == "edges" ? Num(L, "line", 2) / 2 : 0);
        double x = Num(L, "x", inset), y = Num(L, "y", inset);
        double w = Num(L, "w", W - 2 * inset), h = Num(L, "h", H - 2 * inset);
        double r = Num(L, "radius", 0);
        double depth = Num(L, "depth", 0);
        if (shape == "edges") {
            // Works on a copy without fill and gradient, so that PaintPath leaves the middle open.
            Json e = L;
            e.erase("fill");
            e.erase("gradient");
            if (!e.contains("stroke")) e["stroke"] = "#ffffff";
            PaintPath(c, e, [&](cairo_t* k) { RoundRect(k, x, y, w, h, r); }, y, y + h);
            return;
        }
        if (depth > 0) {
            // The side of a raised button or panel, below its face.
            Color side{0, 0, 0, 0.35f};
            // The side's colour is "side", else the fill darkened by 45%, else the translucent
            // black above.
            if (!c.ColorOf(L, "side", side)) {
                Color f;
                if (c.ColorOf(L, "fill", f)) side = Tint(f, -0.45);
            }
            RoundRect(cr, x, y + depth, w, h - depth, r);
            SetColor(cr, side);
            Cairo().cairo_fill(cr);
            // The face gives up the depth at its bottom. With h = 60 and depth = 6 the side fills
            // 6 to 60 and the face 0 to 54, leaving 6 pixels of side in view. Gloss and inner
            // panel below use this shorter height.
            h -= depth;
        }
        PaintPath(c, L, [&](cairo_t* k) { RoundRect(k, x, y, w, h, r); }, y, y + h);
        // Here gloss is a strength and must be a number: `true`, which is enough for a circle,
        // reads as 0.
        double gloss = Num(L, "gloss", 0);
        if (gloss > 0) {
            Cairo().cairo_save(cr);
            RoundRect(cr, x, y, w, h, r);
            Cairo().cairo_clip(cr);
            // Keeps the shine clear of the stroke: the default line of 2 gives a margin of 3.
            double pad = std::max(2.0, Num(L, "line", 2) + 1);
            RoundRect(cr, x + pad, y + pad, w - 2 * pad, h * 0.45, std::max(0.0, r - pad));
            cairo_pattern_t* p = Cairo().cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
            Cairo().cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, gloss);
            Cairo().cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, gloss * 0.15);
            Cairo().cairo_set_source(cr, p);
            Cairo().cairo_fill(cr);
            Cairo().cairo_pattern_destroy(p);
            Cairo().cairo_restore(cr);
        }
        if (shape == "card") {
            // An inner panel inside a frame.
            double frame = Num(L, "frame", 10);
            Color inner;
            if (c.ColorOf(L, "inner", inner)) {
                // The inner corners are tighter than the frame's: radius 16 with a frame of 10
                // leaves 10.
                RoundRect(cr, x + frame, y + frame, w - 2 * frame, h - 2 * frame, std::max(0.0, r - frame * 0.6));
                SetColor(cr, inner);
                Cairo().cairo_fill(cr);
                // A soft inner shadow along the top edge.
                Cairo().cairo_save(cr);
                RoundRect(cr, x + frame, y + frame, w - 2 * frame, h - 2 * frame, std::max(0.0, r - frame * 0.6));
                Cairo().cairo_clip(cr);
                cairo_pattern_t* p = Cairo().cairo_pattern_create_linear(0, y + frame, 0, y + frame + 14);
                Cairo().cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.22);
                Cairo().cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
                Cairo().cairo_set_source(cr, p);
                // Paints the whole clipped panel, but past its 14 pixels the gradient stays at its
                // last stop, which is fully clear.
                Cairo().cairo_paint(cr);
                Cairo().cairo_pattern_destroy(p);
                Cairo().cairo_restore(cr);
            }
        }
    } else if (shape == "ring") {
        // The radius is that of the outer edge: r = 30 with width 4 covers 26 to 30.
        double r = Num(L, "r", std::min(W, H) / 2 - 2), lw = Num(L, "width", 4);
        Color col;
        if (!c.ColorOf(L, "fill", col)) c.ColorOf(L, "stroke", col);
        Cairo().cairo_arc(cr, cx, cy, r - lw / 2, 0, 2 * M_PI);
        Cairo().cairo_set_line_width(cr, lw);
        SetColor(cr, col);
        Cairo().cairo_stroke(cr);
    } else if (shape == "star" || shape == "poly") {
        std::vector<std::pair<double, double>> pts;
        auto given = L.find("points");
        // "points" is a list of corners for a poly but a count for a star. A poly without a list
        // becomes a regular one.
        if (shape == "poly" && given != L.end() && given->is_array()) {
            for (auto& p : *given)
                if (p.is_array() && p.size() == 2) pts.push_back({p[0].get<double>(), p[1].get<double>()});
        } else {
            double r = Num(L, "r", std::min(W, H) / 2 - 2);
            double rot = Num(L, "rotate", 0) * M_PI / 180;
            if (shape == "star") {
                int n = Count(L, "points", 5, 3, 64);
                double inner = r * Num(L, "inner", 0.5);
                for (int i = 0; i < n * 2; ++i) {
                    // Corners alternate between outer and inner radius, starting straight up. Five
                    // points make ten corners, 36 degrees apart.
                    double a = -M_PI / 2 + rot + i * M_PI / n, rr = i % 2 ? inner : r;
                    pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
                }
            } else {
                int n = Count(L, "sides", 6, 3, 64);
                for (int i = 0; i < n; ++i) {
                    double a = -M_PI / 2 + rot + i * 2 * M_PI / n;
                    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
                }
            }
        }
        // The true height range of the corners, for the gradient. With no corners it stays
        // inverted, but Polygon then adds no path to paint.
        double top = 1e9, bottom = -1e9;
        for (auto& p : pts) { top = std::min(top, p.second); bottom = std::max(bottom, p.second); }
        PaintPath(c, L, [&](cairo_t* k) { Polygon(k, pts); }, top, bottom);
    } else if (shape == "arrow") {
        double len = Num(L, "length", W * 0.8), wd = Num(L, "width", H * 0.25), head = Num(L, "head", 0.4);
        // The sign is flipped because y grows downwards; 90 therefore points up.
        double ang = -Num(L, "angle", 0) * M_PI / 180;  // degrees anticlockwise, 0 = right
        // "head" is a share of the length, and hw is half the head's width. A length of 80 and a
        // width of 20 give a head 32 long and 48 across.
        double hl = len * head, hw = wd * 1.2;
        std::vector<std::pair<double, double>> local = {{-len / 2, -wd / 2}, {len / 2 - hl, -wd / 2}, {len / 2 - hl, -hw},
                                                        {len / 2, 0},        {len / 2 - hl, hw},      {len / 2 - hl, wd / 2},
                                                        {-len / 2, wd / 2}};
        std::vector<std::pair<double, double>> pts;
        // Turns each corner about (cx, cy). The gradient handed to PaintPath does not turn with it
        // and stays vertical.
        for (auto& [px, py] : local)
            pts.push_back({cx + px * std::cos(ang) - py * std::sin(ang), cy + px * std::sin(ang) + py * std::cos(ang)});
        PaintPath(c, L, [&](cairo_t* k) { Polygon(k, pts); }, cy - len / 2, cy + len / 2);
    } else if (shape == "gradient") {
        double x = Num(L, "x", 0), y = Num(L, "y", 0), w = Num(L, "w", W), h = Num(L, "h", H);
        Color from = Color::White(), to = Color::Black();
        c.ColorOf(L, "from", from);
        c.ColorOf(L, "to", to);
        cairo_pattern_t* p;
        if (Flag(L, "radial")) {
            // The radius is half the longer side, so a 100 by 40 box reaches `to` at its left and
            // right edges but only 40% of the way at top and bottom.
            p = Cairo().cairo_pattern_create_radial(x + w / 2, y + h / 2, 0, x + w / 2, y + h / 2, std::max(w, h) / 2);
        } else {
            // Clockwise, unlike the arrow's angle. For 100 by 40, 90 gives dx = 0 and dy = 20, the
            // full height; 0 runs left to right.
            double a = Num(L, "angle", 90) * M_PI / 180;  // 90: top to bottom
            double dx = std::cos(a) * w / 2, dy = std::sin(a) * h / 2;
            p = Cairo().cairo_pattern_create_linear(x + w / 2 - dx, y + h / 2 - dy, x + w / 2 + dx, y + h / 2 + dy);
        }
        Cairo().cairo_pattern_add_color_stop_rgba(p, 0, from.r, from.g, from.b, from.a);
        Cairo().cairo_pattern_add_color_stop_rgba(p, 1, to.r, to.g, to.b, to.a);
        RoundRect(cr, x, y, w, h, Num(L, "radius", 0));
        Cairo().cairo_set_source(cr, p);
        Cairo().cairo_fill(cr);
        Cairo().cairo_pattern_destroy(p);
    } else if (shape == "glyph") {
        Glyph(c, L);
    } else {
        // A layer without a "shape" text ends up here too, with an empty name.
        Log::Warn("Art: \"" + c.name + "\": unknown shape \"" + shape + "\" skipped");
    }
}

void ToStraightRgba(cairo_surface_t* s, int w, int h, std::vector<uint8_t>& out) {
    // Cairo may hold back drawing, so the surface must be flushed before its memory is read.
    Cairo().cairo_surface_flush(s);
    const uint8_t* data = Cairo().cairo_image_surface_get_data(s);
    int stride = Cairo().cairo_image_surface_get_stride(s);
    out.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        // Rows are stride bytes apart, which can be more than w * 4. Each pixel is one word in the
        // machine's byte order with alpha on top, so the shifts below do not depend on that order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint8_t a = p >> 24;
            uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
            // The output is already zero, and dividing by this alpha would fail.
            if (a == 0) continue;
            // Cairo stores colours multiplied by alpha; this divides it out, rounding to nearest.
            // With a = 128, 64 becomes (16320 + 64) / 128 = 128. The limit catches a colour above
            // its alpha, which would not fit a byte.
            auto un = [a](uint32_t v) { return static_cast<uint8_t>(std::min(255u, (v * 255 + a / 2) / a)); };
            o[0] = un((p >> 16) & 255);
            o[1] = un((p >> 8) & 255);
            o[2] = un(p & 255);
            o[3] = a;
        }
    }
}

// `body` runs at once, and only when cairo is loaded, on a surface that starts out clear.
void Draw(int w, int h, std::vector<uint8_t>& rgba, const std::function<void(cairo_t*)>& body) {
    if (!CairoLib::Get()) {  // logged once: a clear picture of the asked size
        rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        return;
    }
    cairo_surface_t* s = Cairo().cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = Cairo().cairo_create(s);
    Cairo().cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    body(cr);
    Cairo().cairo_destroy(cr);
    ToStraightRgba(s, w, h, rgba);
    Cairo().cairo_surface_destroy(s);
}
}  // namespace

void Rasterize(const Json& layers, int w, int h, std::vector<uint8_t>& rgba, const std::string& name) {
    Draw(w, h, rgba, [&](cairo_t* cr) {
        // Anything but an array leaves the picture clear.
        if (!layers.is_array()) return;
        for (const Json& L : layers) {
            if (!L.is_object()) continue;
            double alpha = Num(L, "alpha", 1);
            // A translucent layer is drawn opaque into a group and faded once as a whole. Fading
            // each part instead would let the shadow and fill show through the stroke.
            bool group = alpha < 1;
            // Keeps one layer's source, line width and font from reaching the next.
            Cairo().cairo_save(cr);
            if (group) Cairo().cairo_push_group(cr);
            Ctx c{cr, w, h, name};
            // A value of the wrong type can throw while the layer is read. Catching it here lets
            // the loop go on, and the group pushed above is still popped below.
            try {
                DrawLayer(c, L);
            } catch (const std::exception& e) {
                Log::Error("Art: \"" + name + "\": bad layer " + L.dump() + ": " + e.what());
            }
            if (group) {
                Cairo().cairo_pop_group_to_source(cr);
                Cairo().cairo_paint_with_alpha(cr, std::max(0.0, alpha));
            }
            Cairo().cairo_restore(cr);
        }
    });
}

void RasterizePlaceholder(int w, int h, std::vector<uint8_t>& rgba) {
    Draw(w, h, rgba, [&](cairo_t* cr) {
        // About eight squares along the shorter side, each at least 4 pixels: 64 gives squares of
        // 8. The minimum also keeps the loops' step above zero.
        int cell = std::max(4, std::min(w, h) / 8);
        for (int y = 0; y < h; y += cell)
            for (int x = 0; x < w; x += cell) {
                bool odd = ((x / cell) + (y / cell)) % 2;
                Cairo().cairo_set_source_rgba(cr, odd ? 1.0 : 0.1, odd ? 0.0 : 0.0, odd ? 1.0 : 0.1, 1);
                Cairo().cairo_rectangle(cr, x, y, cell, cell);
                Cairo().cairo_fill(cr);
            }
        // An inset of half the line width keeps the whole 3 pixel border inside the picture.
        Cairo().cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
        Cairo().cairo_set_source_rgba(cr, 1, 1, 0, 1);
        Cairo().cairo_set_line_width(cr, 3);
        Cairo().cairo_stroke(cr);
        // Brace initialisation keeps the temporary name alive as long as `c`, which only holds a
        // reference to it.
        Ctx c{cr, w, h, "placeholder"};
        Json q = {{"shape", "glyph"}, {"text", "?"}, {"fill", "#ffffff"}, {"stroke", "#000000"}, {"line", 3}};
        // Called without DrawLayer, so the tint stays 0 and the mark sits in the centre by
        // default.
        Glyph(c, q);
    });
}

}  // namespace eng::art
