#include "engine/render/Art.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Settings.h"
#include "engine/render/ArtCache.h"
#include "engine/render/ArtRaster.h"

namespace eng {

namespace {
// A recipe keeps its body as JSON text, parsed when a sprite of it is looked up (a cache miss):
// the parsed bodies of all recipes took five times the memory of their text for the whole run.
// The names a range makes share one text.
struct Raw {
    std::string name;    // as written, expanded
    std::string origin;  // file, for messages
    std::shared_ptr<const std::string> body;
    Json rangeValue;     // the value of $n for names made from a range, else null
};

struct Resolved {
    int w = 64, h = 64;
    Vec2 pivot{0.5f, 0.5f};
    float ppu = kDefaultPixelsPerUnit;
    SpriteBorder border;
    Json vars = Json::object();
    Json layers = Json::array();
};

uint64_t NextGeneration() {
    static uint64_t counter = 0;
    return ++counter;
}

// Recipes read from text, and what was wrong with it, apart from the shared state: the folder
// may be read on another thread while the window opens.
struct Batch {
    std::map<std::string, Raw> raw;
    std::vector<std::pair<bool, std::string>> notes;  // (error, text); a warning otherwise
    bool added = false;                               // some text gave recipes
};

void ReadFileInto(Batch& b, const std::filesystem::path& file);

// The recipe files read on another thread, a file at a time; the thread that needs them first
// takes the files not yet begun, so it waits for one file at most.
struct Preload {
    Batch listing;                              // a folder that cannot be listed
    std::vector<std::filesystem::path> files;   // in name order
    std::vector<Batch> batches;                 // one a file
    std::atomic<size_t> next{0};
    std::thread worker;
    void Work() {
        for (size_t i = next.fetch_add(1); i < files.size(); i = next.fetch_add(1)) ReadFileInto(batches[i], files[i]);
    }
    ~Preload() {
        if (worker.joinable()) worker.join();
    }
};

struct State {
    uint64_t generation = NextGeneration();
    bool loaded = false;
    std::map<std::string, Raw> raw;
    std::map<std::string, SpritePtr> sprites;
    std::set<std::string> warned;
    std::unique_ptr<Preload> preload;
};

State& S() { return ResettableState<State>(); }

bool ParseInto(Batch& b, std::string_view text, std::string_view origin);
bool ListFolder(Batch& b, const std::filesystem::path& folder, std::vector<std::filesystem::path>& files);

// Takes the recipes of a batch into the shared state, with its messages.
void Apply(Batch& b) {
    State& s = S();
    for (auto& [error, text] : b.notes) {
        if (error) Log::Error(text);
        else Log::Warn(text);
    }
    for (auto& [k, r] : b.raw) {
        s.raw[k] = std::move(r);
        s.sprites.erase(k);
    }
    if (b.added) s.generation = NextGeneration();
}

// The folder read in the background, taken in before anything else reads or changes recipes.
void FinishPreload() {
    State& s = S();
    if (!s.preload) return;
    std::unique_ptr<Preload> p = std::move(s.preload);
    p->Work();
    p->worker.join();
    Apply(p->listing);
    for (Batch& b : p->batches) Apply(b);
}

void EnsureLoaded() {
    State& s = S();
    if (s.preload) FinishPreload();
    if (s.loaded) return;
    s.loaded = true;
    Art::LoadFolder(Resources::Root() / "art");
}

// "bubble_{1..3}" -> bubble_1..bubble_3; "x_{red,blue}" -> x_red, x_blue. One group per name.
std::vector<std::pair<std::string, Json>> ExpandName(const std::string& key) {
    size_t open = key.find('{'), close = key.find('}', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return {{key, Json()}};
    std::string head = key.substr(0, open), tail = key.substr(close + 1), inner = key.substr(open + 1, close - open - 1);
    std::vector<std::pair<std::string, Json>> out;
    size_t dots = inner.find("..");
    if (dots != std::string::npos) {
        auto a = ParseInt(inner.substr(0, dots)), b = ParseInt(inner.substr(dots + 2));
        // The span is taken unsigned and counted from a, so ends near the long long limits
        // cannot overflow.
        if (a && b && *b >= *a) {
            unsigned long long span = static_cast<unsigned long long>(*b) - static_cast<unsigned long long>(*a);
            for (unsigned long long k = 0; span < 10000 && k <= span; ++k) {
                long long i = static_cast<long long>(static_cast<unsigned long long>(*a) + k);
                out.push_back({head + std::to_string(i) + tail, Json(i)});
            }
        }
        return out;
    }
    size_t start = 0;
    while (start <= inner.size()) {
        size_t comma = inner.find(',', start);
        std::string part = inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty()) out.push_back({head + part + tail, Json(part)});
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

constexpr int kMaxSide = 4096;

// A side of 1..4096 pixels, read as a double first: a huge number must not overflow an int.
bool ReadSide(const Json& j, int& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    if (!(v >= 1 && v <= kMaxSide)) return false;
    out = static_cast<int>(v);
    return true;
}

// "size": a number or [w, h]; false (the sizes untouched) when it is neither or out of range.
bool ReadSize(const Json& j, int& w, int& h) {
    int a = 0, b = 0;
    if (ReadSide(j, a)) {
        w = h = a;
        return true;
    }
    if (j.is_array() && j.size() == 2 && ReadSide(j[0], a) && ReadSide(j[1], b)) {
        w = a;
        h = b;
        return true;
    }
    return false;
}

// A finite float field within lo..hi; false (out untouched) otherwise.
bool ReadFloatIn(const Json& j, float lo, float hi, float& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    if (!(v >= lo && v <= hi)) return false;
    out = static_cast<float>(v);
    return true;
}

bool Resolve(const std::string& key, Resolved& out, int depth) {
    State& s = S();
    auto it = s.raw.find(key);
    if (it == s.raw.end()) return false;
    const Raw& r = it->second;
    // (the text was written from a parsed object)
    Json parsed = r.body ? Json::parse(*r.body, nullptr, false) : Json::object();
    if (!parsed.is_object()) parsed = Json::object();
    const Json& b = parsed;
    if (depth > 16) {
        Log::Error("Art: recipe \"" + r.name + "\" has a 'like' chain that loops");
        return false;
    }
    if (b.contains("like")) {
        if (!b["like"].is_string() || !Resolve(Art::NormalizeName(b["like"].get<std::string>()), out, depth + 1)) {
            Log::Error("Art: recipe \"" + r.name + "\" (" + r.origin + ") is like an unknown recipe " + b["like"].dump());
            return false;
        }
    }
    try {
        auto bad = [&](const char* key, const char* want) {
            Log::Error("Art: recipe \"" + r.name + "\" (" + r.origin + "): " + key + " " + b[key].dump() + " must be " +
                       want + ", the default is used");
        };
        if (b.contains("size") && !ReadSize(b["size"], out.w, out.h)) bad("size", "a number or [w, h] of 1..4096");
        if (b.contains("pivot")) {
            const Json& p = b["pivot"];
            Vec2 pivot = out.pivot;
            if (p.is_array() && p.size() == 2 && ReadFloatIn(p[0], -kMaxSide, kMaxSide, pivot.x) &&
                ReadFloatIn(p[1], -kMaxSide, kMaxSide, pivot.y))
                out.pivot = pivot;
            else
                bad("pivot", "[x, y] within -4096..4096");
        }
        if (b.contains("ppu") && !ReadFloatIn(b["ppu"], 0.01f, 100000.0f, out.ppu)) bad("ppu", "a number of 0.01..100000");
        if (b.contains("border")) {
            const Json& bd = b["border"];
            float v[4] = {0, 0, 0, 0};
            bool ok = bd.is_number() ? ReadFloatIn(bd, 0, kMaxSide, v[0]) : bd.is_array() && bd.size() == 4;
            if (bd.is_number()) v[1] = v[2] = v[3] = v[0];
            for (int i = 0; ok && bd.is_array() && i < 4; ++i) ok = ReadFloatIn(bd[i], 0, kMaxSide, v[i]);
            if (ok) out.border = {v[0], v[1], v[2], v[3]};
            else bad("border", "a number or four numbers of 0..4096");
        }
        if (b.contains("vars"))
            for (auto& [k, v] : b["vars"].items()) out.vars[k] = v;
        if (!r.rangeValue.is_null()) out.vars["n"] = r.rangeValue;
        if (b.contains("layers")) out.layers = b["layers"];
        if (b.contains("add"))
            for (auto& l : b["add"]) out.layers.push_back(l);
    } catch (const std::exception& e) {
        Log::Error("Art: recipe \"" + r.name + "\" (" + r.origin + ") has a bad field: " + e.what());
        return false;
    }
    return true;
}

// Replaces "$var" in every string; a string that is exactly "$var" takes the variable's value
// with its type (so numbers stay numbers).
Json Substitute(const Json& j, const Json& vars) {
    if (j.is_string()) {
        std::string str = j.get<std::string>();
        if (str.size() > 1 && str[0] == '$' && vars.contains(str.substr(1))) return vars[str.substr(1)];
        if (str.find('$') == std::string::npos) return j;
        std::string out;
        for (size_t i = 0; i < str.size();) {
            if (str[i] == '$') {
                size_t e = i + 1;
                while (e < str.size() && (std::isalnum(static_cast<unsigned char>(str[e])) || str[e] == '_')) ++e;
                std::string name = str.substr(i + 1, e - i - 1);
                if (!name.empty() && vars.contains(name)) {
                    const Json& v = vars[name];
                    out += v.is_string() ? v.get<std::string>() : v.dump();
                    i = e;
                    continue;
                }
            }
            out += str[i++];
        }
        return out;
    }
    if (j.is_array()) {
        Json a = Json::array();
        for (auto& e : j) a.push_back(Substitute(e, vars));
        return a;
    }
    if (j.is_object()) {
        Json o = Json::object();
        for (auto& [k, v] : j.items()) o[k] = Substitute(v, vars);
        return o;
    }
    return j;
}

SpritePtr MakePlaceholder(const std::string& name) {
    auto tex = Texture::Lazy(name, 64, 64, [](std::vector<uint8_t>& px, int w, int h) { art::RasterizePlaceholder(w, h, px); });
    auto sp = Sprite::Create(name, tex);
    sp->placeholder = true;
    return sp;
}
}  // namespace

namespace {
bool ParseInto(Batch& b, std::string_view text, std::string_view origin) {
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        // Parse again with exceptions for the position of the fault.
        std::string why = "not a JSON object";
        try {
            Json again = Json::parse(text.begin(), text.end(), nullptr, true, true);
            (void)again;
        } catch (const std::exception& e) {
            why = e.what();
        }
        b.notes.push_back({true, "Art: " + std::string(origin) + " skipped: " + why});
        return false;
    }
    for (auto& [key, body] : doc.items()) {
        if (!body.is_object()) {
            b.notes.push_back({true, "Art: " + std::string(origin) + ": recipe \"" + key + "\" is not an object"});
            continue;
        }
        auto names = ExpandName(key);
        auto text = std::make_shared<const std::string>(body.dump(-1, ' ', false, Json::error_handler_t::replace));
        for (auto& [name, value] : names) b.raw[Art::NormalizeName(name)] = Raw{name, std::string(origin), text, value};
    }
    b.added = true;
    return true;
}

// The folder's recipe files in name order; false (with a note) when it cannot be listed.
bool ListFolder(Batch& b, const std::filesystem::path& folder, std::vector<std::filesystem::path>& files) {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        b.notes.push_back({false, "Art: no recipe folder " + folder.string()});
        files.clear();
        return false;
    }
    std::sort(files.begin(), files.end());
    return true;
}

void ReadFileInto(Batch& b, const std::filesystem::path& file) {
    auto text = ReadFileText(file);
    if (!text) {
        b.notes.push_back({true, "Art: cannot read " + file.string()});
        return;
    }
    ParseInto(b, *text, file.filename().string());
}
}  // namespace

std::string Art::NormalizeName(std::string_view name) {
    std::string k(name);
    for (char& c : k) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

bool Art::AddRecipes(std::string_view text, std::string_view origin) {
    FinishPreload();
    S().loaded = true;
    Batch b;
    const bool ok = ParseInto(b, text, origin);
    Apply(b);
    return ok;
}

void Art::LoadFolder(const std::filesystem::path& folder) {
    FinishPreload();
    S().loaded = true;
    Batch b;
    std::vector<std::filesystem::path> files;
    ListFolder(b, folder, files);
    for (auto& f : files) ReadFileInto(b, f);
    Apply(b);
}

void Art::LoadInBackground() {
    State& s = S();
    if (s.loaded || s.preload) return;
    s.loaded = true;
    auto p = std::make_unique<Preload>();
    ListFolder(p->listing, Resources::Root() / "art", p->files);
    p->batches.resize(p->files.size());
    Preload* work = p.get();
    p->worker = std::thread([work] { work->Work(); });
    s.preload = std::move(p);
}

void Art::Clear() {
    FinishPreload();
    S() = State();
    S().loaded = true;
}

bool Art::Has(std::string_view name) {
    EnsureLoaded();
    return S().raw.count(NormalizeName(name)) > 0;
}

std::vector<std::string> Art::Names() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& [k, r] : S().raw) out.push_back(r.name);
    std::sort(out.begin(), out.end());
    return out;
}

