/*
 * Checks that the resource ids agree with the name lists they stand for. An id is the place of a
 * name in its list, and every entry has two spellings: the id name in upper case and the entry
 * name as the list spells it. The first tests query the compiled tables through counts, lookups
 * and parsing; the last ones run CollectResIdNames over the list files and compare the result with
 * those tables. A change to a list therefore has to be matched in the ids, the counts and the
 * literals here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "core/ResIdGenerator.h"
#include "core/ResIds.h"
#include "core/ZLog.h"
#include "tests/support/EnumTableCheck.h"
#include "tests/support/TestEnv.h"

namespace {

// One row per resource kind: the list is the file name without its ending, and the count is also
// the first id that is no longer valid.
struct Kind {
    ResType type;
    const char* list;
    int count;
};

constexpr Kind kKinds[] = {
    {ResType::Prefab, "PrefabName", 406},
    {ResType::Audio, "AudioName", 69},
    {ResType::Sprite, "SpriteName", 224},
    {ResType::Texture, "TextureName", 47},
};

// The lines of a name list in data/ids/, a trailing "\r" dropped.
std::vector<std::string> ReadList(const std::string& list) {
    std::ifstream in(std::filesystem::path(eng::build::kDataDir) / "ids" / (list + std::string(".txt")));
    // A failed EXPECT does not leave the function, so a missing file gives an empty list here and
    // then fails the size check in the caller.
    EXPECT_TRUE(in.good()) << list;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The empty check comes first because back() must not be called on an empty string. Blank
        // lines are kept, as dropping them would shift the place of every name after them.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(ResIdsTest, EveryKindHasItsCountAndNoIdOutsideIt) {
    testenv::ExpectEnumTable(ResTypeNames(), {0, 1, 2, 3});
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.list);
        EXPECT_EQ(static_cast<int>(ResIdNames(k.type).size()), k.count);
        // The ends are tried on both sides: 0 and count - 1 have names, -1 and count have none.
        // For Audio that means 0 and 68 are found and 69 is not.
        EXPECT_NE(FindResIdName(k.type, 0), nullptr);
        EXPECT_NE(FindResIdName(k.type, k.count - 1), nullptr);
        EXPECT_EQ(FindResIdName(k.type, -1), nullptr);  // None
        EXPECT_EQ(FindResIdName(k.type, k.count), nullptr);
    }
    EXPECT_EQ(kPrefabNameCount, 406);
    EXPECT_EQ(kAudioNameCount, 69);
    EXPECT_EQ(kSpriteNameCount, 224);
    EXPECT_EQ(kTextureNameCount, 47);
    // The kinds are numbered 0 to 3, so 4 is the first unknown one. It gives an empty list and a
    // null name and must not reach into another table.
    EXPECT_TRUE(ResIdNames(static_cast<ResType>(4)).empty());
    EXPECT_EQ(FindResIdName(static_cast<ResType>(4), 0), nullptr);

    // Typed forms at the bounds.
    EXPECT_STREQ(ToString(SpriteName::None), "None");
    // None has an id name but no resource behind it, so its entry name is empty. Values outside
    // the table give an empty text for both, never a null pointer.
    EXPECT_STREQ(EntryName(SpriteName::None), "");
    EXPECT_STREQ(ToString(static_cast<SpriteName>(224)), "");
    EXPECT_STREQ(EntryName(static_cast<SpriteName>(224)), "");
    EXPECT_STREQ(ToString(static_cast<PrefabName>(406)), "");
    EXPECT_STREQ(ToString(static_cast<AudioName>(69)), "");
    EXPECT_STREQ(ToString(static_cast<TextureName>(47)), "");
    // One below None, which is -1 and the only negative value with a name.
    EXPECT_STREQ(ToString(static_cast<TextureName>(-2)), "");
}

TEST(ResIdsTest, IdsSitAtTheirListPlaces) {
    struct Case {
        // "id" is the compiled number and "want" the expected place in the list. "name" is what
        // ToString returns and "entry" the spelling it should have.
        int id, want;
        const char* name;
        const char* entry;
    } cases[] = {
        {int(PrefabName::KTV_AN_FANGXIANG_DAIJI), 0, ToString(PrefabName::KTV_AN_FANGXIANG_DAIJI), "KTV_AN_FANGXIANG_DAIJI"},
        {int(PrefabName::KTV_EFFECT_ITEM_BUBBLE_ORANGE), 61, ToString(PrefabName::KTV_EFFECT_ITEM_BUBBLE_ORANGE),
         "KTV_EFFECT_ITEM_BUBBLE_ORANGE"},
        {int(PrefabName::KTV_ITEM_BUBBLE), 149, ToString(PrefabName::KTV_ITEM_BUBBLE), "KTV_ITEM_BUBBLE"},
        {int(PrefabName::KTV_UI_MAIN), 322, ToString(PrefabName::KTV_UI_MAIN), "KTV_UI_MAIN"},
        {int(PrefabName::KTV_UI_VIDEO_GIFT), 405, ToString(PrefabName::KTV_UI_VIDEO_GIFT), "KTV_UI_VIDEO_GIFT"},
        {int(AudioName::KTV_SOUND_BALL_5LEFT), 0, ToString(AudioName::KTV_SOUND_BALL_5LEFT), "KTV_SOUND_BALL_5LEFT"},
        {int(AudioName::KTV_SOUND_COMMON_BTN), 16, ToString(AudioName::KTV_SOUND_COMMON_BTN), "KTV_SOUND_COMMON_BTN"},
        {int(AudioName::KTV_SOUND_MAIN), 37, ToString(AudioName::KTV_SOUND_MAIN), "KTV_SOUND_MAIN"},
        {int(AudioName::KTV_SOUND_WIN), 68, ToString(AudioName::KTV_SOUND_WIN), "KTV_SOUND_WIN"},
        {int(SpriteName::KTV_ITEM_ALIEN), 0, ToString(SpriteName::KTV_ITEM_ALIEN), "KTV_ITEM_ALIEN"},
        {int(SpriteName::KTV_ITEM_BUBBLE_RED), 47, ToString(SpriteName::KTV_ITEM_BUBBLE_RED), "KTV_ITEM_BUBBLE_RED"},
        {int(SpriteName::KTV_UI_TARGET_BUBBLE), 213, ToString(SpriteName::KTV_UI_TARGET_BUBBLE), "KTV_UI_TARGET_BUBBLE"},
        {int(SpriteName::KTV_UI_TARGET_ROLE), 223, ToString(SpriteName::KTV_UI_TARGET_ROLE), "KTV_UI_TARGET_ROLE"},
        {int(TextureName::KTV_GAME1), 0, ToString(TextureName::KTV_GAME1), "KTV_GAME1"},
        {int(TextureName::KTV_GUIDE31), 28, ToString(TextureName::KTV_GUIDE31), "KTV_GUIDE31"},
        {int(TextureName::KTV_GUIDEMASK), 35, ToString(TextureName::KTV_GUIDEMASK), "KTV_GUIDEMASK"},
        {int(TextureName::GIFTBG), 45, ToString(TextureName::GIFTBG), "GIFTBG"},
    };
    // The places are literals on purpose: a name inserted in the middle of a list moves all ids
    // behind it, and the rows after that point then fail.
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, c.want) << c.entry;
        EXPECT_STREQ(c.name, c.entry);
    }
}

TEST(ResIdsTest, TexturesKeepTheProjectSpellingOfTheirNames) {
    // Views ask for "ktv_Game{0}" and "ktv_Guide{0}" by entry name; the id is the upper case.
    EXPECT_STREQ(EntryName(TextureName::KTV_GAME1), "ktv_Game1");
    EXPECT_STREQ(EntryName(TextureName::KTV_GUIDE12), "ktv_Guide12");
    // Not every texture has mixed case: this one is spelled the same as its id, so the entry name
    // must come from the list and cannot be derived from the id.
    EXPECT_STREQ(EntryName(TextureName::KTV_MAP1), "KTV_MAP1");
    EXPECT_EQ(ResIdOfEntryName(ResType::Texture, "ktv_Game4"), int(TextureName::KTV_GAME4));
    EXPECT_EQ(ResIdOfEntryName(ResType::Texture, "ktv_Guide3"), int(TextureName::KTV_GUIDE3));
    EXPECT_EQ(ResIdOfEntryName(ResType::Texture, "KTV_GAME1"), -1);   // entry names are case-sensitive
    EXPECT_EQ(ResIdOfEntryName(ResType::Texture, "ktv_Guide30"), -1); // there is no guide picture 30
    // The two lookups do not accept each other's spelling: this one takes the upper-case id name,
    // the one above takes the entry name, and either returns -1 for no match.
    EXPECT_EQ(ResIdOfName(ResType::Texture, "KTV_GUIDE3"), int(TextureName::KTV_GUIDE3));
    EXPECT_EQ(ResIdOfName(ResType::Texture, "ktv_Guide3"), -1);
}

TEST(ResIdsTest, ParsingReadsIdNamesAndNone) {
    // Starts on a value that neither parse below gives, so a call that reported success without
    // writing would be noticed.
    PrefabName prefab = PrefabName::KTV_UI_BASE;
    ASSERT_TRUE(TryParse("KTV_UI_MAIN", prefab));
    EXPECT_EQ(prefab, PrefabName::KTV_UI_MAIN);
    // "None" is a valid name, so the parse succeeds. Callers must go by the return value to detect
    // a failure, not by the result being None.
    ASSERT_TRUE(TryParse("None", prefab));
    EXPECT_EQ(prefab, PrefabName::None);
    AudioName audio = AudioName::KTV_SOUND_WIN;
    EXPECT_FALSE(TryParse("ktv_sound_win", audio));
    EXPECT_FALSE(TryParse("", audio));
    // A failed parse leaves the variable untouched, so a caller can set a default beforehand.
    EXPECT_EQ(audio, AudioName::KTV_SOUND_WIN);
    // Each kind parses only its own ids.
    SpriteName sprite = SpriteName::None;
    EXPECT_FALSE(TryParse("KTV_SOUND_WIN", sprite));
    ASSERT_TRUE(TryParse("KTV_ITEM_ALIEN", sprite));
    EXPECT_EQ(sprite, SpriteName::KTV_ITEM_ALIEN);
}

class ResIdGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
};

TEST_F(ResIdGeneratorTest, GeneratedIdsAreTheListsInOrder) {
    // The build's generator and the registry's rules must agree line for line.
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.list);
        auto entries = ReadList(k.list);
        auto ids = CollectResIdNames(entries);
        auto names = ResIdNames(k.type);
        // ASSERT and not EXPECT, because the loop below indexes all three lists by the same i and
        // would run past the end of a shorter one. The generator leaves out blank names, so a
        // blank line in a list shows up here as fewer ids than entries.
        ASSERT_EQ(entries.size(), names.size());
        ASSERT_EQ(ids.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(entries[i], names[i].entry);
            EXPECT_EQ(ids[i], names[i].id);
        }
    }
}

TEST_F(ResIdGeneratorTest, EmptyNamesAreLoggedAndLeftOut) {
    // The error level is switched on before the call, since the two messages counted below would
    // otherwise depend on the default setting.
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    testenv::LogCapture log;
    // Letters are raised to upper case and spaces become underscores, so "level box gift" turns
    // into LEVEL_BOX_GIFT. The two empty names yield no id but one log line each: five entries,
    // three ids, two messages.
    std::vector<std::string> entries = {"ktv_Game1", "", "level box gift", "KTV_UI_MAIN", ""};
    auto ids = CollectResIdNames(entries);
    EXPECT_EQ(ids, (std::vector<std::string>{"KTV_GAME1", "LEVEL_BOX_GIFT", "KTV_UI_MAIN"}));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Error);
    // Only the end of the line is compared, because it begins with the current date and time.
    EXPECT_TRUE(log.lines()[0].text.ends_with("| ktv_ | Error | ResRef._collectResNum failed, name is empty"))
        << log.lines()[0].text;
    // An empty list is no error: it simply gives no ids.
    EXPECT_TRUE(CollectResIdNames({}).empty());
}
