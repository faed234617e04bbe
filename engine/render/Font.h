#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

struct _TTF_Font;

namespace eng {

// One glyph ready to place: its bitmap in an atlas page (white, alpha = coverage) and where it
// sits relative to the pen on the baseline, in pixels (y down from the baseline's top side).
struct GlyphInfo {
    int advance = 0;
    int faceIndex = 0;     // which face of the family drew it (0 = primary, then fallbacks)
    bool rasterized = false;
    Texture* page = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // atlas rectangle; w or h 0 for blanks
    int offsetX = 0;       // bitmap left from the pen
    int offsetY = 0;       // bitmap top from the line top
};

// A font family: a face of a font file plus fallback faces for characters it lacks, available
// at any pixel size. Glyphs go into shared atlas pages on first use; metrics work with no
// renderer. Fonts come from Debian's packages (DejaVu Sans for Latin and Cyrillic, Noto Sans
// CJK for Chinese, Japanese and Korean), overridable with the settings "font_latin",
// "font_latin_bold", "font_cjk" and "font_cjk_bold" (file paths).
class Font {
public:
    // Language codes: en fr de it es ru (Latin/Cyrillic), zh-Hans, zh-Hant, ja, ko; the English
    // names (English, Russian, SimplifiedChinese, TraditionalChinese, Japanese, Korean, ...)
    // work too. Unknown languages get the Latin font. Never null; may be !valid() when no font
    // file was found (text then measures as empty, with one logged error).
    static std::shared_ptr<Font> ForLanguage(std::string_view language, bool bold = false);
    // A face of a file (for .ttc collections the face index); null when it cannot be opened.
    static std::shared_ptr<Font> Open(const std::string& path, int faceIndex = 0);
    // The Latin font files in use (regular, bold; empty where none is found).
    static std::vector<std::string> LatinFiles();

    ~Font();
    const std::string& name() const { Ready(); return name_; }
    const std::string& path() const { Ready(); return path_; }
    int faceIndex() const { Ready(); return face_; }
    bool valid() const { Ready(); return valid_; }
    void AddFallback(std::shared_ptr<Font> f) { if (f && f.get() != this) fallbacks_.push_back(std::move(f)); }
    // A fallback opened only when a character is first missing from the faces before it (the
    // CJK collection behind a Latin font costs its file only when a text needs it).
    void AddLazyFallback(std::function<std::shared_ptr<Font>()> open) { pending_.push_back(std::move(open)); }

    // Metrics of the primary face at a pixel size.
    int LineHeight(int px);
    int Ascent(int px);
    // The glyph (from the first face that has it); rasterised into the atlas when asked.
    const GlyphInfo& Glyph(char32_t c, int px, bool needBitmap);
    int Kerning(char32_t prev, char32_t c, int px);
    // Whether the family (this face or one of its fallbacks) has a glyph for the character.
    bool HasGlyph(char32_t c);
    // Rasterises the glyphs of a text ahead of time (warm-up).
    void Prepare(std::string_view utf8, int px);

    struct Sized;

private:
    Font() = default;
    // The CJK family of a CJK language opens its collection at its first use, so a screen
    // that names it but never measures or draws with it (hidden developer labels) costs no open
    // of the large file. Where the collection does not open, the family takes over its Latin
    // fallback, as the family made without it would have been.
    static std::shared_ptr<Font> OpenAtFirstUse(std::function<std::shared_ptr<Font>()> open, std::shared_ptr<Font> latin);
    // Opens a family made to open at its first use (opening changes nothing it answers).
    void Ready() const {
        if (deferred_) const_cast<Font*>(this)->OpenDeferred();
    }
    void OpenDeferred();
    void TakeFace(Font& from);
    std::function<std::shared_ptr<Font>()> deferred_;
    Sized* At(int px);
    // The family's face set to a pixel size.
    ::_TTF_Font* FaceAt(int px);
    void OpenPendingFallbacks();
    std::vector<std::function<std::shared_ptr<Font>()>> pending_;
    std::string name_, path_;
    int face_ = 0;
    bool valid_ = false;
    std::vector<std::shared_ptr<Font>> fallbacks_;
    std::vector<std::unique_ptr<Sized>> sizes_;
    std::vector<Sized*> bySize_;  // sizes_ by pixel size (best fit asks several sizes per glyph)
    ::_TTF_Font* ttf_ = nullptr;
    int ttfPx_ = 0;
};

using FontPtr = std::shared_ptr<Font>;

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

}  // namespace eng
