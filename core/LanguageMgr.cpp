/*
 * Parses a tab-separated table into texts by key and writes those texts, with the font of the
 * language, into text components. The lookups go through _checkLoad, so the first one fills _keys
 * and _rows and later ones only read them. The current language is asked from the player data on
 * each call and not cached, so a language change takes effect with the next Set call; nothing here
 * revisits components that were filled earlier. Names, descriptions and goals first turn a kind
 * into a key, then follow the same path.
 */
#include "core/LanguageMgr.h"

#include <algorithm>

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "engine/render/Text.h"
#include "engine/ui/Text.h"

namespace {
// GetText returns a reference, so a miss needs a string that outlives the call.
const std::string kEmpty;

// The font list: one family per language, the bold faces of the game's fonts.
const char* FontLanguageCode(Language language) {
    // Four languages have a font code of their own; the others, Russian included, share "en".
    switch (language) {
        case Language::SimplifiedChinese: return "zh-Hans";
        case Language::TraditionalChinese: return "zh-Hant";
        case Language::Japanese: return "ja";
        case Language::Korean: return "ko";
        default: return "en";
    }
}

// Splits at `sep`, calling out(part) for every part (empty ones included).
template <class F>
void Split(std::string_view text, char sep, F&& out) {
    // With a comma as separator, "a,,b" gives "a", "" and "b". An empty text still gives one empty
    // part, so ParseTable can rely on columns.front().
    size_t start = 0;
    while (true) {
        size_t end = text.find(sep, start);
        if (end == std::string_view::npos) {
            out(text.substr(start));
            return;
        }
        out(text.substr(start, end - start));
        start = end + 1;
    }
}
}  // namespace

// Adds to both containers without clearing them: rows answers lookups, while keys records the
// table order, which a hash map does not keep.
std::string LanguageMgr::ParseTable(std::string_view text, std::vector<std::string>& keys, RowMap& rows) {
    bool headerSkipped = false;
    std::string fault;
    Split(text, '\n', [&](std::string_view line) {
        // Files saved on Windows end their lines with "\r\n".
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Runs before the header test, so blank lines at the top are not mistaken for the header.
        if (line.empty()) return;
        if (!headerSkipped) {
            headerSkipped = true;
            // The header names the languages of its columns; a first line that does not is a
            // row of texts, kept rather than dropped.
            size_t tab = line.find('\t');
            // The second column decides. "Key", TAB, "English", TAB, "French" gives "English", the
            // name of a language, so the line is dropped as the header. A line without a tab has
            // only an empty name to offer.
            std::string_view second = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
            second = second.substr(0, second.find('\t'));
            Language language;
            if (TryParse(second, language)) return;
            // The quote is cut at 40 bytes to keep the log line short. There is no return here:
            // the line goes on to be parsed as a row.
            fault = Fmt("its first line \"{0}\" is no header", line.substr(0, std::min<size_t>(line.size(), 40)));
        }
        std::vector<std::string> columns;
        Split(line, '\t', [&](std::string_view column) { columns.emplace_back(column); });
        std::string key = std::move(columns.front());
        if (rows.find(key) != rows.end()) return;  // the first line of a key wins
        // The key's column goes, so that an index equals a Language value: "Shop", "Shop",
        // "Boutique" becomes "Shop", "Boutique", and index 1 is French.
        columns.erase(columns.begin());
        // The copy into keys has to come before the next line, which moves key away.
        keys.push_back(key);
        rows.emplace(std::move(key), std::move(columns));
    });
    if (!headerSkipped) return "it is empty";
    return fault;
}

