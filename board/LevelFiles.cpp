/*
 * Turns level records and the seed policy into file names and texts, and writes one text to disk
 * at a time. SetFiles only builds the whole set in memory, through the same helpers that serve
 * single files, so its caller has to pass each entry on to Write.
 */
#include "board/LevelFiles.h"

#include "board/LevelJson.h"
#include "core/DESUtil.h"
#include "core/Fmt.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "platform/RandomSeedData.h"

std::string LevelFiles::LevelFileName(int level, Naming naming) {
    return Fmt("ktv_{0}{1}", level, naming == Naming::Desktop ? ".json" : ".txt");
}

// The line feed is added after Encrypt, so it is not part of the enciphered text.
std::string LevelFiles::LevelText(const LevelData& level) { return DESUtil::Encrypt(LevelJson::Write(level)) + "\n"; }

std::string LevelFiles::IndexLine(int level, const LevelData& record) {
    return Fmt("{0},{1},{2},{3}\n", level, static_cast<int>(record.Difficulty), static_cast<int>(record.CollectType),
               record.Guide);
}

std::string LevelFiles::IndexText(const std::vector<LevelData>& levels) {
    std::string out;
    for (size_t i = 0; i < levels.size(); ++i) out += IndexLine(static_cast<int>(i + 1), levels[i]);
    return out;
}

std::string LevelFiles::SeedText(const RandomSeedData& policy) { return policy.ToJson() + "\n"; }

std::map<std::string, std::string> LevelFiles::SetFiles(const std::vector<LevelData>& levels,
                                                        const RandomSeedData& policy, Naming naming) {
    std::map<std::string, std::string> files;
    for (size_t i = 0; i < levels.size(); ++i) files[LevelFileName(static_cast<int>(i + 1), naming)] = LevelText(levels[i]);
    files[kIndexFile] = IndexText(levels);
    files[kSeedFile] = SeedText(policy);
    return files;
}

bool LevelFiles::Write(const std::filesystem::path& folder, std::string_view name, std::string_view text) {
    const std::filesystem::path path = folder / std::string(name);
    if (eng::WriteFileAtomic(path, text)) return true;
    ZLog::ErrorFormat("LevelFiles.Write failed, cannot write {0}; the old file is kept", path.string());
    return false;
}
