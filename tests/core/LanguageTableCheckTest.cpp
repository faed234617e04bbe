// Checks over the shipped localization table: every key the game's code passes to LanguageMgr
// (found by scanning the sources, so later screens are covered without touching this file)
// and every key of the code's own key tables has a text in all ten languages, and every text
// of the table can be drawn with its language's font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/CollectType.h"
#include "core/ConfigMgr.h"
#include "core/LanguageMgr.h"
#include "core/PropType.h"
#include "engine/core/Files.h"
#include "tests/support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// A lookup key with the place it came from, so that a failure can say where to look. For keys from
// the code's own tables the place is a phrase such as "name of Coin" instead of a file and line.
struct KeyUse {
    std::string key;
    std::string where;  // "file:line"
};

// The source with comments blanked out (newlines kept, string and character literals intact).
std::string StripComments(const std::string& src) {
    // Works on a copy of equal length and overwrites comment characters with spaces. Every offset
    // and line number found in the result is therefore valid in the original too.
    std::string out = src;
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (size_t i = 0; i < out.size(); ++i) {
        char c = out[i], n = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
            case Code:
                if (c == '/' && n == '/') state = Line, out[i] = ' ';
                else if (c == '/' && n == '*') state = Block, out[i] = ' ', out[++i] = ' ';
                else if (c == '"') state = Str;
                else if (c == '\'') state = Chr;
                break;
            case Line:
                // The newline ends the comment and stays in place, which keeps the line count
                // right.
                if (c == '\n') state = Code;
                else out[i] = ' ';
                break;
            case Block:
                if (c == '*' && n == '/') state = Code, out[i] = ' ', out[++i] = ' ';
                else if (c != '\n') out[i] = ' ';
                break;
            case Str:
            case Chr:
                if (c == '\\') ++i;
                else if (c == (state == Str ? '"' : '\'')) state = Code;
                break;
        }
    }
    return out;
}

