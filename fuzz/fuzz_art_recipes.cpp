// Feeds arbitrary bytes to the art recipe reader as one recipe file, then draws what it
// accepted (small sprites only, to keep the runs fast). Sizes stay within 1..4096 and nothing
// may overflow or crash.
//   build-fuzz/fuzz_art_recipes build-fuzz/corpus_art fuzz/corpus/art data/art -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/Art.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool init = [] {
        eng::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)init;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::Art::Clear();
    eng::Art::AddRecipes(text, "fuzz.json");
    int drawn = 0;
    for (const std::string& name : eng::Art::Names()) {
        if (++drawn > 8) break;
        eng::SpritePtr sprite = eng::Art::GetSprite(name);
        eng::TexturePtr texture = sprite->texture();
        int w = texture->width(), h = texture->height();
        if (w < 1 || h < 1 || w > 4096 || h > 4096) __builtin_trap();
        if (w * h <= 128 * 128) (void)texture->PixelAt(w / 2, h / 2);
    }
    return 0;
}
