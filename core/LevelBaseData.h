#pragma once
#include <optional>
#include <string_view>
#include <vector>

// One line of the level index: what the map, the level view and the scene switch need to know
// of a level without loading its file. Written by the level editor in this field order.
struct LevelBaseInfo {
    int Level = 0;
    int Difficulty = 0;   // a LevelDifficulty value
    int CollectType = 0;  // a CollectType value: the level's goal kind
    int Guide = 0;        // the level's tutorial id
};

// The level index ("Levels/ktv_baseinfo", a desktop file of the working folder winning), loaded
// on first use: entry i describes level i + 1.
class LevelBaseData {
public:
    // Null when level <= 0 or level > Count().
    const LevelBaseInfo* GetInfo(int level);
    // 0 when nothing could be loaded.
    int Count();
    // Drops the list; the next lookup reads the index again (after the editor rewrote it).
    void Clear();

    // Appends the entries of an index text to `out`, one per non-empty line; stops at the first
    // malformed line and returns false with the reason in *error (earlier entries stay).
    static bool ParseIndex(std::string_view text, std::vector<LevelBaseInfo>& out, std::string* error);

private:
    void _checkLoadData();
    // Unset until an index text was read; a missing text leaves it unset so the next lookup
    // tries again.
    std::optional<std::vector<LevelBaseInfo>> _infos;
};