// The top-level arguments of the call whose "(" is at `open`, as written.
std::vector<std::string> CallArguments(const std::string& src, size_t open) {
    std::vector<std::string> args;
    std::string cur;
    // Counts the brackets opened inside the current argument; a comma splits only at depth 0. The
    // arguments (_level, "Level", Fmt("{0}", std::max(a, b)), 3) give four entries, with the Fmt
    // call whole as the third.
    int depth = 0;
    for (size_t i = open + 1; i < src.size(); ++i) {
        char c = src[i];
        if (c == '"' || c == '\'') {  // copy a literal whole
            // Finds the closing quote, stepping over escaped characters in pairs, so commas and
            // brackets inside a literal neither split nor nest. i is left on that quote and the
            // loop moves past it.
            size_t j = i + 1;
            while (j < src.size() && src[j] != c) j += src[j] == '\\' ? 2 : 1;
            cur += src.substr(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') {
            // A closing bracket at depth 0 is the end of the call itself. The last argument has no
            // comma behind it and is added here, so an empty call gives one empty argument.
            if (depth == 0) {
                args.push_back(cur);
                return args;
            }
            --depth;
        }
        if (c == ',' && depth == 0) {
            args.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    // Reached only when the text ends before the call is closed; the unfinished argument is left
    // out.
    return args;
}

// The literal keys of LanguageMgr lookups in one source text: calls on LanguageMgr::Instance()
// and on a reference bound to it ("auto& lang = LanguageMgr::Instance();").
std::vector<KeyUse> ScanLanguageKeys(const std::string& source, const std::string& file) {
    const std::string src = StripComments(source);
    // Grows into a regex alternation. For "auto& lang = LanguageMgr::Instance()" the loop adds
    // "|\blang\b", and that name then counts as a receiver in the whole source text, not just in
    // its own scope.
    std::string receivers = R"(LanguageMgr::Instance\(\))";
    static const std::regex alias(R"((?:auto|LanguageMgr)\s*&\s*(\w+)\s*=\s*LanguageMgr::Instance\(\))");
    for (std::sregex_iterator it(src.begin(), src.end(), alias), end; it != end; ++it)
        receivers += "|\\b" + (*it)[1].str() + "\\b";
    // White space, including line breaks, may stand between the receiver, the dot and the method.
    // The required bracket at the end makes the match go on from SetText to SetTextFormat where
    // the longer name is written, and it is the last character matched.
    const std::regex call("(?:" + receivers + R"()\s*(?:\.|->)\s*(GetText|SetText|SetTextFormat|SetTextFormatList)\s*\()");
    // The whole argument must be a single string literal. Variables, expressions and literals
    // written side by side do not match and are skipped. The key is captured as written, with
    // escapes left undecoded.
    static const std::regex literal(R"re(^\s*"((?:[^"\\]|\\.)*)"\s*$)re");

    std::vector<KeyUse> uses;
    for (std::sregex_iterator it(src.begin(), src.end(), call), end; it != end; ++it) {
        const std::string method = (*it)[1].str();
        // The match ends with the opening bracket, so its last character is where the arguments
        // begin.
        size_t open = it->position(0) + it->length(0) - 1;
        std::vector<std::string> args = CallArguments(src, open);
        // GetText takes the key first; the Set methods take the text component first and the key
        // second.
        size_t keyArg = method == "GetText" ? 0 : 1;
        std::smatch m;
        if (keyArg < args.size() && std::regex_match(args[keyArg], m, literal)) {
            // Counts the newlines before the start of the match, so a call spread over several
            // lines is reported at the line of its receiver.
            int line = 1 + static_cast<int>(std::count(src.begin(), src.begin() + it->position(0), '\n'));
            uses.push_back({m[1].str(), file + ":" + std::to_string(line)});
        }
    }
    return uses;
}

fs::path SourceRoot() {
    // Steps two folders up from the fixtures folder: "/src/tests/fixtures" gives "/src". Without
    // the variable the path is empty, which the test using the scan checks before it starts.
    const char* fixtures = std::getenv("BG_TEST_FIXTURES");
    return fixtures ? fs::path(fixtures).parent_path().parent_path() : fs::path();
}

// Every literal key in the game's sources.
std::vector<KeyUse> ScanGameSources() {
    std::vector<KeyUse> uses;
    const fs::path root = SourceRoot();
    for (const char* dir : {"core", "platform", "board", "items", "match", "ui", "home", "features", "editor", "app"}) {
        std::error_code ec;
        // A folder that does not exist is passed over, and the error code argument keeps that from
        // throwing.
        if (!fs::is_directory(root / dir, ec)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root / dir, ec)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // Paths are given relative to the root, so a message does not depend on where the
            // sources lie on the machine.
            auto found = ScanLanguageKeys(text.str(), fs::relative(entry.path(), root).string());
            uses.insert(uses.end(), found.begin(), found.end());
        }
    }
    return uses;
}

// The keys the code's own tables pass: booster names and descriptions, goal texts, shop titles.
std::vector<KeyUse> TableKeys() {
    std::vector<KeyUse> uses;
    for (const auto& row : PropTypeNames()) {
        // A null key means the kind has no such text, and nothing is then demanded of the table.
        // The same holds for the descriptions and the goals below.
        if (const char* k = LanguageMgr::PropNameKey(row.value)) uses.push_back({k, std::string("name of ") + row.name});
        if (const char* k = LanguageMgr::PropDescKey(row.value)) uses.push_back({k, std::string("description of ") + row.name});
    }
    for (const auto& row : CollectTypeNames())
        for (bool isShort : {false, true})
            if (const char* k = LanguageMgr::GoalTextKey(row.value, isShort)) uses.push_back({k, std::string("goal ") + row.name});
    // The loop runs over pointers to the two lists, so neither list is copied.
    for (const auto* list : {&ConfigMgr::Instance().GetPackages(), &ConfigMgr::Instance().GetGifts()})
        for (const auto& pack : *list) uses.push_back({pack.TitleKey, std::string("title of ") + ToString(pack.Package)});
    return uses;
}

std::set<std::string> Placeholders(const std::string& text) {
    // Matches "{0}" as well as forms with a width or format, such as "{0,5}" or "{1:N2}". The
    // results go into a set, so a translation may reorder or repeat placeholders but may not drop,
    // add or reformat one.
    static const std::regex ph(R"(\{\d+(?:[,:][^}]*)?\})");
    std::set<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), ph), end; it != end; ++it) out.insert(it->str());
    return out;
}

}  // namespace

class LanguageTableCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        // Fetched after the reset. No test of this fixture sets a resource root of its own.
        lang = &LanguageMgr::Instance();
    }
    LanguageMgr* lang = nullptr;
};

TEST_F(LanguageTableCheckTest, TheScannerFindsLiteralKeysOfEveryCallForm) {
    const std::string source = R"(
        void UIShopView::OnRefreshText() {
            LanguageMgr::Instance().SetText(_title, "Shop");
            auto& lang = LanguageMgr::Instance();
            lang.SetTextFormat(_level, "Level", Fmt("{0}", std::max(a, b)), 3);
            std::string s = lang.GetText("NoVideo");
            LanguageMgr::Instance().SetText(_name, pack.TitleKey);   // not a literal: skipped
            _count->SetText("x3");                                  // not LanguageMgr: skipped
            // LanguageMgr::Instance().SetText(_old, "Commented");
            /* lang.GetText("Blocked"); */
            LanguageMgr::Instance()
                .SetTextFormatList(_goal,
                                   "GOAL", {1});
        }
    )";
    std::vector<std::string> keys;
    for (const KeyUse& u : ScanLanguageKeys(source, "f.cpp")) keys.push_back(u.key + "@" + u.where);
    EXPECT_EQ(keys, (std::vector<std::string>{"Shop@f.cpp:3", "Level@f.cpp:5", "NoVideo@f.cpp:6", "GOAL@f.cpp:11"}));
}

