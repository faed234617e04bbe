/*
 * Decides between GPU and software drawing. A forced setting wins outright; on Auto the driver's
 * renderer text is searched for known software rasterisers. HasGpuDevice is a separate probe of
 * the device nodes, which ChooseRenderer does not call itself.
 */
#include "engine/render/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace eng {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // Taken as unsigned char because tolower is undefined for negative values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
}  // namespace

RendererSetting ParseRendererSetting(std::string_view text) {
    const std::string t = Lower(text);
    if (t == "gpu") return RendererSetting::Gpu;
    if (t == "software") return RendererSetting::Software;
    return RendererSetting::Auto;
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    const std::string r = Lower(glRenderer);
    if (r.find_first_not_of(" \t") == std::string::npos) return true;
    // Matched anywhere in the lowered text, so new names must be written in lower case.
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

RendererKind ChooseRenderer(RendererSetting setting, std::string_view glRenderer) {
    if (setting == RendererSetting::Gpu) return RendererKind::Gpu;
    if (setting == RendererSetting::Software) return RendererKind::Software;
    return IsSoftwareRasteriser(glRenderer) ? RendererKind::Software : RendererKind::Gpu;
}

bool HasGpuDevice() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With ec passed, a directory that can't be opened gives an empty loop instead of an
    // exception.
    for (const auto& e : fs::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        // rfind from position 0 tests the prefix only: "card0" and "renderD128" match.
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return fs::exists("/dev/nvidia0", ec);
}

const char* ToString(RendererKind kind) { return kind == RendererKind::Gpu ? "gpu" : "software"; }

}  // namespace eng
