/*
 * Fills the registry's lists from the id tables and answers lookups by id, fetching a clip, sprite
 * or texture when it is first asked for and keeping it in its entry. The icon tables turn a game
 * kind into a sprite id and then take the same path. On the desktop, LoadTestRes writes loaded
 * files into those same entries, so later lookups return the file's content. It also fills
 * _config, which GetConfigFloat and GetConfigInt read. An entry's position in its list is its id
 * value, so entries must not be reordered or removed.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>

#include "core/Fmt.h"
#include "core/Language.h"
#include "core/LanguageMgr.h"
#include "core/ResRef.h"
#include "core/ScreenAdapter.h"
#include "core/ZLog.h"
#include "engine/core/Files.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Settings.h"
#include "engine/render/Art.h"
#include "engine/render/Image.h"
#include "engine/ui/Template.h"

namespace {

// The two music ids: their clips are the looping tunes, not effects.
bool IsMusic(AudioName id) { return id == AudioName::KTV_SOUND_MAIN || id == AudioName::KTV_SOUND_GAME; }

// None is -1 and fails the lower bound; a number cast from beyond the list fails the upper one.
// Both give null, which the getters pass on as an empty answer.
template <class Info, class Id>
Info* EntryOf(std::vector<Info>& list, Id id) {
    int i = static_cast<int>(id);
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}

// The result is a view into the same characters, so it must not outlive the text behind s.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The file name after the last "/" up to its first ".".
std::string ShortName(std::string_view path) {
    // "ExternalPic/a/ktv_Game1.old.png" gives "ktv_Game1". Without a "." find returns npos and the
    // whole file name is kept.
    size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(file.substr(0, file.find('.')));
}

bool HasExtension(std::string_view path, std::string_view ext) {
    // For a path shorter than the ending, the subtraction below would wrap around and substr would
    // throw.
    if (path.size() < ext.size()) return false;
    std::string_view tail = path.substr(path.size() - ext.size());
    // Case is ignored, so "A.PNG" passes for ".png". The casts are needed because tolower is
    // undefined for a negative char.
    return std::equal(tail.begin(), tail.end(), ext.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// The first entry with that name; null when none has it.
template <class Info>
Info* FirstNamed(std::vector<Info>& list, std::string_view name) {
    for (Info& info : list)
        if (info.Name == name) return &info;
    return nullptr;
}

}  // namespace

// The loops keep the order of the id tables, which is what makes index and id value agree. Res
// starts as null, the mark for "not fetched yet" that the getters test.
ResRef::ResRef() {
    for (const ResIdName& n : ResIdNames(ResType::Prefab))
        AllPrefabs.push_back({{n.entry}, Fmt("{0}/{1}", kTemplateFolder, n.entry)});
    auto audios = ResIdNames(ResType::Audio);
    // Counted by index because the kind of clip depends on the id, and the id is the position.
    for (size_t i = 0; i < audios.size(); ++i) {
        bool music = IsMusic(static_cast<AudioName>(i));
        AllAudios.push_back({{audios[i].entry}, music ? eng::AudioKind::Music : eng::AudioKind::Sound, nullptr});
    }
    for (const ResIdName& n : ResIdNames(ResType::Sprite)) AllSprites.push_back({{n.entry}, nullptr});
    for (const ResIdName& n : ResIdNames(ResType::Texture)) AllTextures.push_back({{n.entry}, nullptr});
}

// ---- Lookups ----

std::string PrefabRef::TemplateName() const {
    // In "templates/KTV_UI_MAIN" the slash stands at 9, so the name starts at 10. A path without a
    // slash is its own name.
    size_t slash = LoadPath.rfind('/');
    return slash == std::string::npos ? LoadPath : LoadPath.substr(slash + 1);
}

std::shared_ptr<const eng::ui::Template> PrefabRef::Template() const {
    if (!*this) return nullptr;
    return eng::ui::Templates::Get(TemplateName());
}

eng::Node* PrefabRef::Instantiate(eng::Node* parent) const {
    // The local pointer shares ownership of the template, so it stays alive while the instance is
    // being built.
    std::shared_ptr<const eng::ui::Template> tpl = Template();
    return tpl ? tpl->Instantiate(parent) : nullptr;
}

PrefabRef ResRef::GetPrefab(PrefabName id) {
    const PrefabInfo* info = EntryOf(Instance().AllPrefabs, id);
    // LoadPath is copied into the answer, so a PrefabRef can be kept without pointing back into
    // the registry.
    return info ? PrefabRef{id, info->LoadPath} : PrefabRef{};
}

eng::AudioClipPtr ResRef::GetAudio(AudioName id) {
    AudioInfo* info = EntryOf(Instance().AllAudios, id);
    if (!info) return nullptr;
    // A clip that LoadTestRes has put here is returned as it is. A null answer is not remembered
    // as a failure: the next call asks again. GetSprite and GetTexture work the same way.
    if (!info->Res) info->Res = eng::AudioClip::Get(info->Name, info->Kind);
    return info->Res;
}

eng::SpritePtr ResRef::GetSprite(SpriteName id) {
    SpriteInfo* info = EntryOf(Instance().AllSprites, id);
    if (!info) return nullptr;
    if (!info->Res) info->Res = eng::Art::GetSprite(info->Name);
    return info->Res;
}

eng::TexturePtr ResRef::GetTexture(TextureName id) {
    TextureInfo* info = EntryOf(Instance().AllTextures, id);
    if (!info) return nullptr;
    if (!info->Res) info->Res = eng::Art::GetTexture(info->Name);
    return info->Res;
}

eng::TexturePtr ResRef::GetTextureByName(std::string_view name) {
    auto& list = Instance().AllTextures;
    TextureInfo* info = FirstNamed(list, name);
    // The list is one contiguous block, so the distance from its start is the index and thus the
    // id. Going on through GetTexture gives the first-use fetch and the caching.
    return info ? GetTexture(static_cast<TextureName>(info - list.data())) : nullptr;
}

// ---- Icon tables ----

SpriteName ResRef::GoalSpriteId(CollectType kind) {
    // A kind without a case falls to None, which GetSprite answers with null.
    switch (kind) {
        case CollectType::Bubble: return SpriteName::KTV_UI_TARGET_BUBBLE;
        case CollectType::Role: return SpriteName::KTV_UI_TARGET_RABBIT;
        case CollectType::Alien: return SpriteName::KTV_UI_TARGET_MOUSE;
        case CollectType::Bird: return SpriteName::KTV_UI_TARGET_BIRD;
        case CollectType::Gem: return SpriteName::KTV_UI_TARGET_GEM;
        case CollectType::Diamond: return SpriteName::KTV_UI_TARGET_DIAMOND;
        case CollectType::Dragon: return SpriteName::KTV_UI_TARGET_DRAGON;
        case CollectType::Antenna: return SpriteName::KTV_UI_TARGET_ANTENNA;
        case CollectType::Gold: return SpriteName::KTV_UI_TARGET_GOLD;
        case CollectType::CollectLighting: return SpriteName::KTV_UI_TARGET_COLLECT_LIGHTING;
        case CollectType::SeasonMedal: return SpriteName::KTV_UI_TARGET_MEDAL;
        default: return SpriteName::None;
    }
}

SpriteName ResRef::PropSpriteId(PropType kind) {
    switch (kind) {
        case PropType::Coin: return SpriteName::KTV_ITEM_PROP_COIN;
        // A booster and its Limit form share one case, so a timed grant shows the booster's own
        // icon. A new kind without a case here gives None and shows no icon.
        case PropType::PropPreBall3:
        case PropType::LimitPropPreBall3: return SpriteName::KTV_ITEM_PROP_BALL3;
        case PropType::PropPreRocket:
        case PropType::LimitPropPreRocket: return SpriteName::KTV_ITEM_PROP_PRE_ROCKET;
        case PropType::PropPreMove3:
        case PropType::LimitPropPreMove3: return SpriteName::KTV_ITEM_PROP_MOVE3;
        case PropType::MatchPropBomb:
        case PropType::LimitMatchPropBomb: return SpriteName::KTV_ITEM_PROP_BOMB;
        case PropType::MatchPropSame:
        case PropType::LimitMatchPropSame: return SpriteName::KTV_ITEM_PROP_SAME;
        case PropType::MatchPropHorizon:
        case PropType::LimitMatchPropHorizon: return SpriteName::KTV_ITEM_PROP_HORIZON;
        case PropType::MatchPropRocket:
        case PropType::LimitMatchPropRocket: return SpriteName::KTV_ITEM_PROP_ROCKET;
        case PropType::ReviveTicket:
        case PropType::LimitRevive: return SpriteName::KTV_ITEM_PROP_REVIVE_TICKET;
        // The double-star grant shows the double-bubble icon too.
        case PropType::LimitDoubleBubble: return SpriteName::KTV_ITEM_PROP_DOUBLE_BUBBLE;
        case PropType::LimitDoubleStar: return SpriteName::KTV_ITEM_PROP_DOUBLE_STAR;
        case PropType::LimitDoubleMedal: return SpriteName::KTV_ITEM_PROP_DOUBLE_MEDAL;
        case PropType::ExtendBox: return SpriteName::KTV_ITEM_PROP_BOX_EXTEND;
        case PropType::ExtendBox2: return SpriteName::KTV_ITEM_PROP_BOX_EXTEND_2;
        default: return SpriteName::None;
    }
}

eng::SpritePtr ResRef::GetGoalSprite(CollectType kind) { return GetSprite(GoalSpriteId(kind)); }

eng::SpritePtr ResRef::GetCollectGoalSprite(CollectType kind) {
    // Bubble is the single kind with an icon in this table; None makes GetSprite return null for
    // the others.
    return GetSprite(kind == CollectType::Bubble ? SpriteName::KTV_UI_ACTIVITY_COLLECT_TARGET_BUBBLE : SpriteName::None);
}

eng::SpritePtr ResRef::GetBubbleColorSprite(int color) {
    static constexpr SpriteName kByColor[] = {SpriteName::KTV_ITEM_BUBBLE_RED,    SpriteName::KTV_ITEM_BUBBLE_YELLOW,
                                              SpriteName::KTV_ITEM_BUBBLE_BLUE,   SpriteName::KTV_ITEM_BUBBLE_GREEN,
                                              SpriteName::KTV_ITEM_BUBBLE_PURPLE, SpriteName::KTV_ITEM_BUBBLE_PINK,
                                              SpriteName::KTV_ITEM_BUBBLE_CYAN};
    // Colour 1 reads index 0 and colour 7 reads index 6. The bounds are written out, so they must
    // change together with the table.
    return color >= 1 && color <= 7 ? GetSprite(kByColor[color - 1]) : nullptr;
}

eng::SpritePtr ResRef::GetPrePropSprite(int index) {
    static constexpr SpriteName kByIndex[] = {SpriteName::KTV_ITEM_PROP_BALL3, SpriteName::KTV_ITEM_PROP_PRE_ROCKET,
                                              SpriteName::KTV_ITEM_PROP_MOVE3, SpriteName::KTV_ITEM_PROP_MOVE5};
    // This index starts at 0, unlike the colours above, and is used without a shift: 3 gives
    // KTV_ITEM_PROP_MOVE5.
    return index >= 0 && index <= 3 ? GetSprite(kByIndex[index]) : nullptr;
}

eng::SpritePtr ResRef::GetPropSprite(PropType kind) { return GetSprite(PropSpriteId(kind)); }

// ---- Language fonts ----

const std::vector<eng::FontPtr>& ResRef::LanguageFonts() {
    // Runs once, so one hook is registered. The list is never freed, which keeps the hook's
    // pointer valid for the whole run.
    static std::vector<eng::FontPtr>* fonts = [] {
        auto* list = new std::vector<eng::FontPtr>();
        eng::RegisterResetHook([list] { list->clear(); });
        return list;
    }();
    // Empty on the first call and again after a reset, when the fonts are fetched anew. The
    // reference returned names the same vector each time, but a reset empties it under whoever
    // still holds it.
    if (fonts->empty())
        for (const auto& language : LanguageNames()) fonts->push_back(LanguageMgr::FontOf(language.value));
    return *fonts;
}

// ---- Desktop settings file ----

std::map<std::string, std::string, std::less<>> ResRef::ParseConfigText(std::string_view text) {
    std::map<std::string, std::string, std::less<>> pairs;
    size_t start = 0;
    // In "A=1\nB=2" the first line ends at 3 and the next starts at 4. The second finds no line
    // break, so start becomes 8, past the size of 7, and the loop ends. An empty text makes one
    // pass and yields nothing.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        // Judged before trimming: "=5" and "Key=" are skipped, while "A=B=C" gives key "A" with
        // value "B=C".
        if (eq == std::string_view::npos || eq == 0 || eq == line.size() - 1) continue;
        std::string key(Trim(line.substr(0, eq)));
        std::string value(Trim(line.substr(eq + 1)));
        // emplace leaves an existing key untouched and reports false, which is how the first value
        // stays.
        if (!pairs.emplace(key, value).second)
            ZLog::WarnFormat("ResRef.LoadTestRes, key {0} stands twice in {1}, the first value is kept", key, kConfigFile);
    }
    return pairs;
}

namespace {
// A bad value logs once per key and value, however often it is read.
void ReportBadConfig(const char* operation, std::string_view key, const std::string& value) {
    static std::set<std::string>* reported = [] {
        auto* s = new std::set<std::string>();
        eng::RegisterResetHook([s] { s->clear(); });
        return s;
    }();
    // The line break keeps the three parts distinct, as keys and values from ParseConfigText
    // contain none. The operation is included, so the float and the integer reader each report the
    // same bad value once.
    if (!reported->insert(Fmt("{0}\n{1}\n{2}", operation, key, value)).second) return;
    ZLog::ErrorFormat("ResRef.{0} failed, {1}: {2}={3} is no number in range, the default 0 is used", operation,
                      ResRef::kConfigFile, key, value);
}
}  // namespace

float ResRef::GetConfigFloat(std::string_view key) {
    const auto& config = Instance()._config;
    // The map's std::less<> allows a search by string_view without building a std::string first.
    auto it = config.find(key);
    // An absent key is a normal case and stays silent; a value that does not parse is reported
    // below.
    if (it == config.end()) return 0;
    // "nan", "inf" and values past the float range would overflow whoever computes with them.
    if (auto v = eng::ParseFiniteFloat(it->second)) return *v;
    ReportBadConfig("GetConfigFloat", key, it->second);
    return 0;
}

int ResRef::GetConfigInt(std::string_view key) {
    const auto& config = Instance()._config;
    auto it = config.find(key);
    if (it == config.end()) return 0;
    if (auto v = eng::ParseInt32(it->second)) return *v;
    ReportBadConfig("GetConfigInt", key, it->second);
    return 0;
}

// ---- Desktop test resources ----

namespace {

// One kind of test resource: its folder, the file endings it takes, the log line of its file
// count and how a file replaces the entry of its short name (a name no entry has is dropped).
struct TestResKind {
    const char* folder;
    std::initializer_list<std::string_view> extensions;
    const char* logFormat;
    bool countEveryFile;  // the picture count names every file of the folder
    void (*load)(const std::filesystem::path& file, const std::string& shortName);
};

void LoadTestPicture(const std::filesystem::path& file, const std::string& name) {
    eng::TexturePtr texture = eng::Image::Load(file);
    // Both tests count: a name may have no entry, and a picture that fails to load must not
    // replace the entry's texture with null.
    if (TextureInfo* entry = FirstNamed(ResRef::Instance().AllTextures, name); entry && texture) entry->Res = texture;
}

void LoadTestSound(const std::filesystem::path& file, const std::string& name) {
    // Looked up before loading because the clip is built with the entry's kind: a file named after
    // a music id becomes music, and an unknown name is read as a plain sound and then dropped.
    AudioInfo* entry = FirstNamed(ResRef::Instance().AllAudios, name);
    eng::AudioClipPtr clip = eng::AudioClip::FromWavFile(file, name, entry ? entry->Kind : eng::AudioKind::Sound);
    if (entry && clip) entry->Res = clip;
}

void LoadTestSprite(const std::filesystem::path& file, const std::string& name) {
    eng::TexturePtr texture = eng::Image::Load(file);
    if (SpriteInfo* entry = FirstNamed(ResRef::Instance().AllSprites, name); entry && texture)
        entry->Res = eng::Sprite::Create(name, texture);  // the whole picture, pivot at its centre
}

// LoadTestRes goes through the rows in this order, creating the folder of each and then loading
// its files, so a further kind needs just a row and a load function.
const TestResKind kTestResKinds[] = {
    {ResRef::kTestPicFolder, {".png", ".jpg"}, "Load Texture {0}", true, &LoadTestPicture},
    {ResRef::kTestAudioFolder, {".wav"}, "Load Audio {0}", false, &LoadTestSound},
    {ResRef::kTestSpriteFolder, {".png"}, "Load Sprite {0}", false, &LoadTestSprite},
};

// The work-folder paths of the kind's files, in listing order; logs the count.
std::vector<std::string> TestFiles(const TestResKind& kind) {
    std::vector<std::string> all = eng::WorkFolder::ListTree(kind.folder);
    std::vector<std::string> picked;
    for (const std::string& rel : all)
        if (std::any_of(kind.extensions.begin(), kind.extensions.end(),
                        [&](std::string_view ext) { return HasExtension(rel, ext); }))
            picked.push_back(Fmt("{0}/{1}", kind.folder, rel));
    // With two pictures and one text file in the folder, the picture row logs 3; the other rows
    // would count just the files they pick.
    ZLog::LogFormat(kind.logFormat, kind.countEveryFile ? all.size() : picked.size());
    return picked;
}

}  // namespace

eng::Routine ResRef::LoadTestRes() {
    // Leaves before the flag is set, so on a phone nothing that waits for it is held up.
    if (ScreenAdapter::IsMobile()) co_return;
    Instance().IsLoadingTestRes = true;
    for (const TestResKind& kind : kTestResKinds)
        if (!eng::WorkFolder::Exists(kind.folder)) eng::WorkFolder::CreateFolder(kind.folder);

    // One file a frame, each read before the next starts.
    for (const TestResKind& kind : kTestResKinds) {
        // The file list of a kind is taken once, when its turn comes, and held across the waits; a
        // file added while it is being worked through is not seen.
        for (const std::string& rel : TestFiles(kind)) {
            if (auto path = eng::WorkFolder::Resolve(rel))
                kind.load(*path, ShortName(rel));
            else
                ZLog::WarnFormat("ResRef.LoadTestRes skipped {0}, unsafe file name", rel);
            // Also reached for a skipped file, so three files take three frames whatever becomes
            // of them.
            co_await eng::NextFrame();
        }
    }

    // A missing or empty file leaves _config as it is. Otherwise the whole map is replaced, so no
    // earlier pair survives.
    if (auto text = eng::WorkFolder::ReadText(kConfigFile); text && !text->empty())
        Instance()._config = ParseConfigText(*text);
    // Cleared last, so that whoever waits for the flag finds the settings in place as well as the
    // files.
    Instance().IsLoadingTestRes = false;
}