TEST_F(LanguageTableCheckTest, EveryKeyTheCodeUsesHasTenTexts) {
    // With no root there would be no sources to scan, and the test could pass without having
    // looked at any.
    ASSERT_FALSE(SourceRoot().empty()) << "BG_TEST_FIXTURES is not set";
    std::vector<KeyUse> uses = ScanGameSources();
    std::vector<KeyUse> tables = TableKeys();
    uses.insert(uses.end(), tables.begin(), tables.end());
    ASSERT_FALSE(tables.empty());
    // Problems are collected instead of asserted one by one, so a single run lists all of them.
    std::ostringstream problems;
    for (const KeyUse& u : uses) {
        // A row holds the texts without the key, so index 0 is English and the index is the number
        // of the language. The row may be shorter than the language count, hence the size check
        // before the access below.
        const std::vector<std::string>* row = lang->GetRow(u.key);
        if (!row) {
            problems << "\"" << u.key << "\" (" << u.where << ") is not in the table\n";
            continue;
        }
        for (int l = 0; l < kLanguageCount; ++l)
            if (l >= static_cast<int>(row->size()) || (*row)[l].empty())
                problems << "\"" << u.key << "\" (" << u.where << ") has no " << ToString(static_cast<Language>(l)) << " text\n";
    }
    EXPECT_TRUE(problems.str().empty()) << problems.str();
}

TEST_F(LanguageTableCheckTest, EveryRowIsCompleteUniqueAndKeepsItsPlaceholders) {
    // Doubled keys show only in the raw text, because LanguageMgr keeps the first row of a key and
    // lists it once.
    auto raw = eng::Resources::LoadText(LanguageMgr::kResourceName);
    ASSERT_TRUE(raw.has_value());
    std::map<std::string, int> seen;
    std::istringstream lines(*raw);
    std::string line;
    while (std::getline(lines, line)) {
        // getline cuts at "\n" and leaves the "\r" of a "\r\n" ending, which would otherwise
        // become part of a line without tabs.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The key is everything before the first tab, or the whole line if it has none. The header
        // is counted like a row, which does no harm as long as it occurs once.
        if (!line.empty()) ++seen[line.substr(0, line.find('\t'))];
    }
    std::ostringstream problems;
    for (const auto& [key, count] : seen)
        if (count > 1) problems << "\"" << key << "\" stands " << count << " times\n";

    // A lower bound, so a table that lost most of its rows cannot pass just because the remaining
    // ones are complete. New rows do not break it.
    ASSERT_GE(lang->Keys().size(), 192u);
    for (const std::string& key : lang->Keys()) {
        const std::vector<std::string>& row = *lang->GetRow(key);
        if (row.size() != kLanguageCount) problems << "\"" << key << "\" has " << row.size() << " columns\n";
        // English is the reference: a language must use the same set of placeholders, no more and
        // no fewer.
        const std::set<std::string> english = Placeholders(row.empty() ? "" : row[0]);
        for (size_t l = 0; l < row.size() && l < kLanguageCount; ++l) {
            const char* name = ToString(static_cast<Language>(l));
            if (row[l].empty()) problems << "\"" << key << "\" has no " << name << " text\n";
            if (Placeholders(row[l]) != english) problems << "\"" << key << "\" " << name << " changes the placeholders\n";
            // Cuts the text behind its last character that is not a space and compares. "Go "
            // becomes "Go" and differs, so it is reported. For an empty text npos + 1 wraps to 0
            // and the two sides are equal. A "\r" is reported wherever it stands.
            if (row[l].find('\r') != std::string::npos || row[l] != row[l].substr(0, row[l].find_last_not_of(' ') + 1))
                problems << "\"" << key << "\" " << name << " ends in white space\n";
        }
    }
    EXPECT_TRUE(problems.str().empty()) << problems.str();
}

TEST_F(LanguageTableCheckTest, EveryTextHasAllItsGlyphsInItsLanguagesFont) {
    std::ostringstream problems;
    for (int l = 0; l < kLanguageCount; ++l) {
        auto language = static_cast<Language>(l);
        eng::FontPtr font = LanguageMgr::FontOf(language);
        ASSERT_TRUE(font && font->valid()) << ToString(language);
        // If HasGlyph said yes to this private-use code point, it might say yes to everything, and
        // the loop below would prove nothing.
        ASSERT_FALSE(font->HasGlyph(U'\U0010FFFD')) << "the coverage query must see a missing glyph";
        for (const std::string& key : lang->Keys()) {
            // A set per text, so a character missing from the font is reported once however often
            // the text uses it.
            std::set<char32_t> missing;
            // The language is passed in, so the stored one plays no part. Characters below 0x20,
            // such as line breaks, are control codes and need no glyph.
            for (char32_t c : eng::DecodeUtf8(lang->GetText(key, language)))
                if (c >= 0x20 && !font->HasGlyph(c)) missing.insert(c);
            for (char32_t c : missing)
                problems << ToString(language) << " \"" << key << "\": no glyph U+" << std::hex << std::uppercase
                         << static_cast<uint32_t>(c) << std::dec << " in " << font->name() << "\n";
        }
    }
    EXPECT_TRUE(problems.str().empty()) << problems.str();
}
