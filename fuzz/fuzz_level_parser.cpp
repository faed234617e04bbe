// Feeds arbitrary bytes to the level parser (plain JSON or cipher text). Whatever it accepts
// must write out and read back as the same record, byte for byte; nothing may crash.
//   build-fuzz/fuzz_level_parser build-fuzz/corpus_levels fuzz/corpus/levels data/Levels -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/LevelJson.h"
#include "board/LevelLimits.h"
#include "core/DESUtil.h"
#include "core/ResRef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto level = ResRef::ParseLevelText(text, &error);
    if (level) {
        std::string written = LevelJson::Write(*level);
        auto again = LevelJson::Parse(written);
        if (!again || !(*again == *level) || LevelJson::Write(*again) != written) __builtin_trap();
        (void)LevelModeOf(*level);
        // Within the bounds the board's size is small; past them the record is refused.
        const bool inBounds = LevelLimits::Check(*level).empty();
        if (level->Grid && inBounds && GridCellCount(*level->Grid) > LevelLimits::kMaxGridWidth * LevelLimits::kMaxGridHeight)
            __builtin_trap();
    }
    // The cipher gives every text back.
    auto back = DESUtil::Decrypt(DESUtil::Encrypt(text));
    if (!back || *back != text) __builtin_trap();
    return 0;
}
