#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Settings.h"
#include "engine/render/Graphics.h"

namespace eng {

namespace {
// Glyph pages: 512x512 hold about a thousand glyphs of a text size, more pages come as needed.
// On the GPU renderer they stay 1024x1024: its filtering reads the texture's coordinates, which
// a page of another size puts a hair apart, and its pictures stay as they were.
int GlyphPageSize() { return std::strcmp(Graphics::rendererKind(), "gpu") == 0 && Graphics::isOpen() ? 1024 : 512; }

bool TtfReady() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("Font: text engine failed to start: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

struct Registry {
    std::map<std::string, FontPtr> byLanguage;
    std::map<std::string, int> cjkFace;  // "path|family" -> face index
    bool warnedMissing = false;
};

Registry& R() {
    static Registry* r = [] {
        auto* reg = new Registry();
        RegisterResetHook([reg] { reg->byLanguage.clear(); reg->warnedMissing = false; });
        return reg;
    }();
    return *r;
}

std::string FirstExisting(const std::string& settingKey, std::initializer_list<const char*> candidates) {
    if (Settings::Has(settingKey)) return Settings::GetString(settingKey);
    std::error_code ec;
    for (const char* c : candidates)
        if (std::filesystem::exists(c, ec)) return c;
    return {};
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Which script family a language uses: "" for Latin/Cyrillic, else the CJK family name.
std::string CjkFamilyOf(std::string_view language) {
    std::string l = Lower(language);
    if (l == "zh-hans" || l == "zh" || l == "zh-cn" || l == "simplifiedchinese" || l == "chinesesimplified")
        return "Noto Sans CJK SC";
    if (l == "zh-hant" || l == "zh-tw" || l == "zh-hk" || l == "traditionalchinese" || l == "chinesetraditional")
        return "Noto Sans CJK TC";
    if (l == "ja" || l == "japanese") return "Noto Sans CJK JP";
    if (l == "ko" || l == "korean") return "Noto Sans CJK KR";
    return {};
}

// The face of a collection whose family is `family` (Noto's .ttc holds JP, KR, SC, TC, HK ...).
int FindFace(const std::string& path, const std::string& family) {
    std::string key = path + "|" + family;
    auto it = R().cjkFace.find(key);
    if (it != R().cjkFace.end()) return it->second;
    int found = -1;
    TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 12, 0);
    long faces = probe ? TTF_FontFaces(probe) : 0;
    if (probe) TTF_CloseFont(probe);
    for (long i = 0; i < faces && found < 0; ++i) {
        TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 12, i);
        if (!f) continue;
        const char* fam = TTF_FontFaceFamilyName(f);
        if (fam && family == fam) found = static_cast<int>(i);
        TTF_CloseFont(f);
    }
    if (found < 0) {
        // Noto's usual order: JP, KR, SC, TC.
        static const std::map<std::string, int> usual{
            {"Noto Sans CJK JP", 0}, {"Noto Sans CJK KR", 1}, {"Noto Sans CJK SC", 2}, {"Noto Sans CJK TC", 3}};
        auto u = usual.find(family);
        found = u != usual.end() && u->second < faces ? u->second : 0;
    }
    R().cjkFace[key] = found;
    return found;
}

std::string LatinPath(bool bold) {
    return bold ? FirstExisting("font_latin_bold", {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
                : FirstExisting("font_latin", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
}
// A face at a size. Small font files are mapped once: FreeType then reads glyphs by copying
// instead of a seek and a read per glyph (the large CJK collection stays a file).
TTF_Font* OpenAt(const std::string& path, int px, int face) {
    constexpr std::uintmax_t kInMemory = 4u << 20;
    struct Mapped {
        const void* data = nullptr;
        size_t size = 0;
    };
    // Mapped for the process (open faces read from them); only the pages read stay resident.
    static std::unordered_map<std::string, Mapped> files;
    auto it = files.find(path);
    if (it == files.end()) {
        Mapped m;
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec && size > 0 && size <= kInMemory) {
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                void* p = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
                close(fd);
                if (p != MAP_FAILED) m = {p, static_cast<size_t>(size)};
            }
        }
        it = files.emplace(path, m).first;
    }
    if (!it->second.data) return TTF_OpenFontIndex(path.c_str(), px, face);
    SDL_RWops* rw = SDL_RWFromConstMem(it->second.data, static_cast<int>(it->second.size));
    return rw ? TTF_OpenFontIndexRW(rw, 1, px, face) : nullptr;
}

// Control characters: no face has them, so a missing one opens no fallback.
bool Printable(char32_t c) { return c >= 0x20 && c != 0x7f; }

std::string CjkPath(bool bold) {
    return bold ? FirstExisting("font_cjk_bold", {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                                                  "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"})
                : FirstExisting("font_cjk", {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"});
}
}  // namespace

// A pixel size's metrics and glyphs. `ttf` is the family face's one FreeType face, set to this
// size whenever it is asked for through Font::FaceAt.
struct Font::Sized {
    int px = 0;
    TTF_Font* ttf = nullptr;
    int ascent = 0, height = 0;
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    // Kerning of pairs asked before (each asks the library to load both glyphs again).
    std::unordered_map<uint64_t, int> kerning;
};

namespace {
// A glyph page keeps its glyphs' coverage alone (a byte a pixel) and the rectangles written; its
// texture makes the RGBA picture from them (white inked rectangles, clear elsewhere, as written
// pixel for pixel before), so the renderer's copy is the only full-size one.
struct GlyphPage {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;
    struct Rect {
        int x, y, w, h;
    };
    std::vector<Rect> rects;
    void Expand(std::vector<uint8_t>& rgba) const {
        for (const Rect& r : rects)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    uint8_t* o = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                    o[0] = o[1] = o[2] = 255;
                    o[3] = alpha[static_cast<size_t>(y) * w + x];
                }
    }
};

// Atlas pages of one family, shelf-packed.
struct Atlas {
    std::vector<TexturePtr> pages;
    std::vector<std::shared_ptr<GlyphPage>> data;  // beside pages
    int x = 0, y = 0, shelf = 0;
    int pageSize = 0;  // chosen with the first page
    static std::pair<TexturePtr, std::shared_ptr<GlyphPage>> NewPage(const std::string& name, int w, int h) {
        auto d = std::make_shared<GlyphPage>();
        d->w = w;
        d->h = h;
        d->alpha.assign(static_cast<size_t>(w) * h, 0);
        auto t = Texture::Lazy(name, w, h, [d](std::vector<uint8_t>& rgba, int, int) { d->Expand(rgba); });
        return {std::move(t), std::move(d)};
    }
    bool Insert(int w, int h, Texture*& page, GlyphPage*& pageData, int& ox, int& oy, const std::string& name) {
        if (pages.empty()) pageSize = GlyphPageSize();
        if (w + 2 > pageSize || h + 2 > pageSize) {
            // A glyph larger than a page gets a page of its own, put before the last page,
            // which stays the one the shelves fill.
            auto [big, bigData] = NewPage(name + " glyphs " + std::to_string(pages.size()), w + 2, h + 2);
            page = big.get();
            pageData = bigData.get();
            pages.insert(pages.empty() ? pages.end() : pages.end() - 1, std::move(big));
            data.insert(data.empty() ? data.end() : data.end() - 1, std::move(bigData));
            ox = oy = 1;
            return true;
        }
        if (pages.empty() || pages.back()->width() != pageSize || x + w + 1 > pageSize) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        if (pages.empty() || pages.back()->width() != pageSize || y + h + 1 > pageSize) {
            auto [next, nextData] = NewPage(name + " glyphs " + std::to_string(pages.size()), pageSize, pageSize);
            pages.push_back(std::move(next));
            data.push_back(std::move(nextData));
            x = y = 1;
            shelf = 0;
        }
        page = pages.back().get();
        pageData = data.back().get();
        ox = x;
        oy = y;
        x += w + 1;
        shelf = std::max(shelf, h);
        return true;
    }
};
std::unordered_map<const Font*, Atlas>& Atlases() {
    static std::unordered_map<const Font*, Atlas> a;
    return a;
}
}  // namespace

Font::~Font() {
    Atlases().erase(this);
    if (ttf_) TTF_CloseFont(ttf_);
}

std::shared_ptr<Font> Font::Open(const std::string& path, int faceIndex) {
    if (path.empty() || !TtfReady()) return nullptr;
    // One face serves every size (a face per size cost about 400 KB each, with its own glyph
    // cache): it is opened here and set to the size asked for.
    constexpr int kFirstSize = 16;
    TTF_Font* face = OpenAt(path, kFirstSize, faceIndex);
    if (!face) {
        Log::Error("Font.Open failed, " + path + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    auto f = std::shared_ptr<Font>(new Font());
    const char* fam = TTF_FontFaceFamilyName(face);
    f->name_ = fam ? fam : std::filesystem::path(path).stem().string();
    f->path_ = path;
    f->face_ = faceIndex;
    f->valid_ = true;
    f->ttf_ = face;
    f->ttfPx_ = kFirstSize;
    return f;
}

std::shared_ptr<Font> Font::OpenAtFirstUse(std::function<std::shared_ptr<Font>()> open, std::shared_ptr<Font> latin) {
    auto f = std::shared_ptr<Font>(new Font());
    f->deferred_ = std::move(open);
    if (latin) f->AddFallback(std::move(latin));
    return f;
}

void Font::OpenDeferred() {
    auto open = std::move(deferred_);
    deferred_ = nullptr;
    if (FontPtr face = open()) {
        TakeFace(*face);
        return;
    }
    // The collection did not open (logged by Open): the Latin fallback becomes the family.
    if (!fallbacks_.empty()) {
        FontPtr latin = fallbacks_.front();
        fallbacks_.erase(fallbacks_.begin());
        TakeFace(*latin);
        return;
    }
    if (!R().warnedMissing) Log::Error("Font: no font file found (install fonts-dejavu-core and fonts-noto-cjk, or set font_latin / font_cjk)");
    R().warnedMissing = true;
    name_ = "missing";
}

// Takes over the face of a family opened just now (nothing was measured or drawn with it).
void Font::TakeFace(Font& from) {
    name_ = from.name_;
    path_ = from.path_;
    face_ = from.face_;
    valid_ = from.valid_;
    ttf_ = from.ttf_;
    ttfPx_ = from.ttfPx_;
    from.ttf_ = nullptr;
    from.valid_ = false;
}

TTF_Font* Font::FaceAt(int px) {
    Ready();
    if (ttf_ && ttfPx_ != px) {
        // The same call opening a face at that size makes (metrics, glyph cache, shaping).
        if (TTF_SetFontSize(ttf_, px) == 0) ttfPx_ = px;
        else Log::Error("Font.FaceAt failed, " + path_ + " at " + std::to_string(px) + " px: " + TTF_GetError());
    }
    return ttf_;
}

std::vector<std::string> Font::LatinFiles() { return {LatinPath(false), LatinPath(true)}; }

std::shared_ptr<Font> Font::ForLanguage(std::string_view language, bool bold) {
    std::string cjk = CjkFamilyOf(language);
    std::string key = (cjk.empty() ? std::string("latin") : cjk) + (bold ? "|bold" : "");
    auto& reg = R();
    auto it = reg.byLanguage.find(key);
    if (it != reg.byLanguage.end()) return it->second;
    FontPtr latin = TtfReady() ? Open(LatinPath(bold), 0) : nullptr;
    std::string cjkPath = TtfReady() ? CjkPath(bold) : std::string();
    auto openHan = [cjkPath, cjk]() -> FontPtr {
        return cjkPath.empty() ? nullptr : Open(cjkPath, FindFace(cjkPath, cjk.empty() ? "Noto Sans CJK SC" : cjk));
    };
    FontPtr primary;
    if (cjk.empty() && latin) {
        // Latin and Cyrillic texts: the CJK collection only for a character they lack.
        primary = latin;
        if (!cjkPath.empty()) primary->AddLazyFallback(openHan);
    } else if (!cjk.empty() && !cjkPath.empty()) {
        // CJK texts: the collection, the Latin font behind it.
        primary = OpenAtFirstUse(openHan, latin);
    } else {
        FontPtr han = openHan();
        primary = cjk.empty() ? latin : han;
        FontPtr fallback = cjk.empty() ? han : latin;
        if (!primary) primary = fallback;
        else if (fallback) primary->AddFallback(fallback);
    }
    if (!primary) {
        if (!reg.warnedMissing)
            Log::Error("Font: no font file found for \"" + std::string(language) +
                       "\" (install fonts-dejavu-core and fonts-noto-cjk, or set font_latin / font_cjk)");
        reg.warnedMissing = true;
        primary = std::shared_ptr<Font>(new Font());
        primary->name_ = "missing";
    }
    reg.byLanguage[key] = primary;
    return primary;
}

Font::Sized* Font::At(int px) {
    Ready();
    px = std::clamp(px, 1, 512);
    if (static_cast<size_t>(px) < bySize_.size() && bySize_[px]) return bySize_[px];
    auto s = std::make_unique<Sized>();
    s->px = px;
    if (valid_ && ttf_) {
        s->ttf = FaceAt(px);
        s->ascent = TTF_FontAscent(s->ttf);
        s->height = TTF_FontLineSkip(s->ttf);
    }
    if (!s->ttf) {
        s->ascent = int(px * 0.8f);
        s->height = int(px * 1.2f);
    }
    if (bySize_.size() <= static_cast<size_t>(px)) bySize_.resize(px + 1, nullptr);
    bySize_[px] = s.get();
    sizes_.push_back(std::move(s));
    return sizes_.back().get();
}

int Font::LineHeight(int px) { return At(px)->height; }
int Font::Ascent(int px) { return At(px)->ascent; }

int Font::Kerning(char32_t prev, char32_t c, int px) {
    Sized* s = At(px);
    if (!s->ttf || !prev) return 0;
    const GlyphInfo& a = Glyph(prev, px, false);
    const GlyphInfo& b = Glyph(c, px, false);
    if (a.faceIndex != 0 || b.faceIndex != 0) return 0;
    const uint64_t pair = uint64_t(prev) << 32 | c;
    if (auto it = s->kerning.find(pair); it != s->kerning.end()) return it->second;
    const int k = TTF_GetFontKerningSizeGlyphs32(FaceAt(px), prev, c);
    s->kerning.emplace(pair, k);
    return k;
}

const GlyphInfo& Font::Glyph(char32_t c, int px, bool needBitmap) {
    Sized* s = At(px);
    auto it = s->glyphs.find(c);
    if (it == s->glyphs.end()) {
        GlyphInfo g;
        TTF_Font* face = s->ttf ? FaceAt(px) : nullptr;
        if (face && !TTF_GlyphIsProvided32(face, c)) {
            if (Printable(c)) OpenPendingFallbacks();
            for (size_t i = 0; i < fallbacks_.size(); ++i) {
                Sized* fs = fallbacks_[i]->At(px);
                if (fs->ttf && TTF_GlyphIsProvided32(fs->ttf, c)) {
                    g.faceIndex = static_cast<int>(i) + 1;
                    face = fallbacks_[i]->FaceAt(px);
                    break;
                }
            }
        }
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (face && TTF_GlyphMetrics32(face, c, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
        else g.advance = c == U' ' ? px / 3 : 0;
        it = s->glyphs.emplace(c, g).first;
    }
    GlyphInfo& g = it->second;
    if (needBitmap && !g.rasterized) {
        g.rasterized = true;
        TTF_Font* face = g.faceIndex == 0 ? (s->ttf ? FaceAt(px) : nullptr) : fallbacks_[g.faceIndex - 1]->FaceAt(px);
        int faceAscent = g.faceIndex == 0 ? s->ascent : fallbacks_[g.faceIndex - 1]->At(px)->ascent;
        if (!face || c == U' ' || c == U'\n' || c == U'\t') return g;
        SDL_Surface* raw = TTF_RenderGlyph32_Blended(face, c, SDL_Color{255, 255, 255, 255});
        if (!raw) return g;
        SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!surf) return g;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        TTF_GlyphMetrics32(face, c, &minx, &maxx, &miny, &maxy, &adv);
        // Crop to the inked pixels.
        const uint8_t* p = static_cast<const uint8_t*>(surf->pixels);
        int x0 = surf->w, y0 = surf->h, x1 = -1, y1 = -1;
        for (int y = 0; y < surf->h; ++y)
            for (int x = 0; x < surf->w; ++x)
                if (p[y * surf->pitch + x * 4 + 3]) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x1 >= x0 && y1 >= y0) {
            int w = x1 - x0 + 1, h = y1 - y0 + 1;
            Texture* page = nullptr;
            GlyphPage* pageData = nullptr;
            int ax = 0, ay = 0;
            if (Atlases()[this].Insert(w, h, page, pageData, ax, ay, name_)) {
                // The page's picture changes only here: white, the glyph's coverage as alpha.
                std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const uint8_t a = p[(y0 + y) * surf->pitch + (x0 + x) * 4 + 3];
                        pageData->alpha[static_cast<size_t>(ay + y) * pageData->w + ax + x] = a;
                        rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = a;
                    }
                pageData->rects.push_back({ax, ay, w, h});
                page->Amend(ax, ay, w, h, rgba.data(), w * 4);
                g.page = page;
                g.x = ax;
                g.y = ay;
                g.w = w;
                g.h = h;
                // The glyph surface starts at the pen (or at minx when it reaches left of it)
                // and at its face's line top.
                g.offsetX = std::min(0, minx) + x0;
                g.offsetY = s->ascent - faceAscent + y0;
            }
        }
        SDL_FreeSurface(surf);
    }
    return g;
}

void Font::OpenPendingFallbacks() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& open : pending) AddFallback(open());
}

bool Font::HasGlyph(char32_t c) {
    // Coverage does not depend on the size: ask at one size for every face.
    constexpr int kProbeSize = 32;
    Sized* s = At(kProbeSize);
    if (s->ttf && TTF_GlyphIsProvided32(s->ttf, c)) return true;
    if (Printable(c)) OpenPendingFallbacks();
    for (auto& f : fallbacks_) {
        Sized* fs = f->At(kProbeSize);
        if (fs->ttf && TTF_GlyphIsProvided32(fs->ttf, c)) return true;
    }
    return false;
}

void Font::Prepare(std::string_view utf8, int px) {
    for (char32_t c : DecodeUtf8(utf8)) Glyph(c, px, true);
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace eng
