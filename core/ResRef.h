#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/CollectType.h"
#include "board/LevelData.h"
#include "core/PropType.h"
#include "core/ResIds.h"
#include "core/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

namespace eng {
class Node;
namespace ui {
class Template;
}
}  // namespace eng

// One registry entry: the asset's name as the project names it ("ktv_Game1").
struct ResInfo {
    std::string Name;
};
// A view, item or effect template: found in the packaged resources at LoadPath
// ("templates/KTV_UI_MAIN", data/templates/KTV_UI_MAIN.json).
struct PrefabInfo : ResInfo {
    std::string LoadPath;
};
// A sound: its clip, synthesised on first use (music ids as music) or loaded from the desktop
// test resources.
struct AudioInfo : ResInfo {
    eng::AudioKind Kind = eng::AudioKind::Sound;
    eng::AudioClipPtr Res;
};
// A sprite or texture: drawn from its art recipe on first use (the engine's marked placeholder,
// with one warning, while it has none) or loaded from the desktop test resources.
struct SpriteInfo : ResInfo {
    eng::SpritePtr Res;
};
struct TextureInfo : ResInfo {
    eng::TexturePtr Res;
};

// What GetPrefab answers: the template of an id, by its place in the packaged resources. The
// UI toolkit's template loader resolves it (loading again on every call) and instantiates it;
// it is empty (false) for an id outside the list.
struct PrefabRef {
    PrefabName Id = PrefabName::None;
    std::string LoadPath;
    explicit operator bool() const { return Id != PrefabName::None; }
    // The template's name: LoadPath without its folder ("KTV_UI_MAIN").
    std::string TemplateName() const;
    // The loaded template (null when the id is empty or the file does not load; the loader
    // logs why once).
    std::shared_ptr<const eng::ui::Template> Template() const;
    // A new instance under parent; null when the template does not load.
    eng::Node* Instantiate(eng::Node* parent) const;
};

// The game's resource registry: every template, sound, sprite and texture that code asks for by
// its generated id (core/ResIds.h), a few icon tables, the language fonts, the level-text
// loaders and, on the desktop, the test resources and the settings file "./GlobalConfig.ini".
//   ResRef::GetSprite(SpriteName::KTV_ITEM_BUBBLE_RED);   ResRef::GetConfigInt("HideLogo");
// The lists are built from the id tables when the registry is first used and live for the run.
class ResRef : public Singleton<ResRef> {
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

    // ---- Entries (index = id value) ----
    std::vector<PrefabInfo> AllPrefabs;
    std::vector<AudioInfo> AllAudios;
    std::vector<SpriteInfo> AllSprites;
    std::vector<TextureInfo> AllTextures;
    // The desktop settings file's pairs; empty on phones.
    std::map<std::string, std::string, std::less<>> _config;
    // True while LoadTestRes runs; the start-up routine waits for it.
    bool IsLoadingTestRes = false;

    static constexpr const char* kTemplateFolder = "templates";

    // ---- Lookups by id: none for None and every value outside the list ----
    static PrefabRef GetPrefab(PrefabName id);
    static eng::AudioClipPtr GetAudio(AudioName id);
    static eng::SpritePtr GetSprite(SpriteName id);
    static eng::TexturePtr GetTexture(TextureName id);
    // The texture of the first entry named exactly so (case-sensitive): "ktv_Guide3", "ktv_Game1".
    static eng::TexturePtr GetTextureByName(std::string_view name);

    // ---- Icon tables: none for a kind without an icon ----
    static eng::SpritePtr GetGoalSprite(CollectType kind);
    static eng::SpritePtr GetCollectGoalSprite(CollectType kind);
    // Colours 1..7 (red, yellow, blue, green, purple, pink, cyan).
    static eng::SpritePtr GetBubbleColorSprite(int color);
    // 0..3 in pre-level booster order: third ball, rocket, three moves, five moves.
    static eng::SpritePtr GetPrePropSprite(int index);
    // Timed grants show the icon of their booster; the double-star grant shows double-bubble.
    static eng::SpritePtr GetPropSprite(PropType kind);
    static SpriteName GoalSpriteId(CollectType kind);
    static SpriteName PropSpriteId(PropType kind);

    // ---- Language fonts, indexed by the Language value ----
    static const std::vector<eng::FontPtr>& LanguageFonts();

    // ---- Desktop settings file ----
    static constexpr const char* kConfigFile = "GlobalConfig.ini";
    // The key's value as a float or an integer; 0 when the key is absent or does not parse
    // (every key on a phone).
    static float GetConfigFloat(std::string_view key);
    static int GetConfigInt(std::string_view key);
    // The pairs of a settings text: lines split at "\n" with a trailing "\r" dropped (either line
    // ending reads the same), empty lines and lines starting with "#" skipped; the first "="
    // splits key and value unless it is the line's first or last character; both trimmed. A key
    // given twice keeps its first value (with a warning).
    static std::map<std::string, std::string, std::less<>> ParseConfigText(std::string_view text);

    // ---- Desktop test resources ----
    static constexpr const char* kTestPicFolder = "ExternalPic";
    static constexpr const char* kTestAudioFolder = "ExternalAudio";
    static constexpr const char* kTestSpriteFolder = "ExternalSprite";
    // Run by the start-up routine on the desktop: creates the three folders when missing, loads
    // their pictures (.png, .jpg), sounds (.wav) and sprites (.png) one file a frame over the
    // entries of the same short name, then reads the settings file. IsLoadingTestRes is set
    // meanwhile. Does nothing on phones.
    static eng::Routine LoadTestRes();

private:
    friend class Singleton<ResRef>;
    ResRef();
    static std::optional<LevelData> _parseLevelData(std::string_view text, int level, const char* source);
    static std::string _readDesktopFile(const std::string& fileName);
};
