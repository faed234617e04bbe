#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "board/LevelData.h"

// The game's resource registry.
class ResRef {
public:
    // ---- Level, level-index and seed texts (core/ResRefText.cpp) ----
    // Packaged under data/Levels/ ("Levels/ktv_12", "Levels/ktv_baseinfo", "Levels/ktv_seed").
    // On the desktop, which this game always is, a file of the same name in the working
    // folder's "Levels/" ("ktv_12.json", "ktv_baseinfo.txt", "ktv_seed.json") wins when
    // allowFile is set, so the level editor and the game read the same files. Nothing is
    // cached: every call reads again.

    static constexpr const char* kLevelPrefix = "ktv_";
    static constexpr const char* kLevelFolder = "Levels";

    // The level's text (plain JSON or cipher text), or the empty text when there is none.
    static std::string LoadLevelText(int level, bool allowFile);
    // The level's record: the desktop file when allowed and readable, else the packaged one;
    // nothing when neither gives a level (a damaged text logs one error line naming the level).
    static std::optional<LevelData> LoadLevelData(int level, bool allowFile);
    // The level index, one "Level,Difficulty,CollectType,Guide" line per level.
    static std::string LoadBaseInfoText(bool allowFile);
    // The seed policy JSON, or the empty text when there is none.
    static std::string LoadSeedText(bool allowFile);

    // A level text as a record: plain JSON, else deciphered JSON; weights of 0 or less
    // dropped. Nothing, with the reason in *error, when it is neither. Does not log.
    static std::optional<LevelData> ParseLevelText(std::string_view text, std::string* error = nullptr);
    // Removes the weights of 0 or less from every table, keeping the order of the others.
    static void _dropZeroWeights(LevelData& level);

    // ---- The registry itself (template, sound, sprite and texture lists, lookups by id, icon
    // tables, desktop test resources and configuration) comes later. ----

private:
    static std::optional<LevelData> _parseLevelData(std::string_view text, int level, const char* source);
    static std::string _readDesktopFile(const std::string& fileName);
};