void LanguageMgr::_checkLoad() {
    if (_loaded) return;
    // Set before the read, so a failure is logged once and not tried again on each lookup.
    _loaded = true;  // a failed load leaves an empty table
    // Every text on screen comes from here: a table that gives none is worth one clear line.
    auto path = eng::Resources::PathOf(kResourceName);
    // Without a path, the log names the place where the file would be under the resource root.
    std::string file = path ? path->string() : (eng::Resources::Root() / Fmt("{0}.txt", kResourceName)).string();
    auto text = path ? eng::ReadFileText(*path) : std::nullopt;
    if (!text) {
        ZLog::ErrorFormat("LanguageMgr._checkLoad failed, {0} cannot be read, every text is empty", file);
        return;
    }
    std::string fault = ParseTable(*text, _keys, _rows);
    // A fault is only logged; the rows that were parsed stay in use.
    if (!fault.empty()) ZLog::ErrorFormat("LanguageMgr._checkLoad failed, {0}: {1}", file, fault);
}

Language LanguageMgr::GetLanguage() const {
    int stored = PlayerDataMgr::Instance().GetCurrentLanguage();
    return stored >= 0 && stored < kLanguageCount ? static_cast<Language>(stored) : Language::English;
}

const std::string& LanguageMgr::GetText(std::string_view key) { return GetText(key, GetLanguage()); }

// The reference points into _rows or at kEmpty. It stays valid because _rows is not changed after
// the load.
const std::string& LanguageMgr::GetText(std::string_view key, Language language) {
    _checkLoad();
    auto it = _rows.find(key);
    if (it == _rows.end()) return kEmpty;
    size_t column = static_cast<size_t>(language);
    // A row with three texts answers columns 0 to 2; Simplified Chinese, column 3, then reads as
    // empty, with no fallback to English.
    return column < it->second.size() ? it->second[column] : kEmpty;
}

void LanguageMgr::SetText(LangText text, std::string_view key) {
    if (text) ApplyText(text, GetText(key));
}

void LanguageMgr::SetTextFormatList(LangText text, std::string_view key, const std::vector<FmtArg>& args) {
    if (text) ApplyText(text, FmtList(GetText(key), args));
}

// The Set methods end here. AdjustText runs last, once the font and the text are in place.
void LanguageMgr::ApplyText(LangText text, std::string_view value) {
    if (!text) return;
    eng::FontPtr font = GetFont();
    if (eng::TextRenderer* r = text.renderer()) {
        if (r->style->font != font) r->style.edit().font = font;
        if (r->text != value) r->text = value;
    } else if (eng::ui::Text* t = text.ui()) {
        if (t->font() != font) t->setFont(font);
        if (t->text() != value) t->setText(value);
    }
    AdjustText(text);
}

void LanguageMgr::AdjustText(LangText text) {
    if (!text || GetLanguage() == Language::English) return;
    if (text.renderer()) ExtensionUtil::EnableBestFit(text.renderer());
    else ExtensionUtil::EnableBestFit(text.ui());
}

eng::FontPtr LanguageMgr::GetFont() { return FontOf(GetLanguage()); }

eng::FontPtr LanguageMgr::FontOf(Language language) { return eng::Font::ForLanguage(FontLanguageCode(language), true); }

const char* LanguageMgr::PropNameKey(PropType kind) {
    switch (kind) {
        case PropType::Coin: return "Coin";
        case PropType::PropPreBall3: return "PropPreBall3";
        case PropType::PropPreRocket: return "PropPreRocket";
        case PropType::PropPreMove3: return "PropPreMove3";
        case PropType::MatchPropBomb: return "MatchPropBomb";
        case PropType::MatchPropSame: return "MatchPropSame";
        case PropType::MatchPropHorizon: return "MatchPropHorizon";
        case PropType::MatchPropRocket: return "MatchPropRocket";
        default: return nullptr;
    }
}

// These keys cannot be built from the name keys: MatchPropBomb goes with "PropMatchBombDesc", and
// Coin uses one key for both name and description.
const char* LanguageMgr::PropDescKey(PropType kind) {
    switch (kind) {
        case PropType::Coin: return "Coin";
        case PropType::PropPreBall3: return "PropPreBall3Desc";
        case PropType::PropPreRocket: return "PropPreRocketDesc";
        case PropType::PropPreMove3: return "PropPreMove3Desc";
        case PropType::MatchPropBomb: return "PropMatchBombDesc";
        case PropType::MatchPropSame: return "PropMatchSameDesc";
        case PropType::MatchPropHorizon: return "PropMatchHorizonDesc";
        case PropType::MatchPropRocket: return "PropMatchRocketDesc";
        default: return nullptr;
    }
}

