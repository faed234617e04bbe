#pragma once
#include <string>
#include <string_view>

#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

// Text in a rect, laid out by the engine's text layout (one font pixel = one canvas unit):
// font, size, best fit (largest size in minSize..maxSize that fits the rect), alignment,
// wrapping, line spacing and colour. Glyph quads go through the node's mesh effects, so
// outlines and shadows edit them. An input field shows its caret through caretIndex.
class Text : public Graphic {
public:
    static void DescribeFields(FieldSet<Text>& f);
    Text() { meshesFromOwnFields_ = true; }
    const std::string& text() const { return text_; }
    void setText(std::string_view t);
    const FontPtr& font() const { return style_.font; }
    void setFont(FontPtr f);
    // A language's font ("en", "ru", "zh-Hans", "ja", "ko", ...).
    void setFontLanguage(std::string_view language, bool bold);
    int fontSize() const { return style_.size; }
    void setFontSize(int px);
    bool bestFit() const { return style_.bestFit; }
    void setBestFit(bool on);
    int minSize() const { return style_.minSize; }
    int maxSize() const { return style_.maxSize; }
    void setBestFitRange(int minSize, int maxSize);
    TextAnchor alignment() const { return style_.alignment; }
    void setAlignment(TextAnchor a);
    bool wrap() const { return style_.wrap; }
    void setWrap(bool on);
    float lineSpacing() const { return style_.lineSpacing; }
    void setLineSpacing(float s);

    // The layout for the current rect and settings (cached).
    const TextLayout& layout();
    // Width of the whole text on one line at the laid-out size, canvas units.
    float preferredWidth();

    // Caret after the code point `index` (-1: none), drawn as a bar in the text colour.
    void setCaret(int index, bool visible);

protected:
    void OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) override;
    Rect cullBounds(Rect rect) override;

private:
    // A setting the layout depends on.
    template <class T>
    void Relayout(T& field, const T& value) {
        if (Change(field, value)) layoutValid_ = false;
    }
    std::string text_;
    TextStyle style_;
    bool layoutValid_ = false;
    Rect layoutRect_;
    TextLayout layout_;
    std::vector<std::pair<Texture*, Mesh>> pages_;
    int caret_ = -1;
    bool caretVisible_ = false;
};

}  // namespace eng::ui