SpritePtr Art::GetSprite(std::string_view name) {
    EnsureLoaded();
    State& s = S();
    std::string key = NormalizeName(name);
    auto it = s.sprites.find(key);
    if (it != s.sprites.end()) return it->second;
    Resolved r;
    SpritePtr sp;
    if (Resolve(key, r, 0)) {
        std::string label(name);
        // Drawn on first use; a start that drew it before reads the pixels from the art cache.
        // The layers wait as their text (a parsed copy for each sprite looked up took ten times
        // the memory); the text gives the same key and, parsed, the same layers.
        auto tex = Texture::Lazy(label, r.w, r.h, [text = Substitute(r.layers, r.vars).dump(), label, key](
                                                      std::vector<uint8_t>& px, int w, int h) {
            const uint64_t recipe = ArtCache::enabled() ? ArtCache::KeyOfText(w, h, text) : 0;
            if (ArtCache::enabled() && ArtCache::Read(key, recipe, w, h, px)) return;
            art::Rasterize(Json::parse(text), w, h, px, label);
            ArtCache::Write(key, recipe, w, h, px);
        });
        sp = Sprite::Create(label, tex, Rect{0, 0, float(r.w), float(r.h)}, r.pivot, r.ppu, r.border);
    } else {
        if (s.warned.insert(key).second)
            Log::Warn("Art: no recipe for \"" + std::string(name) + "\", using a placeholder");
        sp = MakePlaceholder(std::string(name));
    }
    s.sprites[key] = sp;
    return sp;
}

TexturePtr Art::GetTexture(std::string_view name) { return GetSprite(name)->texture(); }

uint64_t Art::Generation() { return S().generation; }

}  // namespace eng