// Antenna and Gold have a single text, so isShort makes no difference for them.
const char* LanguageMgr::GoalTextKey(CollectType goal, bool isShort) {
    switch (goal) {
        case CollectType::Bubble: return isShort ? "ClearAllBubblesMin" : "ClearAllBubbles";
        case CollectType::Alien: return isShort ? "CollectAlienMin" : "CollectAlien";
        case CollectType::Bird: return isShort ? "CollectAllParrotsMin" : "CollectAllParrots";
        case CollectType::Gem: return isShort ? "CollectAllGemsMin" : "CollectAllGems";
        case CollectType::Diamond: return isShort ? "CollectAllDiamondsMin" : "CollectAllDiamonds";
        case CollectType::Antenna: return "CollectAntenna";
        case CollectType::Gold: return "CollectGold";
        case CollectType::CollectLighting: return isShort ? "CollectAllLightingMin" : "CollectAllLighting";
        default: return nullptr;
    }
}

std::string LanguageMgr::GetPropName(PropType kind) {
    const char* key = PropNameKey(kind);
    // A null key must not reach GetText, because building a string_view from a null pointer is
    // undefined behaviour.
    return key ? GetText(key) : std::string();
}

void LanguageMgr::SetPropName(LangText text, PropType kind) {
    if (text) ApplyText(text, GetPropName(kind));
}

std::string LanguageMgr::GetPropDesc(PropType kind) {
    const char* key = PropDescKey(kind);
    return key ? GetText(key) : std::string();
}

void LanguageMgr::SetPropDesc(LangText text, PropType kind) {
    if (text) ApplyText(text, GetPropDesc(kind));
}

std::string LanguageMgr::GetGoalText(CollectType goal, bool isShort) {
    const char* key = GoalTextKey(goal, isShort);
    return key ? GetText(key) : std::string();
}

void LanguageMgr::SetGoalText(LangText text, CollectType goal, bool isShort) {
    if (text) ApplyText(text, GetGoalText(goal, isShort));
}

void LanguageMgr::SetGoalTextFormatList(LangText text, CollectType goal, bool isShort,
                                        const std::vector<FmtArg>& args) {
    if (text) ApplyText(text, FmtList(GetGoalText(goal, isShort), args));
}

const std::string& LanguageMgr::GetAsciiChars() {
    // Empty means not built yet. Starting at 1 keeps the null character out of the string.
    if (_asciiChars.empty())
        for (int c = 1; c <= 127; ++c) _asciiChars.push_back(static_cast<char>(c));
    return _asciiChars;
}

std::string LanguageMgr::GetLanguageChars() {
    // Taken as a copy, so the texts appended below do not end up in the cached _asciiChars.
    std::string chars = GetAsciiChars();
    Language language = GetLanguage();
    // The language is read once before the loop, and a key without a text in it adds nothing.
    // Characters that occur in several texts are repeated in the result.
    for (const std::string& key : Keys()) chars += GetText(key, language);
    return chars;
}

void LanguageMgr::WarmUpFont() {
    bool english = GetLanguage() == Language::English;
    // English needs the ASCII set only, so this branch does not load the table; other languages
    // walk every key.
    std::string chars = english ? GetAsciiChars() : GetLanguageChars();
    eng::FontPtr font = GetFont();
    font->Prepare(chars, kWarmUpSize);
    if (english && _warmupTextSink) _warmupTextSink(font, chars);
}

const std::vector<std::string>& LanguageMgr::Keys() {
    _checkLoad();
    return _keys;
}

// Null for an unknown key; otherwise a pointer into _rows that the caller does not own.
const std::vector<std::string>* LanguageMgr::GetRow(std::string_view key) {
    _checkLoad();
    auto it = _rows.find(key);
    return it == _rows.end() ? nullptr : &it->second;
}
