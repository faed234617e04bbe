/*
 * Converts level records to and from JSON. Reading goes from Parse through FromJson into a Reader,
 * whose methods descend from the level to its tables, grid and cells and carry a text path along,
 * so that a failure can name the exact value. A failed step returns false straight up and ends the
 * read. Writing goes from Write through ToJson, which fills ordered objects, so the keys come out
 * in the order they are assigned.
 */
#include "board/LevelJson.h"

#include <cstdint>
#include <limits>

using eng::Json;
using eng::OrderedJson;

namespace {

// Reads with a path for the failure reason ("Grid.Cells[3].I[0] is not an int").
class Reader {
public:
    std::string error;

    // Returns false so that a caller can fail and leave in one statement. Only the first reason is
    // kept; later ones are dropped.
    bool Fail(const std::string& path, const char* what) {
        if (error.empty()) error = path + " " + what;
        return false;
    }

    // True is the missing case here, while in the other methods true means success. On true, out
    // is left untouched; on false it points into obj, so it is valid only while obj lives
    // unchanged.
    static bool Absent(const Json& obj, const char* key, const Json*& out) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return true;
        out = &*it;
        return false;
    }

    bool Int(const Json& v, const std::string& path, int& out) {
        // Unsigned numbers are tested first because is_number_integer is true for them as well.
        // Read as int64_t, 18446744073709551615 would become -1 and pass the range check below;
        // here it fails as out of range.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return Fail(path, "is out of range");
            out = static_cast<int>(u);
            return true;
        }
        if (v.is_number_integer()) {
            auto s = v.get<int64_t>();
            if (s < std::numeric_limits<int32_t>::min() || s > std::numeric_limits<int32_t>::max())
                return Fail(path, "is out of range");
            out = static_cast<int>(s);
            return true;
        }
        // Fractions end up here, and so does 3.0, which the parser stores as a floating-point
        // number.
        return Fail(path, "is not an int");
    }

    // The path is a prefix that already ends in its dot: "Grid." and "W" give "Grid.W". At the
    // root it is empty.
    bool IntKey(const Json& obj, const char* key, const std::string& path, int& out) {
        const Json* v = nullptr;
        if (Absent(obj, key, v)) return true;
        return Int(*v, path + key, out);
    }

    template <class E>
    bool EnumKey(const Json& obj, const char* key, const std::string& path, E& out) {
        // Starting from the field's current value makes an absent key write that same value back.
        // The number is not matched against the enum's named values, so a Difficulty of 99 is kept
        // as 99.
        int n = static_cast<int>(out);
        if (!IntKey(obj, key, path, n)) return false;
        out = static_cast<E>(n);
        return true;
    }

    // An array under key, or nothing (absent or null): *out stays null.
    bool ArrayKey(const Json& obj, const char* key, const std::string& path, const Json*& out) {
        out = nullptr;
        const Json* v = nullptr;
        if (Absent(obj, key, v)) return true;
        if (!v->is_array()) return Fail(path + key, "is not an array");
        out = v;
        return true;
    }

    bool Weight(const Json& j, const std::string& path, ShootWeight& out) {
        if (!j.is_object()) return Fail(path, "is not an object");
        int t = 0;
        if (!IntKey(j, "T", path + ".", t) || !IntKey(j, "W", path + ".", out.W)) return false;
        // Only weights turn a negative kind into None; Cell keeps a negative number as it stands.
        out.T = t < 0 ? ItemType::None : static_cast<ItemType>(t);
        return true;
    }

    bool Config(const Json& j, const std::string& path, ShootWeightConfig& out) {
        if (!j.is_object()) return Fail(path, "is not an object");
        if (!IntKey(j, "Serial", path + ".", out.Serial)) return false;
        const Json* weights = nullptr;
        if (!ArrayKey(j, "Weights", path + ".", weights)) return false;
        if (!weights) return true;
        // Sizing the list first lets each entry be read in place, so a key missing from an entry
        // leaves that entry's default.
        out.Weights.resize(weights->size());
        for (size_t i = 0; i < weights->size(); ++i)
            if (!Weight((*weights)[i], path + ".Weights[" + std::to_string(i) + "]", out.Weights[i])) return false;
        return true;
    }

    bool Cell(const Json& j, const std::string& path, CellData& out) {
        // Success without touching out leaves an empty cell in its slot, so the cells after it
        // keep their index and with it their place on the board.
        if (j.is_null()) return true;
        if (!j.is_object()) return Fail(path, "is not an object");
        const Json* items = nullptr;
        if (!ArrayKey(j, "I", path + ".", items)) return false;
        if (!items) return true;
        out.I.resize(items->size());
        for (size_t i = 0; i < items->size(); ++i) {
            int t = 0;
            if (!Int((*items)[i], path + ".I[" + std::to_string(i) + "]", t)) return false;
            out.I[i] = static_cast<ItemType>(t);
        }
        return true;
    }

    bool Grid(const Json& j, GridData& out) {
        if (!j.is_object()) return Fail("Grid", "is not an object");
        if (!IntKey(j, "W", "Grid.", out.W) || !IntKey(j, "H", "Grid.", out.H)) return false;
        const Json* parity = nullptr;
        if (!Absent(j, "Parity", parity)) {
            if (!parity->is_boolean()) return Fail("Grid.Parity", "is not a bool");
            out.Parity = parity->get<bool>();
        }
        const Json* cells = nullptr;
        if (!ArrayKey(j, "Cells", "Grid.", cells)) return false;
        if (!cells) return true;
        // The list takes the length it has in the file; it is not compared here with what
        // GridCellCount gives for W and H.
        out.Cells.resize(cells->size());
        for (size_t i = 0; i < cells->size(); ++i)
            if (!Cell((*cells)[i], "Grid.Cells[" + std::to_string(i) + "]", out.Cells[i])) return false;
        return true;
    }

    bool Level(const Json& j, LevelData& out) {
        if (!j.is_object()) return Fail("level", "is not an object");
        const Json* name = nullptr;
        if (!Absent(j, "Name", name)) {
            if (!name->is_string()) return Fail("Name", "is not a text");
            out.Name = name->get<std::string>();
        }
        // The chain stops at the first bad key, so the reason names the earliest one in this
        // order, whatever the order in the file.
        if (!IntKey(j, "Move", "", out.Move) || !EnumKey(j, "CollectType", "", out.CollectType) ||
            !IntKey(j, "MaxScore", "", out.MaxScore) || !EnumKey(j, "Difficulty", "", out.Difficulty) ||
            !IntKey(j, "DifficultyRate", "", out.DifficultyRate) || !IntKey(j, "Guide", "", out.Guide))
            return false;
        const Json* config = nullptr;
        if (!ArrayKey(j, "Config", "", config)) return false;
        if (config) {
            out.Config.resize(config->size());
            for (size_t i = 0; i < config->size(); ++i)
                if (!Config((*config)[i], "Config[" + std::to_string(i) + "]", out.Config[i])) return false;
        }
        const Json* grid = nullptr;
        if (!Absent(j, "Grid", grid)) {
            // The grid exists before its keys are read, so "Grid": {} gives a present board of 0
            // by 0, which is not the same as no board.
            out.Grid.emplace();
            if (!Grid(*grid, *out.Grid)) return false;
        }
        const Json* pocket = nullptr;
        if (!ArrayKey(j, "PocketConfig", "", pocket)) return false;
        if (pocket) {
            out.PocketConfig.resize(pocket->size());
            for (size_t i = 0; i < pocket->size(); ++i)
                if (!Int((*pocket)[i], "PocketConfig[" + std::to_string(i) + "]", out.PocketConfig[i])) return false;
        }
        return true;
    }
};

