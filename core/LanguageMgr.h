#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "board/CollectType.h"
#include "core/Fmt.h"
#include "core/Language.h"
#include "core/PropType.h"
#include "core/Singleton.h"
#include "engine/render/Font.h"

namespace eng {
class TextRenderer;
namespace ui {
class Text;
}
}  // namespace eng

// A text component the localization writes into: the engine's world text or the UI toolkit's
// Text (every screen's). Either pointer (or null) converts to it.
class LangText {
public:
    LangText(std::nullptr_t) {}
    LangText(eng::TextRenderer* text) : _renderer(text) {}
    LangText(eng::ui::Text* text) : _ui(text) {}
    explicit operator bool() const { return _renderer || _ui; }
    eng::TextRenderer* renderer() const { return _renderer; }
    eng::ui::Text* ui() const { return _ui; }

private:
    eng::TextRenderer* _renderer = nullptr;
    eng::ui::Text* _ui = nullptr;
};

// The texts shown on screen, by key, in the player's language (CurrentLanguage of the player
// data), from the tab-separated table "Language": a header line, then one line per key with a
// text per language in Language order. Loaded on first use and kept for the run.
//
//   LanguageMgr::Instance().SetText(title, "Shop");
//   LanguageMgr::Instance().SetTextFormat(levelTxt, "Level", level);   // "Level {0}"
//
// Every Set... puts the text into an engine text component together with the current
// language's font, and switches best fit on outside English so longer translations shrink
// into their box. A missing key gives the empty text; a missing component is ignored.
class LanguageMgr : public Singleton<LanguageMgr> {
public:
    static constexpr const char* kResourceName = "Language";
    // Glyphs are warmed up at this pixel size.
    static constexpr int kWarmUpSize = 72;

    // The stored language; a value outside the enumeration reads as English.
    Language GetLanguage() const;

    // ---- Lookups ----
    // The key's text in the current language; the empty text when the key is not in the table
    // or its row has no text for the language.
    const std::string& GetText(std::string_view key);
    // The key's text in a given language (the same rules).
    const std::string& GetText(std::string_view key, Language language);

    // ---- Texts into components ----
    void SetText(LangText text, std::string_view key);
    // The key's text formatted with args ("{0}", "{1}" ...).
    template <class... A>
    void SetTextFormat(LangText text, std::string_view key, A&&... args) {
        SetTextFormatList(text, key, {FmtArg(std::forward<A>(args))...});
    }
    void SetTextFormatList(LangText text, std::string_view key, const std::vector<FmtArg>& args);
    // Sets the current language's font and the value, each only when it differs, then AdjustText.
    void ApplyText(LangText text, std::string_view value);
    // Outside English: best fit on, from size 2 to the component's font size. English keeps its
    // fixed size.
    void AdjustText(LangText text);

    // ---- Fonts ----
    eng::FontPtr GetFont();
    // The font of a language: the entry of the font list.
    static eng::FontPtr FontOf(Language language);

    // ---- Boosters and goals ----
    // Name and description keys of the booster kinds (and coins); null for other kinds.
    static const char* PropNameKey(PropType kind);
    static const char* PropDescKey(PropType kind);
    // Full or short goal text key of a goal kind; null for goal kinds without a text.
    static const char* GoalTextKey(CollectType goal, bool isShort);
    // The empty text, without a lookup, for kinds without a key.
    std::string GetPropName(PropType kind);
    void SetPropName(LangText text, PropType kind);
    std::string GetPropDesc(PropType kind);
    void SetPropDesc(LangText text, PropType kind);
    std::string GetGoalText(CollectType goal, bool isShort);
    void SetGoalText(LangText text, CollectType goal, bool isShort);
    template <class... A>
    void SetGoalTextFormat(LangText text, CollectType goal, bool isShort, A&&... args) {
        SetGoalTextFormatList(text, goal, isShort, {FmtArg(std::forward<A>(args))...});
    }
    void SetGoalTextFormatList(LangText text, CollectType goal, bool isShort,
                               const std::vector<FmtArg>& args);

    // ---- Glyph warm-up ----
    // The characters with codes 1..127, in code order.
    const std::string& GetAsciiChars();
    // The ASCII text followed by every text of the current language, in table order.
    std::string GetLanguageChars();
    // Rasterises the current language's characters ahead of time (after start-up, and after a
    // language change) so the first screens in that language do not stall.
    void WarmUpFont();
    // The UI root's hidden warm-up text (UIViewRoot.SetWarmupText): in English the warm-up also
    // hands the font and characters to it so the engine draws them once. Set by the UI root
    // when it is created; nothing is handed over while none is set.
    using WarmupTextSink = std::function<void(const eng::FontPtr& font, const std::string& chars)>;
    void SetWarmupTextSink(WarmupTextSink sink) { _warmupTextSink = std::move(sink); }

    // ---- The table ----
    // The keys in table order, and a key's texts (one per language column; rows may be short).
    const std::vector<std::string>& Keys();
    const std::vector<std::string>* GetRow(std::string_view key);
    // Splits a table text into rows: lines split at "\n" with a trailing "\r" removed, empty
    // lines dropped, the first remaining line (the header) skipped; columns split at TAB; the
    // first row of a key wins.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using RowMap = std::unordered_map<std::string, std::vector<std::string>, KeyHash, std::equal_to<>>;
    // The table's fault for the log ("it is empty", "its first line ... is no header"), or the
    // empty text. A first line that names no language is kept as a row.
    static std::string ParseTable(std::string_view text, std::vector<std::string>& keys, RowMap& rows);

private:
    void _checkLoad();

    bool _loaded = false;
    std::vector<std::string> _keys;
    RowMap _rows;
    std::string _asciiChars;
    WarmupTextSink _warmupTextSink;
};
