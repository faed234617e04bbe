#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "board/LevelData.h"

struct RandomSeedData;

// The one writer of level files, the level index and the seed policy: the level editor saves
// through it into the working folder's "Levels/", tools/levelgen builds data/Levels/ with it.
// The same record always gives the same bytes, so an unchanged level is seen as unchanged.
//
//   LevelFiles::Write(folder, LevelFiles::LevelFileName(7, LevelFiles::Naming::Desktop), LevelFiles::LevelText(level));
class LevelFiles {
public:
    // Desktop files sit in the working folder's "Levels/" as "ktv_7.json"; packaged ones in
    // data/Levels/ as "ktv_7.txt". The index and the seed policy have one name in both.
    enum class Naming { Desktop, Packaged };
    static constexpr const char* kIndexFile = "ktv_baseinfo.txt";
    static constexpr const char* kSeedFile = "ktv_seed.json";

    static std::string LevelFileName(int level, Naming naming);
    // The enciphered compact JSON of the record, with a closing line feed.
    static std::string LevelText(const LevelData& level);
    // "12,1,2,0\n": the level, its Difficulty, CollectType and Guide.
    static std::string IndexLine(int level, const LevelData& record);
    // One line per record, numbered from 1.
    static std::string IndexText(const std::vector<LevelData>& levels);
    // The policy as compact JSON, with a closing line feed.
    static std::string SeedText(const RandomSeedData& policy);
    // Every file of a level set by name: the levels numbered from 1, the index, the policy.
    static std::map<std::string, std::string> SetFiles(const std::vector<LevelData>& levels,
                                                       const RandomSeedData& policy, Naming naming);

    // The text replaces the file in one step (a temporary file renamed over it), so a failed
    // write keeps the old file. False, with an error line naming the file, when it fails.
    static bool Write(const std::filesystem::path& folder, std::string_view name, std::string_view text);
};
