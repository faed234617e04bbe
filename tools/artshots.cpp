// Draws art recipes to PNG files, to look at them without the game:
//   build/artshots OUTPUT_FOLDER NAME [NAME ...]   -> OUTPUT_FOLDER/NAME.png for each recipe
// Names are the recipes' (data/art/), matched as the game matches them; ranges like
// "ktv_Guide{0..29}" are spelt out one by one. Exits 1 when a name has no recipe.
#include <cstdio>
#include <filesystem>
#include <string>

#include "BuildSettings.h"
#include "engine/render/Art.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: artshots OUTPUT_FOLDER NAME [NAME ...]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    eng::Art::LoadFolder(std::filesystem::path(eng::build::kDataDir) / "art");
    int missing = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (!eng::Art::Has(name)) {
            std::fprintf(stderr, "artshots: no recipe %s\n", name.c_str());
            ++missing;
            continue;
        }
        auto texture = eng::Art::GetTexture(name);
        if (!texture || !eng::Image::SavePng(out / (name + ".png"), *texture)) ++missing;
    }
    return missing ? 1 : 0;
}