// Serves item kinds and plain ints alike. Starting from an explicit array makes an empty list come
// out as [] instead of null.
OrderedJson IntArray(const auto& values) {
    OrderedJson a = OrderedJson::array();
    for (auto v : values) a.push_back(static_cast<int>(v));
    return a;
}

}  // namespace

bool LevelJson::FromJson(const Json& json, LevelData& out, std::string* error) {
    Reader r;
    // Reading into a local record keeps out unchanged when the read fails halfway.
    LevelData level;
    if (!r.Level(json, level)) {
        if (error) *error = r.error;
        return false;
    }
    out = std::move(level);
    return true;
}

std::optional<LevelData> LevelJson::Parse(std::string_view text, std::string* error) {
    auto json = eng::ParseJson(text);
    if (!json) {
        if (error) *error = "not JSON";
        return std::nullopt;
    }
    LevelData level;
    // FromJson has already put the reason into error by then.
    if (!FromJson(*json, level, error)) return std::nullopt;
    return level;
}

OrderedJson LevelJson::ToJson(const LevelData& level) {
    OrderedJson j = OrderedJson::object();
    j["Name"] = level.Name;
    j["Move"] = level.Move;
    j["CollectType"] = static_cast<int>(level.CollectType);
    j["MaxScore"] = level.MaxScore;
    j["Difficulty"] = static_cast<int>(level.Difficulty);
    j["DifficultyRate"] = level.DifficultyRate;
    j["Guide"] = level.Guide;
    OrderedJson config = OrderedJson::array();
    for (const ShootWeightConfig& c : level.Config) {
        OrderedJson weights = OrderedJson::array();
        for (const ShootWeight& w : c.Weights) {
            OrderedJson e = OrderedJson::object();
            e["T"] = static_cast<int>(w.T);
            e["W"] = w.W;
            weights.push_back(std::move(e));
        }
        OrderedJson e = OrderedJson::object();
        e["Serial"] = c.Serial;
        e["Weights"] = std::move(weights);
        config.push_back(std::move(e));
    }
    j["Config"] = std::move(config);
    // A level without a board gets no "Grid" key, so reading it back gives no board again. The
    // other root keys are written even at their defaults.
    if (level.Grid) {
        const GridData& g = *level.Grid;
        OrderedJson cells = OrderedJson::array();
        for (const CellData& c : g.Cells) {
            // An empty cell becomes {"I":[]}, so it still takes up its place in the list.
            OrderedJson e = OrderedJson::object();
            e["I"] = IntArray(c.I);
            cells.push_back(std::move(e));
        }
        OrderedJson grid = OrderedJson::object();
        grid["W"] = g.W;
        grid["H"] = g.H;
        grid["Parity"] = g.Parity;
        grid["Cells"] = std::move(cells);
        j["Grid"] = std::move(grid);
    }
    j["PocketConfig"] = IntArray(level.PocketConfig);
    return j;
}

// The indent of -1 puts everything on one line, and the false keeps non-ASCII letters as UTF-8
// instead of escapes. A name with replaced bytes does not read back as the same name.
std::string LevelJson::Write(const LevelData& level) {
    // Replace keeps a level name with broken UTF-8 writable instead of throwing.
    return ToJson(level).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
