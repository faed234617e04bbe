// Feeds arbitrary bytes to the two settings readers: the settings file (key=value lines, the
// same as --key=value flags) and the desktop "GlobalConfig.ini". Every number read must come
// out finite and in its type's range, and the board camera's distance to the shooter must stay
// usable for its row counts; nothing may overflow.
//   build-fuzz/fuzz_settings_reader build-fuzz/corpus_settings fuzz/corpus/settings -max_total_time=60
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ResRef.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "match/BoardCamera.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool init = [] {
        eng::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)init;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    eng::Settings::Clear();
    eng::Settings::LoadText(text, "fuzz.ini");
    for (const auto& [key, value] : eng::Settings::All()) {
        float f = eng::Settings::GetFloat(key, 1.5f);
        if (!std::isfinite(f)) __builtin_trap();
        (void)eng::Settings::GetInt(key, 3);
        (void)eng::Settings::GetBool(key, false);
    }

    ResRef::Instance()._config = ResRef::ParseConfigText(text);
    for (const auto& [key, value] : ResRef::Instance()._config) {
        if (!std::isfinite(ResRef::GetConfigFloat(key))) __builtin_trap();
        (void)ResRef::GetConfigInt(key);
    }
    // The shooter's distance feeds the layout's row counts (a "nan" once overflowed there).
    for (int columns : {11, 12, 40}) {
        float d = BoardCamera::_shooterDistance(columns);
        if (!(d > 0) || !std::isfinite(d)) __builtin_trap();
        (void)BoardCamera::RowsForHeight(d);
        (void)BoardCamera::RowsForHeight(d * 30 + 1280);
    }
    return 0;
}
