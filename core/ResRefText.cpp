/*
 * Reads the level, index and seed texts and turns a level text into a checked record. With
 * allowFile set, the desktop file is tried first, and an empty result means going on to the
 * packaged text. A level then passes through ParseLevelText, which reads and cleans it, and
 * _parseLevelData, which logs failures and applies the level limits. Nothing is kept between
 * calls.
 */
#include <algorithm>

#include "board/LevelJson.h"
#include "board/LevelLimits.h"
#include "core/DESUtil.h"
#include "core/Fmt.h"
#include "core/ResRef.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"

namespace {

// Stem "12" gives "Levels/ktv_12", without an extension, unlike the desktop name.
std::string PackagedName(std::string_view stem) { return Fmt("{0}/{1}{2}", ResRef::kLevelFolder, ResRef::kLevelPrefix, stem); }

// The desktop formats compose "./Levels//ktv_12.json"; the working folder takes the same file
// without the doubled slash, which its safe-path check refuses.
std::string DesktopName(std::string_view stem, std::string_view extension) {
    return Fmt("{0}{1}{2}", ResRef::kLevelPrefix, stem, extension);
}

}  // namespace

std::string ResRef::_readDesktopFile(const std::string& fileName) {
    // Even a read creates the folder, so it is there for files to be put in.
    if (!eng::WorkFolder::Exists(kLevelFolder)) eng::WorkFolder::CreateFolder(kLevelFolder);
    std::string rel = Fmt("{0}/{1}", kLevelFolder, fileName);
    // Missing, unreadable and empty files all come back as the empty text, which callers take as
    // "use the packaged one".
    if (!eng::WorkFolder::Exists(rel)) return {};
    return eng::WorkFolder::ReadText(rel).value_or(std::string());
}

std::string ResRef::LoadLevelText(int level, bool allowFile) {
    if (allowFile) {
        std::string text = _readDesktopFile(DesktopName(std::to_string(level), ".json"));
        if (!text.empty()) return text;
    }
    return eng::Resources::LoadText(PackagedName(std::to_string(level))).value_or(std::string());
}

std::optional<LevelData> ResRef::LoadLevelData(int level, bool allowFile) {
    if (allowFile) {
        std::string text = LoadLevelText(level, true);
        if (!text.empty()) {
            if (auto data = _parseLevelData(text, level, "file")) return data;
        }
    }
    // The packaged level; also when a damaged desktop file was logged above.
    std::string text = LoadLevelText(level, false);
    // No text at all means there is no such level and is not logged, unlike a damaged one.
    if (text.empty()) return std::nullopt;
    return _parseLevelData(text, level, "resource");
}

std::string ResRef::LoadBaseInfoText(bool allowFile) {
    if (allowFile) {
        std::string text = _readDesktopFile(DesktopName("baseinfo", ".txt"));
        if (!text.empty()) return text;
    }
    auto text = eng::Resources::LoadText(PackagedName("baseinfo"));
    // Tests for absence alone: an index that is present but empty is returned without a log line.
    if (!text) {
        // The index ships with every build: its absence is a broken build.
        ZLog::Error("ResRef.LoadBaseInfoText failed, no packaged level index");
        return {};
    }
    return *text;
}

std::string ResRef::LoadSeedText(bool allowFile) {
    if (allowFile) {
        std::string text = _readDesktopFile(DesktopName("seed", ".json"));
        if (!text.empty()) return text;
    }
    return eng::Resources::LoadText(PackagedName("seed")).value_or(std::string());
}

std::optional<LevelData> ResRef::ParseLevelText(std::string_view text, std::string* error) {
    std::string jsonError;
    auto level = LevelJson::Parse(text, &jsonError);
    if (!level) {
        auto plain = DESUtil::Decrypt(text);
        if (!plain) {
            // The comparison relies on the exact wording LevelJson::Parse uses. Any other message
            // means the text was JSON with a bad record, and that reason tells more than the
            // failed deciphering.
            if (error) *error = jsonError == "not JSON" ? "neither JSON nor cipher text" : jsonError;
            return std::nullopt;
        }
        std::string cipherError;
        level = LevelJson::Parse(*plain, &cipherError);
        if (!level) {
            if (error) *error = "deciphered text: " + cipherError;
            return std::nullopt;
        }
    }
    _dropZeroWeights(*level);
    return level;
}

void ResRef::_dropZeroWeights(LevelData& level) {
    // Weights 5, 0, -1, 3 become 5, 3. A table with no positive weight ends up empty but stays in
    // Config.
    for (ShootWeightConfig& config : level.Config)
        std::erase_if(config.Weights, [](const ShootWeight& w) { return w.W <= 0; });
}

std::optional<LevelData> ResRef::_parseLevelData(std::string_view text, int level, const char* source) {
    std::string error;
    auto data = ParseLevelText(text, &error);
    if (!data) {
        ZLog::ErrorFormat("ResRef.LoadLevelData failed, level {0} {1} is damaged, {2}", level, source, error);
        return data;
    }
    // A record that would leave the level stuck or crawling is no level to play.
    if (std::string why = LevelLimits::Check(*data); !why.empty()) {
        ZLog::ErrorFormat("ResRef.LoadLevelData failed, level {0} {1} is refused, {2}", level, source, why);
        return std::nullopt;
    }
    return data;
}
