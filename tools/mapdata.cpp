// mapdata: derives the home map's section data from its section templates and keeps the home
// template in step with them.
//
//   build/mapdata write    writes MapHeights, MapNodes and MapInfos into
//                          data/templates/KTV_UI_MAIN.json (from the templates in its MapPrefabs:
//                          each one's height less 3 and the positions of the children of "pos")
//   build/mapdata check    exits 1 when the written lists differ from what the templates give
//   --template FILE replaces the home template's path.
//
// Only the three lists are rewritten; the rest of the file stays as it is.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Settings.h"
#include "engine/ui/Template.h"
#include "home/UIMainView.h"

namespace fs = std::filesystem;

namespace {

std::string Number(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string FormatHeights(const std::vector<float>& heights) {
    std::string s = "[";
    for (size_t i = 0; i < heights.size(); ++i) s += (i ? ", " : "") + Number(heights[i]);
    return s + "]";
}

std::string FormatNodes(const std::vector<int>& nodes) {
    std::string s = "[";
    for (size_t i = 0; i < nodes.size(); ++i) s += (i ? ", " : "") + std::to_string(nodes[i]);
    return s + "]";
}

// One line per section template.
std::string FormatInfos(const std::vector<MapInfo>& infos, const std::string& indent) {
    if (infos.empty()) return "[]";
    std::string s = "[\n";
    for (size_t i = 0; i < infos.size(); ++i) {
        s += indent + "  {\"Pos\": [";
        for (size_t p = 0; p < infos[i].Pos.size(); ++p)
            s += (p ? ", [" : "[") + Number(infos[i].Pos[p].x) + ", " + Number(infos[i].Pos[p].y) + "]";
        s += "]}";
        s += i + 1 < infos.size() ? ",\n" : "\n";
    }
    return s + indent + "]";
}

// The span of the value of "key": [...] in the text (brackets balanced); false when missing.
bool FindList(const std::string& text, const std::string& key, size_t& begin, size_t& end) {
    size_t at = text.find("\"" + key + "\"");
    if (at == std::string::npos) return false;
    begin = text.find('[', at);
    if (begin == std::string::npos) return false;
    int depth = 0;
    for (size_t i = begin; i < text.size(); ++i) {
        if (text[i] == '[') ++depth;
        else if (text[i] == ']' && --depth == 0) {
            end = i + 1;
            return true;
        }
    }
    return false;
}

// The indent of the line that holds position `at`.
std::string IndentAt(const std::string& text, size_t at) {
    size_t line = text.rfind('\n', at);
    line = line == std::string::npos ? 0 : line + 1;
    size_t first = text.find_first_not_of(' ', line);
    return std::string(first == std::string::npos ? 0 : first - line, ' ');
}

bool Replace(std::string& text, const std::string& key, const std::string& value) {
    size_t begin = 0, end = 0;
    if (!FindList(text, key, begin, end)) return false;
    text.replace(begin, end - begin, value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path file = fs::path(eng::build::kDataDir) / "templates" / "KTV_UI_MAIN.json";
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--template" && i + 1 < argc) file = argv[++i];
        else args.push_back(a);
    }
    if (args.size() != 1 || (args[0] != "write" && args[0] != "check")) {
        std::cerr << "usage: mapdata write|check [--template FILE]\n";
        return 2;
    }
    // Errors of the derivation go to the terminal; nothing touches the player's store.
    const fs::path store = fs::temp_directory_path() / ("mapdata-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(store, ec);
    eng::PrefStore::OpenAt(store / "prefs.db");
    eng::Settings::Set("ShowLogType", "4");
    auto cleanup = [&] {
        eng::PrefStore::CloseProcessStore();
        fs::remove_all(store, ec);
    };

    std::optional<std::string> text = eng::ReadFileText(file);
    if (!text) {
        std::cerr << "mapdata: cannot read " << file.string() << "\n";
        cleanup();
        return 2;
    }
    std::vector<eng::ui::TemplateRef> prefabs;
    try {
        eng::Json root = eng::Json::parse(*text, nullptr, true, true);
        for (const eng::Json& comp : root.value("comps", eng::Json::array()))
            if (comp.value("type", std::string()) == "UIMainView")
                for (const eng::Json& ref : comp.value("MapPrefabs", eng::Json::array()))
                    if (ref.is_string() && ref.get<std::string>().rfind("pf:", 0) == 0)
                        prefabs.emplace_back(ref.get<std::string>().substr(3));
    } catch (const std::exception& e) {
        std::cerr << "mapdata: " << file.string() << ": " << e.what() << "\n";
        cleanup();
        return 2;
    }
    eng::ui::Templates::SetFolder(file.parent_path());
    const UIMainView::MapData data = UIMainView::BuildMapData(prefabs);

    std::string updated = *text;
    size_t begin = 0, end = 0;
    const std::string indent = FindList(updated, "MapInfos", begin, end) ? IndentAt(updated, begin) : std::string();
    if (!Replace(updated, "MapHeights", FormatHeights(data.heights)) || !Replace(updated, "MapNodes", FormatNodes(data.nodes)) ||
        !Replace(updated, "MapInfos", FormatInfos(data.infos, indent))) {
        std::cerr << "mapdata: " << file.string() << " lacks MapHeights, MapNodes or MapInfos\n";
        cleanup();
        return 2;
    }
    int rc = 0;
    if (args[0] == "check") {
        if (updated != *text) {
            std::cerr << "mapdata: " << file.string() << " is out of step with its section templates; run build/mapdata write\n";
            rc = 1;
        } else {
            std::printf("mapdata: %zu section templates, %s levels a cycle, in step\n", data.nodes.size(), [&] {
                int sum = 0;
                for (int n : data.nodes) sum += n;
                return std::to_string(sum);
            }().c_str());
        }
    } else if (updated != *text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << updated;
        if (!out) {
            std::cerr << "mapdata: cannot write " << file.string() << "\n";
            rc = 1;
        } else {
            std::printf("mapdata: wrote %s\n", file.string().c_str());
        }
    }
    cleanup();
    return rc;
}
