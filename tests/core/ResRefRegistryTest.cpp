/*
 * Tests the ResRef registry: lookups by id and by name, the icon tables, the parsing of settings
 * text, the loader of test resources and the language fonts. The fixture resets the engine and
 * points the working folder at a temporary directory, so a file written by a test is what the
 * loader finds there. Tests that load keep one order: write the files, drive the loader routine to
 * its end frame by frame, then ask the registry what changed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Language.h"
#include "core/LanguageMgr.h"
#include "core/ResRef.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/render/Image.h"
#include "match/BoardCamera.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

class ResRefRegistryTest : public ::testing::Test {
protected:
    fs::path work, oldWork;
    void SetUp() override {
        testenv::ResetEngine();
        ZLog::SetLevelEnabled(ZLogLevel::Log, true);
        ZLog::SetLevelEnabled(ZLogLevel::Warn, true);
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
        // The root is global state: it has to be read before SetRoot replaces it, so that TearDown
        // can put it back.
        oldWork = eng::WorkFolder::Root();
        work = testenv::TempDir("work");
        eng::WorkFolder::SetRoot(work);
    }
    void TearDown() override { eng::WorkFolder::SetRoot(oldWork); }

    void WritePng(const std::string& rel, int w, int h) {
        fs::create_directories((work / rel).parent_path());
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 200);
        ASSERT_TRUE(eng::Image::SavePng(work / rel, rgba.data(), w, h));
    }
    // A mono 16-bit WAV of `samples` samples at 22050 Hz.
    void WriteWav(const std::string& rel, int samples) {
        fs::create_directories((work / rel).parent_path());
        std::ofstream out(work / rel, std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out << "RIFF";
        // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 2 per
        // sample, so 11025 samples give 22086.
        u32(36 + samples * 2);
        out << "WAVEfmt ";
        // The commas run the calls from left to right, which fixes the field order: chunk size 16,
        // PCM, one channel, the sample rate, 44100 bytes a second (22050 times 2), 2 bytes a
        // frame, 16 bits.
        u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
        out << "data";
        u32(samples * 2);
        // The cast wraps modulo 65536 and makes a sawtooth: sample 218 is 65400, sample 219 would
        // be 65700 and becomes 164.
        for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>(i * 300));
    }
    void WriteText(const std::string& rel, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the next call reads it. No folder is made here: the parent must exist, so
        // ExternalPic has to get a picture before its readme.txt.
        std::ofstream(work / rel, std::ios::binary) << text;
    }
    // Runs the loader on its own host until it ends; returns the frames it took.
    static int RunLoadTestRes() {
        eng::Node* host = eng::Node::Create("loader");
        // Start already runs the routine to its first wait, so a load with no work is over before
        // the loop and counts 0 frames.
        auto h = eng::Routines::Start(host, ResRef::LoadTestRes());
        int frames = 0;
        // The cap of 100 frames keeps a loader that never ends from hanging the run; the flag
        // check after the loop then reports it. The checks are EXPECT because ASSERT needs a
        // function that returns void.
        while (eng::Routines::IsRunning(h) && frames < 100) {
            EXPECT_TRUE(ResRef::Instance().IsLoadingTestRes);
            testenv::Step(1);
            ++frames;
        }
        EXPECT_FALSE(ResRef::Instance().IsLoadingTestRes);
        return frames;
    }
};

}  // namespace

TEST_F(ResRefRegistryTest, LookupsAnswerNoneOutsideTheListsAndResolveEveryId) {
    // The loops further down want an object for ids 0 to count - 1, so None and the cast sprite,
    // audio and texture numbers must lie outside that range. Such a lookup answers null, and
    // GetPrefab a ref that tests false.
    EXPECT_EQ(ResRef::GetSprite(SpriteName::None), nullptr);
    EXPECT_EQ(ResRef::GetSprite(static_cast<SpriteName>(224)), nullptr);
    EXPECT_EQ(ResRef::GetAudio(AudioName::None), nullptr);
    EXPECT_EQ(ResRef::GetAudio(static_cast<AudioName>(69)), nullptr);
    EXPECT_EQ(ResRef::GetTexture(TextureName::None), nullptr);
    EXPECT_EQ(ResRef::GetTexture(static_cast<TextureName>(47)), nullptr);
    EXPECT_FALSE(ResRef::GetPrefab(PrefabName::None));
    EXPECT_FALSE(ResRef::GetPrefab(static_cast<PrefabName>(406)));

    PrefabRef main = ResRef::GetPrefab(PrefabName::KTV_UI_MAIN);
    ASSERT_TRUE(main);
    EXPECT_EQ(main.Id, PrefabName::KTV_UI_MAIN);
    EXPECT_EQ(main.LoadPath, "templates/KTV_UI_MAIN");

    // Every id resolves, art without a recipe as the marked placeholder with one warning.
    testenv::LogCapture log;
    for (int i = 0; i < kSpriteNameCount; ++i) ASSERT_NE(ResRef::GetSprite(static_cast<SpriteName>(i)), nullptr) << i;
    for (int i = 0; i < kTextureNameCount; ++i) ASSERT_NE(ResRef::GetTexture(static_cast<TextureName>(i)), nullptr) << i;
    for (int i = 0; i < kAudioNameCount; ++i) {
        eng::AudioClipPtr clip = ResRef::GetAudio(static_cast<AudioName>(i));
        ASSERT_NE(clip, nullptr) << i;
        EXPECT_GT(clip->length(), 0) << i;
    }
    // Taken after the loops, when each sprite and texture id has been asked once, so a higher
    // count later can only come from a repeated lookup.
    int warnings = log.Count(eng::LogLevel::Warning);
    ResRef::GetSprite(SpriteName::KTV_UI_TARGET_ROLE);
    ResRef::GetTexture(TextureName::GIFTBG);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), warnings);  // asked again: no new warning
    // The same pointer twice: a lookup hands out the kept object, and the icon table checks below
    // rely on that when they compare pointers.
    EXPECT_EQ(ResRef::GetSprite(SpriteName::KTV_ITEM_BUBBLE_RED), ResRef::GetSprite(SpriteName::KTV_ITEM_BUBBLE_RED));

    // The two music ids are the looping tunes; the rest are effects.
    EXPECT_EQ(ResRef::GetAudio(AudioName::KTV_SOUND_MAIN)->kind(), eng::AudioKind::Music);
    EXPECT_EQ(ResRef::GetAudio(AudioName::KTV_SOUND_GAME)->kind(), eng::AudioKind::Music);
    EXPECT_EQ(ResRef::GetAudio(AudioName::KTV_SOUND_GAME_STAR_1)->kind(), eng::AudioKind::Sound);

    // By name: exact and case-sensitive.
    EXPECT_EQ(ResRef::GetTextureByName("ktv_Game1"), ResRef::GetTexture(TextureName::KTV_GAME1));
    EXPECT_EQ(ResRef::GetTextureByName("ktv_Guide31"), ResRef::GetTexture(TextureName::KTV_GUIDE31));
    EXPECT_EQ(ResRef::GetTextureByName("KTV_GAME1"), nullptr);
    EXPECT_EQ(ResRef::GetTextureByName("ktv_Guide30"), nullptr);
}

TEST_F(ResRefRegistryTest, IconTables) {
    auto sprite = [](SpriteName id) { return ResRef::GetSprite(id); };
    EXPECT_EQ(ResRef::GetGoalSprite(CollectType::Role), sprite(SpriteName::KTV_UI_TARGET_RABBIT));
    EXPECT_EQ(ResRef::GetGoalSprite(CollectType::Alien), sprite(SpriteName::KTV_UI_TARGET_MOUSE));
    EXPECT_EQ(ResRef::GetGoalSprite(CollectType::SeasonMedal), sprite(SpriteName::KTV_UI_TARGET_MEDAL));
    EXPECT_EQ(ResRef::GetGoalSprite(CollectType::None), nullptr);
    EXPECT_EQ(ResRef::GetGoalSprite(CollectType::ActivityCollectStart), nullptr);
    EXPECT_EQ(ResRef::GetCollectGoalSprite(CollectType::Bubble), sprite(SpriteName::KTV_UI_ACTIVITY_COLLECT_TARGET_BUBBLE));
    EXPECT_EQ(ResRef::GetCollectGoalSprite(CollectType::Gem), nullptr);
    EXPECT_EQ(ResRef::GetBubbleColorSprite(1), sprite(SpriteName::KTV_ITEM_BUBBLE_RED));
    EXPECT_EQ(ResRef::GetBubbleColorSprite(7), sprite(SpriteName::KTV_ITEM_BUBBLE_CYAN));
    EXPECT_EQ(ResRef::GetBubbleColorSprite(0), nullptr);
    EXPECT_EQ(ResRef::GetBubbleColorSprite(8), nullptr);
    EXPECT_EQ(ResRef::GetPrePropSprite(3), sprite(SpriteName::KTV_ITEM_PROP_MOVE5));
    EXPECT_EQ(ResRef::GetPrePropSprite(4), nullptr);

    // A kind without an icon maps to SpriteName::None, and since GetSprite answers None with null,
    // the second check in the loop then expects a null sprite.
    const std::pair<PropType, SpriteName> props[] = {
        {PropType::Coin, SpriteName::KTV_ITEM_PROP_COIN},
        {PropType::LimitPropPreRocket, SpriteName::KTV_ITEM_PROP_PRE_ROCKET},
        {PropType::LimitMatchPropHorizon, SpriteName::KTV_ITEM_PROP_HORIZON},
        {PropType::LimitRevive, SpriteName::KTV_ITEM_PROP_REVIVE_TICKET},
        {PropType::LimitDoubleStar, SpriteName::KTV_ITEM_PROP_DOUBLE_STAR},
        {PropType::LimitDoubleMedal, SpriteName::KTV_ITEM_PROP_DOUBLE_MEDAL},
        {PropType::ExtendBox2, SpriteName::KTV_ITEM_PROP_BOX_EXTEND_2},
        {PropType::StarBox, SpriteName::None},
        {PropType::LimitPropBegin, SpriteName::None},
    };
    for (auto [kind, id] : props) {
        EXPECT_EQ(ResRef::PropSpriteId(kind), id) << ToString(kind);
        EXPECT_EQ(ResRef::GetPropSprite(kind), sprite(id)) << ToString(kind);
    }
}

TEST_F(ResRefRegistryTest, SettingsFileLines) {
    struct Case {
        const char* line;
        const char* key;  // null: the line gives no pair
        const char* value;
    };
    // The first equals sign splits the line and both halves are trimmed of spaces and tabs, so the
    // Url line keeps "a=b = c" as its value and the last case keeps "=". An empty key, an empty
    // value, no equals sign or a leading # gives no pair.
    const Case cases[] = {
        {"=", nullptr, nullptr},
        {"=5", nullptr, nullptr},
        {"HideLogo=", nullptr, nullptr},
        {"NoEquals", nullptr, nullptr},
        {"#HideLogo=1", nullptr, nullptr},
        {"HideLogo=1", "HideLogo", "1"},
        {"  CameraFollowSpeed \t=  2.5  ", "CameraFollowSpeed", "2.5"},
        {"Url=a=b = c", "Url", "a=b = c"},
        {"Key= =", "Key", "="},
    };
    for (const Case& c : cases) {
        auto pairs = ResRef::ParseConfigText(c.line);
        if (!c.key) {
            EXPECT_TRUE(pairs.empty()) << c.line;
        } else {
            ASSERT_EQ(pairs.size(), 1u) << c.line;
            EXPECT_EQ(pairs.begin()->first, c.key);
            EXPECT_EQ(pairs.begin()->second, c.value);
        }
    }
    // Either line ending gives the same pairs; empty lines and comments drop out.
    const std::string lf = "# camera\nEnableCameraFollow=1\n\nShowLogoDelay = 0.75\nHideLogo=1";
    std::string crlf;
    for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    auto pairs = ResRef::ParseConfigText(lf);
    EXPECT_EQ(pairs.size(), 3u);
    EXPECT_EQ(ResRef::ParseConfigText(crlf), pairs);
    EXPECT_EQ(ResRef::ParseConfigText(crlf + "\r\n"), pairs);

    testenv::LogCapture log;
    pairs = ResRef::ParseConfigText("HideLogo=1\nHideLogo=0\n");
    EXPECT_EQ(pairs.at("HideLogo"), "1");
    EXPECT_TRUE(log.Contains("key HideLogo stands twice in GlobalConfig.ini, the first value is kept"));
}

TEST_F(ResRefRegistryTest, LoadTestResReplacesNamedEntriesAndReadsTheSettingsFile) {
    // Until the desktop files are read every key reads 0, as on a phone.
    EXPECT_EQ(ResRef::GetConfigInt("HideLogo"), 0);

    WritePng("ExternalPic/guides/ktv_Guide3.png", 4, 2);
    WritePng("ExternalPic/ktv_Game1.big.JPG.png", 3, 3);  // short name ktv_Game1
    WritePng("ExternalPic/nobody.png", 1, 1);             // no such entry: loaded and dropped
    WriteText("ExternalPic/readme.txt", "not a picture");
    WritePng("ExternalPic/ktv_Game2#.png", 1, 1);  // a name the working folder refuses: skipped
    WriteWav("ExternalAudio/KTV_SOUND_WIN.wav", 11025);
    WritePng("ExternalSprite/KTV_ITEM_BUBBLE_RED.png", 10, 20);
    WriteText("GlobalConfig.ini", "HideLogo = 1\r\nShowLogoDelay=0.75\r\nCameraFollowSpeed=fast\r\n");

    // Fetched before the load, so the registry already holds a texture under this id; the load has
    // to replace it, and the pointer comparison further down shows that it did.
    eng::TexturePtr recipeGuide = ResRef::GetTexture(TextureName::KTV_GUIDE3);
    testenv::LogCapture log;
    int frames = RunLoadTestRes();
    EXPECT_EQ(frames, 6);  // one file a frame
    EXPECT_TRUE(log.Contains("Load Texture 5"));
    EXPECT_TRUE(log.Contains("ResRef.LoadTestRes skipped ExternalPic/ktv_Game2#.png, unsafe file name"));
    EXPECT_TRUE(log.Contains("Load Audio 1"));
    EXPECT_TRUE(log.Contains("Load Sprite 1"));

    eng::TexturePtr guide = ResRef::GetTexture(TextureName::KTV_GUIDE3);
    ASSERT_NE(guide, nullptr);
    EXPECT_NE(guide, recipeGuide);
    EXPECT_EQ(guide->width(), 4);
    EXPECT_EQ(guide->height(), 2);
    EXPECT_EQ(ResRef::GetTexture(TextureName::KTV_GAME1)->width(), 3);
    eng::SpritePtr red = ResRef::GetSprite(SpriteName::KTV_ITEM_BUBBLE_RED);
    EXPECT_FALSE(red->placeholder);
    EXPECT_EQ(red->pivot(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(red->rect().h, 20);
    eng::AudioClipPtr win = ResRef::GetAudio(AudioName::KTV_SOUND_WIN);
    EXPECT_NEAR(win->length(), 0.5f, 1e-3f);  // 11025 samples at 22050 Hz
    // 11025 mono samples at 22050 Hz become 22050 frames at 44.1 kHz, and two channels make 44100
    // values.
    EXPECT_EQ(win->samples().size(), 2u * 22050);  // converted to stereo at 44.1 kHz

    EXPECT_EQ(ResRef::GetConfigInt("HideLogo"), 1);
    EXPECT_FLOAT_EQ(ResRef::GetConfigFloat("ShowLogoDelay"), 0.75f);
    EXPECT_EQ(ResRef::GetConfigInt("ShowLogoDelay"), 0);  // not an integer
    // The word "fast" is no number, and EnableCameraFollow below is not in the file: a bad and a
    // missing setting both read as 0.
    EXPECT_FLOAT_EQ(ResRef::GetConfigFloat("CameraFollowSpeed"), 0);
    EXPECT_EQ(ResRef::GetConfigInt("EnableCameraFollow"), 0);
}

TEST_F(ResRefRegistryTest, SettingsThatAreNoNumbersInRangeReadAsZeroWithOneErrorEach) {
    // nan and inf are not finite, and 1e39 is beyond the largest float, about 3.4e38. 4294967296
    // is 2 to the 32nd, which cut to 32 bits would pass as a plain 0. -2147483649 is one below the
    // smallest 32-bit int, while 2147483647 is the largest and stays valid.
    WriteText("GlobalConfig.ini",
              "ShooterFromGridStardard=nan\nCameraFollowSpeed=inf\nShowLogoDelay=1e39\n"
              "CameraFollowEnableMinLine=4294967296\nHideLogo=-2147483649\nEnableCameraFollow=2147483647\n");
    RunLoadTestRes();
    struct Case {
        const char* key;
        bool isFloat;
        double want;
        const char* value;  // named in the error; null when the value is good
    };
    const Case cases[] = {
        {"ShooterFromGridStardard", true, 0, "nan"}, {"CameraFollowSpeed", true, 0, "inf"},
        {"ShowLogoDelay", true, 0, "1e39"},          {"CameraFollowEnableMinLine", false, 0, "4294967296"},
        {"HideLogo", false, 0, "-2147483649"},       {"EnableCameraFollow", false, 2147483647, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        testenv::LogCapture log;
        // Three reads, one error: the message comes once per bad key, so code that reads a setting
        // again and again does not flood the log. The capture is made anew for each key, so the
        // counts do not mix.
        for (int read = 0; read < 3; ++read) {
            if (c.isFloat) {
                EXPECT_EQ(ResRef::GetConfigFloat(c.key), static_cast<float>(c.want));
            } else {
                EXPECT_EQ(ResRef::GetConfigInt(c.key), static_cast<int>(c.want));
            }
        }
        EXPECT_EQ(log.Count(eng::LogLevel::Error), c.value ? 1 : 0);
        if (c.value) {
            EXPECT_TRUE(log.Contains(std::string("GlobalConfig.ini: ") + c.key + "=" + c.value +
                                     " is no number in range, the default 0 is used"));
        }
    }
    // The board camera's distance to the shooter stays the default.
    EXPECT_FLOAT_EQ(BoardCamera::_shooterDistance(11), BoardCamera::kDefaultShooterDistance);
}

TEST_F(ResRefRegistryTest, LoadTestResMakesMissingFoldersAndFinishesWithoutFiles) {
    // SetUp puts nothing in the working folder, so the folders checked next are the loader's own
    // work and have to be looked for after the run.
    EXPECT_EQ(RunLoadTestRes(), 0);  // nothing to load: done inside the first call
    for (const char* folder : {"ExternalPic", "ExternalAudio", "ExternalSprite"})
        EXPECT_TRUE(fs::is_directory(work / folder)) << folder;
    EXPECT_TRUE(ResRef::Instance()._config.empty());
}

TEST_F(ResRefRegistryTest, LanguageFontsFollowTheLanguageOrder) {
    const auto& fonts = ResRef::LanguageFonts();
    // The language's enum value serves as the index, so the size is asserted before subscripting;
    // a language added without a font in the same place fails here.
    ASSERT_EQ(static_cast<int>(fonts.size()), kLanguageCount);
    for (const auto& row : LanguageNames())
        EXPECT_EQ(fonts[static_cast<size_t>(row.value)], LanguageMgr::FontOf(row.value)) << row.name;
}
