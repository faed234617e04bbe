#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace eng {

// Generated art: sprites and textures are described by recipes in data/art/*.json (format in
// data/art/README.md) and rasterised with cairo on first use. Sizes, pivots, borders and pixels
// per unit come from the recipe, so logic can use a sprite with no renderer. Names are matched
// without case, with blanks equal to '_' ("KTV_ITEM_BUBBLE_RED" finds "ktv_item_bubble_red").
// A name no recipe knows gives a marked placeholder (magenta checks with "?") and one warning.
class Art {
public:
    static SpritePtr GetSprite(std::string_view name);
    static TexturePtr GetTexture(std::string_view name);
    static bool Has(std::string_view name);
    // Every recipe name (ranges expanded), sorted.
    static std::vector<std::string> Names();

    // Recipes load lazily from <resources>/art; these replace or extend them.
    static void LoadFolder(const std::filesystem::path& folder);
    // Starts reading <resources>/art on another thread (the windowed game, while its window
    // opens); the first call that needs recipes waits for it. The recipes are the same.
    static void LoadInBackground();
    // Adds the recipes of one JSON text (comments allowed); false on a syntax error.
    static bool AddRecipes(std::string_view jsonText, std::string_view origin);
    static void Clear();

    // Key used for lookups.
    static std::string NormalizeName(std::string_view name);

    // Changes whenever a lookup could answer differently (recipes added, art cleared or reset):
    // callers that keep a looked-up sprite compare it to know their copy is still the answer.
    static uint64_t Generation();
};

}  // namespace eng
