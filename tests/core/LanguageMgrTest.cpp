/*
 * Runs LanguageMgr against small tables written to a temporary folder and checks which column a
 * lookup reads, what missing or damaged data gives, and how text, font and fitting reach a text
 * component. SetUp resets the engine and points the resource root at the test's table; TearDown
 * puts the old root back. The table is loaded by the first lookup, so a test has to put its own
 * table in place before that. The current language is not passed to LanguageMgr but stored through
 * PlayerDataMgr, from where lookups pick it up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "engine/render/Text.h"
#include "tests/support/EnumTableCheck.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

namespace {
// One row per language column, so every column's text names its language.
const char* const kTable =
    "Key\tEnglish\tFrench\tRussian\tSimplifiedChinese\tGerman\tItalian\tSpanish\tTraditionalChinese\tJapanese\tKorean\r\n"
    "Play\tPlay\tJouer\tИграть\t开始\tSpielen\tGioca\tJugar\t開始\tプレイ\t플레이\r\n"
    "Level\tLevel {0}\tNiveau {0}\tУровень {0}\t第{0}关\tLevel {0}\tLivello {0}\tNivel {0}\t第{0}關\tレベル{0}\t레벨 {0}\r\n"
    "\r\n"
    "Play\tSecond\tSecond\tSecond\tSecond\tSecond\tSecond\tSecond\tSecond\tSecond\tSecond\n"
    "Gap\tEnglish only\t\tRusski\n"
    "Coin\tCoins\tPièces\tМонеты\t金币\tMünzen\tMonete\tMonedas\t金幣\tコイン\t코인\n"
    "MatchPropBomb\tBomb\tBombe\tБомба\t炸弹\tBombe\tBomba\tBomba\t炸彈\t爆弾\t폭탄\n"
    "PropMatchBombDesc\tBlasts\tExplose\tВзрыв\t爆炸\tSprengt\tEsplode\tExplota\t爆炸\t爆発\t폭발\n"
    "ClearAllBubbles\tClear all bubbles\tx\tx\tx\tx\tx\tx\tx\tx\tx\n"
    "ClearAllBubblesMin\t{0} left\tx\tx\tx\tx\tx\tx\tx\tx\tx\n";
}  // namespace

// Each test reads its own table from a temporary resource store.
class LanguageMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        // The old root has to be saved before UseTable replaces it, or TearDown would restore the
        // temporary folder.
        _oldRes = eng::Resources::Root();
        UseTable(kTable);
    }
    void TearDown() override { eng::Resources::SetRoot(_oldRes); }
    void UseTable(const std::string& text) {
        fs::path dir = testenv::TempDir("lang");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a lookup can read it. Binary mode keeps the mixed "\r\n" and "\n"
        // endings exactly as the test wrote them.
        std::ofstream(dir / "Language.txt", std::ios::binary) << text;
        eng::Resources::SetRoot(dir);
    }
    // Takes a plain int so that tests can also store numbers that are no language.
    static void SetLanguage(int value) { PlayerDataMgr::Instance().SetCurrentLanguage(value); }
    static LanguageMgr& Lang() { return LanguageMgr::Instance(); }

    fs::path _oldRes;
};

TEST_F(LanguageMgrTest, LanguagesAreTheTableColumns) {
    testenv::ExpectEnumTable(LanguageNames(), testenv::DenseValues(0, 9));
}

TEST_F(LanguageMgrTest, LooksUpTheCurrentLanguageColumn) {
    const char* want[] = {"Play", "Jouer", "Играть", "开始", "Spielen", "Gioca", "Jugar", "開始", "プレイ", "플레이"};
    // The number of a language is also its place among the text columns: 0 reads the first column
    // after the key, 9 the last.
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        SetLanguage(lang);
        EXPECT_EQ(Lang().GetLanguage(), static_cast<Language>(lang));
        EXPECT_EQ(Lang().GetText("Play"), want[lang]) << lang;  // the first "Play" row wins
    }
    // A stored value outside the languages reads as English.
    for (int bad : {-1, 10, 12345}) {
        // -1 and 10 are the nearest numbers on either side of the valid 0 to 9.
        SetLanguage(bad);
        EXPECT_EQ(Lang().GetLanguage(), Language::English) << bad;
        EXPECT_EQ(Lang().GetText("Play"), "Play") << bad;
    }
}

TEST_F(LanguageMgrTest, MissingKeysAndColumnsGiveTheEmptyText) {
    testenv::LogCapture log;
    // Errors are switched on so that the count of 0 below means nothing was logged, not that the
    // message was filtered out.
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    EXPECT_EQ(Lang().GetText("NoSuchKey"), "");
    EXPECT_EQ(Lang().GetText("Gap", Language::English), "English only");
    EXPECT_EQ(Lang().GetText("Gap", Language::French), "");  // an empty column stays a column
    EXPECT_EQ(Lang().GetText("Gap", Language::Russian), "Russki");
    // The "Gap" row ends after its third text, while Korean is the tenth column, so the lookup
    // must notice the short row instead of reading past its end.
    EXPECT_EQ(Lang().GetText("Gap", Language::Korean), "");  // a short row
    EXPECT_EQ(Lang().GetText("Key"), "");                    // the header is no row
    // An unknown key, an empty column and a short row are all ordinary results, not errors.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    // Keys come in table order. The blank line adds none, and the repeated "Play" row is listed
    // once, at its first place.
    EXPECT_EQ(Lang().Keys(), (std::vector<std::string>{"Play", "Level", "Gap", "Coin", "MatchPropBomb",
                                                       "PropMatchBombDesc", "ClearAllBubbles", "ClearAllBubblesMin"}));
}

TEST_F(LanguageMgrTest, TheFirstNonEmptyLineIsTheHeader) {
    // Both a bare "\n" and a "\r\n" count as empty lines before the header. The header's first
    // cell is "Header" here, so the word "Key" is not what makes a line a header.
    UseTable("\n\r\nHeader\tEnglish\nPlay\tGo\n");
    EXPECT_EQ(Lang().GetText("Header"), "");
    EXPECT_EQ(Lang().GetText("Play"), "Go");
}

TEST_F(LanguageMgrTest, AMissingTableLeavesAnEmptyTableWithOneError) {
    // This replaces the folder from SetUp before any lookup, so the load itself meets the missing
    // file.
    eng::Resources::SetRoot(testenv::TempDir("nolang"));
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    testenv::LogCapture log;
    EXPECT_EQ(Lang().GetText("Play"), "");
    EXPECT_EQ(Lang().GetText("Level"), "");
    // Two lookups give one error: a failed load is remembered and not tried again by the next
    // lookup.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(Lang().Keys().empty());
}

TEST_F(LanguageMgrTest, AnEmptyUnreadableOrHeaderlessTableLogsOneErrorNamingTheFileAndTheFault) {
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    struct Case {
        const char* what;
        // Puts the damaged table in place. It is stored as a function because it must run after
        // the reset in the loop, not while the case list is built.
        std::function<void()> make;
        const char* fault;
        const char* play;  // the English text of "Play" afterwards
    };
    const Case cases[] = {
        {"empty", [this] { UseTable(""); }, "Language.txt: it is empty", ""},
        {"blank lines only", [this] { UseTable("\r\n\n\n"); }, "Language.txt: it is empty", ""},
        {"unreadable",
         [] {
             fs::path dir = testenv::TempDir("lang");
             fs::create_directory(dir / "Language.txt");  // a folder where the file should be
             eng::Resources::SetRoot(dir);
         },
         "Language.txt cannot be read, every text is empty", ""},
        // The first row is kept, not taken for a header.
        {"headerless", [this] { UseTable("Play\tPlay\tJouer\nCoin\tCoins\tPieces\n"); },
         "Language.txt: its first line \"Play\tPlay\tJouer\" is no header", "Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a reset the table, or the failure, remembered from the case before would answer
        // the lookup. The error level is set again behind it so that the expected message gets
        // through.
        testenv::ResetEngine();
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
        c.make();
        testenv::LogCapture log;
        // The headerless table still serves its first row, so "Play" is found there; the other
        // three cases leave no rows at all.
        EXPECT_EQ(Lang().GetText("Play"), c.play);
        // A second lookup, so that the count below also shows the error is not repeated.
        Lang().GetText("Coin");
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(std::string("LanguageMgr._checkLoad failed, ")));
        // On a mismatch the first captured line is printed; the check for an empty list keeps [0]
        // from reaching past its end.
        EXPECT_TRUE(log.Contains(c.fault)) << (log.lines().empty() ? "" : log.lines()[0].text);
    }
}

TEST_F(LanguageMgrTest, SetTextPutsTextAndFontAndFitsOutsideEnglish) {
    eng::TextRenderer text;
    // This size becomes the upper end of the best-fit range once a language other than English is
    // applied.
    text.style.edit().size = 40;
    text.text = "old";
    Lang().SetText(&text, "NoSuchKey");
    EXPECT_EQ(text.text, "");  // a missing key empties the component
    EXPECT_EQ(text.style->font, Lang().FontOf(Language::English));
    EXPECT_FALSE(text.style->bestFit);  // English keeps its fixed size

    SetLanguage(static_cast<int>(Language::SimplifiedChinese));
    Lang().SetTextFormat(&text, "Level", 12);
    // SetTextFormat looks up "第{0}关" and puts 12 in place of {0}.
    EXPECT_EQ(text.text, "第12关");
    EXPECT_EQ(text.style->font, Lang().FontOf(Language::SimplifiedChinese));
    EXPECT_TRUE(text.style->bestFit);
    EXPECT_EQ(text.style->minSize, 2);
    // Turning best fit on takes the current size, 40, as the maximum, so a longer translation can
    // shrink but does not grow beyond the design.
    EXPECT_EQ(text.style->maxSize, 40);

    // A text already on best fit keeps its own range.
    text.style.edit().size = 60;
    text.style.edit().minSize = 20;
    Lang().SetText(&text, "Play");
    EXPECT_EQ(text.style->minSize, 20);
    EXPECT_EQ(text.style->maxSize, 40);

    // An English text is left at its fixed size.
    SetLanguage(0);
    // A new component is needed because the one above is already on best fit. ApplyText takes the
    // finished text, not a key.
    eng::TextRenderer fresh;
    Lang().ApplyText(&fresh, "Plain");
    EXPECT_EQ(fresh.text, "Plain");
    EXPECT_FALSE(fresh.style->bestFit);

    // A missing component is ignored everywhere.
    Lang().SetText(nullptr, "Play");
    Lang().SetTextFormat(nullptr, "Level", 1);
    Lang().ApplyText(nullptr, "x");
    Lang().AdjustText(nullptr);
    Lang().SetPropName(nullptr, PropType::Coin);
    Lang().SetGoalText(nullptr, CollectType::Bubble, false);
}

TEST_F(LanguageMgrTest, LatinAndCyrillicShareAFontAndEachCjkLanguageHasItsOwn) {
    // FontPtr values are compared, so "shared" means the same font object, not merely an
    // equal-looking one.
    auto latin = Lang().FontOf(Language::English);
    for (Language l : {Language::French, Language::Russian, Language::German, Language::Italian, Language::Spanish})
        EXPECT_EQ(Lang().FontOf(l), latin) << ToString(l);
    std::vector<eng::FontPtr> cjk = {Lang().FontOf(Language::SimplifiedChinese), Lang().FontOf(Language::TraditionalChinese),
                                     Lang().FontOf(Language::Japanese), Lang().FontOf(Language::Korean)};
    // Starting j behind i compares every pair once, six pairs for the four fonts.
    for (size_t i = 0; i < cjk.size(); ++i) {
        EXPECT_NE(cjk[i], latin);
        for (size_t j = i + 1; j < cjk.size(); ++j) EXPECT_NE(cjk[i], cjk[j]);
    }
    SetLanguage(static_cast<int>(Language::Japanese));
    // GetFont() without an argument follows the stored language, unlike FontOf, which is told one.
    EXPECT_EQ(Lang().GetFont(), Lang().FontOf(Language::Japanese));
}

TEST_F(LanguageMgrTest, BoosterAndGoalTextsGoThroughTheirKeys) {
    SetLanguage(static_cast<int>(Language::French));
    EXPECT_EQ(Lang().GetPropName(PropType::Coin), "Pièces");
    // For coins the name and the description come out as the same text, while the bomb below reads
    // two different rows.
    EXPECT_EQ(Lang().GetPropDesc(PropType::Coin), "Pièces");
    EXPECT_EQ(Lang().GetPropName(PropType::MatchPropBomb), "Bombe");
    EXPECT_EQ(Lang().GetPropDesc(PropType::MatchPropBomb), "Explose");
    EXPECT_EQ(Lang().GetPropName(PropType::ReviveTicket), "");
    EXPECT_EQ(Lang().GetPropDesc(PropType::StarBox), "");

    SetLanguage(0);
    EXPECT_EQ(Lang().GetGoalText(CollectType::Bubble, false), "Clear all bubbles");
    EXPECT_EQ(Lang().GetGoalText(CollectType::Role, false), "");
    EXPECT_EQ(Lang().GetGoalText(CollectType::Dragon, true), "");
    eng::TextRenderer text;
    // The short form is asked for, so the key is "ClearAllBubblesMin" and its "{0} left" becomes
    // "7 left".
    Lang().SetGoalTextFormat(&text, CollectType::Bubble, true, 7);
    EXPECT_EQ(text.text, "7 left");

    // Both forms of every goal with a text; antenna and gold use one key for both.
    struct Goal {
        CollectType goal;
        const char* full;
        const char* shortForm;
    };
    const Goal goals[] = {
        {CollectType::Bubble, "ClearAllBubbles", "ClearAllBubblesMin"},
        {CollectType::Alien, "CollectAlien", "CollectAlienMin"},
        {CollectType::Bird, "CollectAllParrots", "CollectAllParrotsMin"},
        {CollectType::Gem, "CollectAllGems", "CollectAllGemsMin"},
        {CollectType::Diamond, "CollectAllDiamonds", "CollectAllDiamondsMin"},
        {CollectType::Antenna, "CollectAntenna", "CollectAntenna"},
        {CollectType::Gold, "CollectGold", "CollectGold"},
        {CollectType::CollectLighting, "CollectAllLighting", "CollectAllLightingMin"},
    };
    for (const Goal& g : goals) {
        // The keys are compared directly, not through a text, because the test table holds rows
        // for the bubble goal only.
        EXPECT_STREQ(LanguageMgr::GoalTextKey(g.goal, false), g.full);
        EXPECT_STREQ(LanguageMgr::GoalTextKey(g.goal, true), g.shortForm);
    }
}

TEST_F(LanguageMgrTest, WarmUpPreparesTheLanguagesCharacters) {
    const std::string& ascii = Lang().GetAsciiChars();
    // The characters are 1 to 127 in order. 0 is left out, so character c stands at index c - 1.
    ASSERT_EQ(ascii.size(), 127u);
    for (int c = 1; c <= 127; ++c) EXPECT_EQ(static_cast<unsigned char>(ascii[c - 1]), c);

    int handed = 0;
    std::string handedChars;
    // Counts the hand-overs and keeps the characters, so the test can tell later that the Korean
    // warm-up did not come through here.
    Lang().SetWarmupTextSink([&](const eng::FontPtr& font, const std::string& chars) {
        ++handed;
        handedChars = chars;
        EXPECT_EQ(font, Lang().FontOf(Language::English));
    });
    Lang().WarmUpFont();
    EXPECT_EQ(handed, 1);
    // In English the characters handed over are the ASCII set alone, with no table texts behind
    // it.
    EXPECT_EQ(handedChars, ascii);

    SetLanguage(static_cast<int>(Language::Korean));
    std::string chars = Lang().GetLanguageChars();
    // rfind with position 0 only tries the start of the string, so this asks whether the ASCII set
    // comes first.
    EXPECT_EQ(chars.rfind(ascii, 0), 0u);
    // "플레이" and "레벨 {0}" stand side by side with no separator, and 레 appears in both, so repeated
    // characters are kept. The second "Play" row puts nothing between them.
    EXPECT_NE(chars.find("플레이레벨 {0}"), std::string::npos);  // the Korean texts in table order
    Lang().WarmUpFont();
    EXPECT_EQ(handed, 1);  // only the English warm-up goes to the UI root
    // The Korean glyphs now sit in the font's atlas.
    for (char32_t c : eng::DecodeUtf8("플레이"))
        EXPECT_TRUE(Lang().GetFont()->Glyph(c, LanguageMgr::kWarmUpSize, false).rasterized);
}
