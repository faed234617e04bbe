#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Draw.h"
#include "engine/render/Font.h"

namespace eng {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct TextStyle {
    FontPtr font;              // null: Font::ForLanguage("en")
    int size = 32;             // pixels of the font
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;  // multiplies the font's line height
    bool wrap = true;          // break lines at the box width (words; Chinese and Japanese between characters)
    bool bestFit = false;      // largest size in minSize..maxSize that fits the box
    int minSize = 10, maxSize = 40;
};

// One placed glyph, in the box's local units (y up).
struct TextGlyph {
    Rect rect;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Texture* texture = nullptr;
    char32_t ch = 0;
    int line = 0;
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;
    int size = 0;        // font size used (after best fit)
    Vec2 extent;         // width and height of the laid-out block, local units
    int lineCount = 0;
    bool fits = true;    // the block fits the box
};

// Lays text out in `box` (local units, y up); font pixels times unitsPerPixel are local units.
// Metrics need no renderer; glyph bitmaps go into the font's atlas.
TextLayout LayoutText(std::string_view utf8, const TextStyle& style, Rect box, float unitsPerPixel = 1.0f);
// The size best fit picks: the largest in minSize..maxSize whose block fits the box without
// splitting a word, else minSize.
int BestFitSize(std::string_view utf8, const TextStyle& style, Vec2 boxSize, float unitsPerPixel = 1.0f);
// How a text sits in its box at the smallest size it may take: best fit's minimum (raised to
// `floor` when that is larger, capped at the maximum), else its fixed size. A text fits when its
// glyphs stay inside the box (a pixel of slack) and no word of a spaced script is split between
// lines.
struct TextFit {
    int size = 0;   // the size checked
    Vec2 extent;    // the block at that size, local units
    bool overflowX = false, overflowY = false, cutWord = false;
    bool ok() const { return !overflowX && !overflowY && !cutWord; }
};
TextFit CheckTextFit(std::string_view utf8, const TextStyle& style, Vec2 boxSize, float unitsPerPixel = 1.0f,
                     int floor = 0);
// Width and height of the text at a size, wrapped at wrapWidth pixels (0: no wrapping), pixels.
Vec2 MeasureText(std::string_view utf8, Font& font, int size, float wrapWidth = 0, float lineSpacing = 1.0f);
// Glyph quads for a mesh, one group per atlas page: calls out(texture, mesh) per page.
void BuildTextMeshes(const TextLayout& layout, Color32 color, std::vector<std::pair<Texture*, Mesh>>& out);

// World or design-space text on a node: a box of `size` local units around the pivot.
// UI text builds on LayoutText and BuildTextMeshes with its own rect.
class TextRenderer : public Drawable {
public:
    Watched<std::string> text{this, {}};
    Watched<TextStyle> style{this, {}};
    Watched<Vec2> size{this, Vec2{4, 1}};          // box, local units
    Watched<Vec2> pivot{this, Vec2{0.5f, 0.5f}};   // of the box
    Watched<float> unitsPerPixel{this, 0.01f};  // 100 font pixels per world unit, like sprites

    Rect box() const { return {-pivot->x * size->x, -pivot->y * size->y, size->x, size->y}; }
    // Layout for the current fields (cached until one changes).
    const TextLayout& layout();
    void Draw(DrawContext& ctx) override;
    bool Reusable() const override { return SubmitsReusably(); }

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        int size = 0, minSize = 0, maxSize = 0;
        TextAnchor alignment{};
        float lineSpacing = 0, upp = 0;
        bool wrap = false, bestFit = false;
        Rect box;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    bool haveLayout_ = false;
    TextLayout layout_;
    std::vector<std::pair<Texture*, Mesh>> meshes_;
};

}  // namespace eng
