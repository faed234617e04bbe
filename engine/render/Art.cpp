#include "engine/render/Art.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Settings.h"
#include "engine/render/ArtRaster.h"

namespace eng {

namespace {
struct Raw {
    std::string name;    // as written, expanded
    std::string origin;  // file, for messages
    Json body;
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

struct State {
    bool loaded = false;
    std::map<std::string, Raw> raw;
    std::map<std::string, SpritePtr> sprites;
    std::set<std::string> warned;
};

State& S() { return ResettableState<State>(); }

void EnsureLoaded() {
    State& s = S();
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
        if (a && b && *b >= *a && *b - *a < 10000)
            for (long long i = *a; i <= *b; ++i) out.push_back({head + std::to_string(i) + tail, Json(i)});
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

bool ReadSize(const Json& j, int& w, int& h) {
    if (j.is_number()) { w = h = j.get<int>(); return true; }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        w = j[0].get<int>();
        h = j[1].get<int>();
        return true;
    }
    return false;
}

bool Resolve(const std::string& key, Resolved& out, int depth) {
    State& s = S();
    auto it = s.raw.find(key);
    if (it == s.raw.end()) return false;
    const Raw& r = it->second;
    const Json& b = r.body;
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
        if (b.contains("size") && !ReadSize(b["size"], out.w, out.h))
            Log::Error("Art: recipe \"" + r.name + "\": size must be a number or [w, h]");
        out.w = std::clamp(out.w, 1, 4096);
        out.h = std::clamp(out.h, 1, 4096);
        if (b.contains("pivot")) out.pivot = {b["pivot"].at(0).get<float>(), b["pivot"].at(1).get<float>()};
        if (b.contains("ppu")) out.ppu = std::max(0.01f, b["ppu"].get<float>());
        if (b.contains("border")) {
            const Json& bd = b["border"];
            if (bd.is_number()) {
                float v = bd.get<float>();
                out.border = {v, v, v, v};
            } else {
                out.border = {bd.at(0).get<float>(), bd.at(1).get<float>(), bd.at(2).get<float>(), bd.at(3).get<float>()};
            }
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

std::string Art::NormalizeName(std::string_view name) {
    std::string k(name);
    for (char& c : k) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

bool Art::AddRecipes(std::string_view text, std::string_view origin) {
    State& s = S();
    s.loaded = true;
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
        Log::Error("Art: " + std::string(origin) + " skipped: " + why);
        return false;
    }
    for (auto& [key, body] : doc.items()) {
        if (!body.is_object()) {
            Log::Error("Art: " + std::string(origin) + ": recipe \"" + key + "\" is not an object");
            continue;
        }
        for (auto& [name, value] : ExpandName(key)) {
            std::string k = NormalizeName(name);
            s.raw[k] = Raw{name, std::string(origin), body, value};
            s.sprites.erase(k);
        }
    }
    return true;
}

void Art::LoadFolder(const std::filesystem::path& folder) {
    S().loaded = true;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        Log::Warn("Art: no recipe folder " + folder.string());
        return;
    }
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        auto text = ReadFileText(f);
        if (!text) {
            Log::Error("Art: cannot read " + f.string());
            continue;
        }
        AddRecipes(*text, f.filename().string());
    }
}

void Art::Clear() { S() = State(); S().loaded = true; }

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
        Json layers = Substitute(r.layers, r.vars);
        auto tex = Texture::Lazy(label, r.w, r.h, [layers, label](std::vector<uint8_t>& px, int w, int h) {
            art::Rasterize(layers, w, h, px, label);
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

}  // namespace eng
