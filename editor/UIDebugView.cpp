/*
 * Drives the developer panel: its fields and buttons change player data, log levels and the
 * overlay, or start a replay or an export. Most fields act when an edit ends, while the two
 * collect counts wait for Close and the record text for the replay button. The overlay switches
 * take a detour: the panel flips the stored value and sends OnDebugInfoRefreshState,
 * UIDebugInfoCtrl reloads the overlay's copy, and the panel's mark is then set from that copy. The
 * actions are separate methods taking plain text or numbers, so they don't depend on the widgets
 * that call them.
 */
#include "editor/UIDebugView.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "board/ItemDescriptions.h"
#include "core/ConfigMgr.h"
#include "core/ConfigTables.h"
#include "core/EventType.h"
#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ScreenAdapter.h"
#include "core/ZEventListener.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "editor/UIDebugInfoView.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "match/MatchLogic.h"
#include "match/ShootRecorder.h"
#include "platform/AdMediation.h"
#include "platform/AndroidBridge.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
using B = UIDebugViewBinding;

BG_UI_COMPONENT(UIDebugView, "UIDebugView");
BG_UI_BINDING(UIDebugViewBinding, "KTV_UI_DEBUG",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kUnlockLvInput, ui::Kind<ui::InputField>()},
               {B::kUnlockLvTxt, ui::Kind<ui::Text>()},
               {B::kLocateLvInput, ui::Kind<ui::InputField>()},
               {B::kLocateLvTxt, ui::Kind<ui::Text>()},
               {B::kCollectActivityInput, ui::Kind<ui::InputField>()},
               {B::kCollectActivityTxt, ui::Kind<ui::Text>()},
               {B::kSeasonCollectInput, ui::Kind<ui::InputField>()},
               {B::kSeasonCollectTxt, ui::Kind<ui::Text>()},
               {B::kTestTypeInput, ui::Kind<ui::InputField>()},
               {B::kTestTypeTxt, ui::Kind<ui::Text>()},
               {B::kRecordInput, ui::Kind<ui::InputField>()},
               {B::kRecordTxt, ui::Kind<ui::Text>()},
               {B::kReplayBtn, ui::Kind<ui::Button>()},
               {B::kShowFpsBtn, ui::Kind<ui::Button>()},
               {B::kShowFpsTxt, ui::Kind<ui::Text>()},
               {B::kShowFuncBtn, ui::Kind<ui::Button>()},
               {B::kShowFuncTxt, ui::Kind<ui::Text>()},
               {B::kShowDebugInfoBtn, ui::Kind<ui::Button>()},
               {B::kShowDebugInfoTxt, ui::Kind<ui::Text>()},
               {B::kShowSmartHintBtn, ui::Kind<ui::Button>()},
               {B::kShowSmartHintTxt, ui::Kind<ui::Text>()},
               {B::kLogDescTxt, ui::Kind<ui::Text>()},
               {B::kDebugLogBtn, ui::Kind<ui::Button>()},
               {B::kDebugLogTxt, ui::Kind<ui::Text>()},
               {B::kWarnLogBtn, ui::Kind<ui::Button>()},
               {B::kWarnLogTxt, ui::Kind<ui::Text>()},
               {B::kErrorLogBtn, ui::Kind<ui::Button>()},
               {B::kErrorLogTxt, ui::Kind<ui::Text>()},
               {B::kAlphaSlider, ui::Kind<ui::Slider>()},
               {B::kAlphaSliderTxt, ui::Kind<ui::Text>()},
               {B::kExportLevelRefBtn, ui::Kind<ui::Button>()},
               {B::kExportLevelRefTxt, ui::Kind<ui::Text>()},
               {B::kClearDataBtn, ui::Kind<ui::Button>()},
               {B::kClearDataTxt, ui::Kind<ui::Text>()},
               {B::kShowDebugAdsBtn, ui::Kind<ui::Button>()}});
BG_UI_SCREEN(Debug, UIDebugCtrl);

namespace {
// A whole number and nothing else ("12abc", "1.5" and "" are none).
std::optional<int> WholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Reached by text of nothing but spaces as well; " 12 " has become "12" by now.
    if (text.empty()) return std::nullopt;
    return eng::ParseInt32(text);
}

void Notice(std::string_view text) {
    if (UIViewRoot::Instance) UIViewRoot::Instance->ShowNotice(text, false);
}

// A tap that plays no button sound (the replay, the log bits, the export, the ads debugger).
void BindSilent(eng::Node* button, std::function<void()> handler) {
    // Sets the handler on the listener directly instead of going through BindClick. An action that
    // wants the sound after all, such as Close, calls PlayButtonSound itself.
    if (ZEventListener* l = ZEventListener::Get(button)) l->OnClick = std::move(handler);
}
}  // namespace

// Adds listeners to the fields and the slider, so it is meant to run once per view; OnShow does
// the work that is repeated at each opening.
void UIDebugView::OnInit() {
    UIViewBase::OnInit();
    // Developer labels: fixed texts in the CJK font, whatever the player's language.
    const std::pair<const char*, const char*> labels[] = {
        {kTittleTxt, "开发者模式"},         {kUnlockLvTxt, "解锁关卡"},
        {kLocateLvTxt, "定位关卡"},         {kCollectActivityTxt, "收集活动"},
        {kSeasonCollectTxt, "赛季收集"},    {kTestTypeTxt, "测试类型"},
        {kRecordTxt, "录像数据"},           {kShowFpsTxt, "显示FPS"},
        {kShowFuncTxt, "显示功能"},         {kShowDebugInfoTxt, "调试信息"},
        {kShowSmartHintTxt, "随机提示"},    {kLogDescTxt, "日志开关"},
        {kDebugLogTxt, "Debug"},            {kWarnLogTxt, "Warn"},
        {kErrorLogTxt, "Error"},            {kAlphaSliderTxt, "调试窗口透明度"},
        {kExportLevelRefTxt, "导出游戏元素引用"}, {kClearDataTxt, "清除数据(需要重启)"},
    };
    for (const auto& [path, text] : labels)
        if (ui::Text* t = Get<ui::Text>(path)) t->setText(text);

    // Close plays the button sound itself.
    BindSilent(Find(kCloseBtn), [this] { Close(); });
    if (auto* f = Get<ui::InputField>(kUnlockLvInput))
        f->onEndEdit.AddListener([this](const std::string& text) { UnlockLevel(text); });
    if (auto* f = Get<ui::InputField>(kLocateLvInput))
        f->onEndEdit.AddListener([this](const std::string& text) { LocateLevel(text); });
    if (auto* f = Get<ui::InputField>(kTestTypeInput))
        f->onEndEdit.AddListener([this](const std::string& text) { SetTestType(text); });
    // The record is read from its field at the tap, so the field needs no edit handler of its own.
    BindSilent(Find(kReplayBtn), [this] { ReplayRecord(_fieldText(kRecordInput)); });
    BindClick(kShowFpsBtn, [this] { ToggleShowFPS(); });
    BindClick(kShowFuncBtn, [this] { ToggleShowFunc(); });
    BindClick(kShowDebugInfoBtn, [this] { ToggleShowDebugInfo(); });
    BindClick(kShowSmartHintBtn, [this] { ToggleSmartHint(); });
    BindSilent(Find(kDebugLogBtn), [this] { ToggleLogLevel(); });
    BindSilent(Find(kWarnLogBtn), [this] { ToggleWarnLevel(); });
    BindSilent(Find(kErrorLogBtn), [this] { ToggleErrorLevel(); });
    if (auto* s = Get<ui::Slider>(kAlphaSlider)) s->onValueChanged.AddListener([](float v) { SetAlpha(v); });
    BindSilent(Find(kExportLevelRefBtn), [this] { ExportLevelElementRefs(); });
    // Clear data plays the button sound itself.
    BindSilent(Find(kClearDataBtn), [this] { ClearData(); });
    BindSilent(Find(kShowDebugAdsBtn), [] { ShowAdsDebugger(); });
}

// Loads the current values into the panel. They are set without notification, so that showing the
// test type or opacity is not taken for a change made by the developer.
void UIDebugView::OnShow() {
    if (auto* f = Get<ui::InputField>(kTestTypeInput))
        f->SetTextWithoutNotify(std::to_string(AndroidBridge::GetAbTestConfigType()));
    if (auto* s = Get<ui::Slider>(kAlphaSlider)) s->SetValueWithoutNotify(UIDebugInfoView::Alpha);
    _refreshMarks();
}

std::string UIDebugView::_fieldText(const char* input) {
    auto* f = Get<ui::InputField>(input);
    return f ? f->text() : std::string();
}

// The mark is a child of the button, so a missing button or a button without one is passed over.
// SetActive is called just when the state differs.
void UIDebugView::_setMark(const char* button, bool on) {
    eng::Node* b = Find(button);
    if (eng::Node* flag = b ? b->Find(kFlag) : nullptr)
        if (flag->activeSelf() != on) flag->SetActive(on);
}

// Each mark is read from the place that holds the live state: the overlay's static copy, the
// player data for the smart hint, and ZLog for the three log levels.
void UIDebugView::_refreshMarks() {
    _setMark(kShowFpsBtn, UIDebugInfoView::ShowFPS);
    _setMark(kShowFuncBtn, UIDebugInfoView::ShowFunc);
    _setMark(kShowDebugInfoBtn, UIDebugInfoView::ShowDebugInfo);
    _setMark(kShowSmartHintBtn, PlayerDataMgr::Instance().IsDebugShowSmartHint());
    _setMark(kDebugLogBtn, ZLog::IsLevelEnabled(ZLogLevel::Log));
    _setMark(kWarnLogBtn, ZLog::IsLevelEnabled(ZLogLevel::Warn));
    _setMark(kErrorLogBtn, ZLog::IsLevelEnabled(ZLogLevel::Error));
}

int UIDebugView::_parseLevel(std::string_view text) {
    // With no levels configured the count would be 0 and the upper bound of clamp would fall below
    // its lower one, which std::clamp doesn't allow; hence at least 1.
    const int count = std::max(1, ConfigMgr::Instance().GetLevelCount());
    // Any text gives a usable level: with 200 levels, "abc" and "-5" give 1, "57" gives 57 and
    // "999" gives 200.
    return std::clamp(WholeNumber(text).value_or(0), 1, count);
}

// Unlocks level n by recording a result of 0 stars for the level before it: "5" writes level 4.
void UIDebugView::UnlockLevel(std::string_view text) {
    const int n = _parseLevel(text);
    // Level 1 has no level before it. Unreadable text also ends here, because it is parsed as
    // level 1, so a mistyped number changes nothing.
    if (n - 1 <= 0) return;
    PlayerDataMgr::Instance().SetLevelStars(n - 1, 0);
    ZEventSystem::Dispatch(EventType::OnDebugUnlockLv);
}

void UIDebugView::LocateLevel(std::string_view text) {
    // Unlike unlocking, this sends level 1 for text that is not a number.
    ZEventSystem::Dispatch(EventType::OnDebugLocateLv, MakeEventArgs(_parseLevel(text)));
}

void UIDebugView::SetTestType(std::string_view text) {
    // Anything that is not a whole number, an empty field included, selects type 0. The number is
    // not limited to a range here.
    const int value = WholeNumber(text).value_or(0);
    AndroidBridge::SetAbTestConfigType(value);
    PlayerDataMgr::Instance().AbTestType = value;
    // The type is stored in both places and the level reference cleared before the event goes out,
    // so its listeners find the new type and no reference left from the old one.
    ConfigMgr::Instance().ClearLevelReference();
    ZEventSystem::Dispatch(EventType::OnDebugTestTypeChange);
}

// Closing also applies the two collect counts. The screen is told to close first, so a refused
// count doesn't keep the panel open. An empty field means no change and is skipped, while "0" is a
// real count and is applied.
void UIDebugView::Close() {
    PlayButtonSound();
    UIMgr::Instance().Close(UIId::Debug);
    // A field that is not a whole count stops here: it and the fields after it are not applied.
    const std::string collect = _fieldText(kCollectActivityInput);
    if (!collect.empty()) {
        const std::optional<int> n = WholeNumber(collect);
        // "-3" is a whole number but no count, so it is refused together with text such as "1.5".
        if (!n || *n < 0) {
            ZLog::WarnFormat("UIDebugView.Close, collect count {0} is not a whole count", collect);
            return;
        }
        SetCollectActivityCount(*n);
    }
    const std::string season = _fieldText(kSeasonCollectInput);
    if (!season.empty()) {
        const std::optional<int> n = WholeNumber(season);
        if (!n || *n < 0) {
            ZLog::WarnFormat("UIDebugView.Close, season count {0} is not a whole count", season);
            return;
        }
        SetSeasonCollectCount(*n);
    }
}

void UIDebugView::SetCollectActivityCount(int count) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // Without an activity in state 1 there is nothing to add a count to, and the call has no
    // effect.
    if (data.GetActivityCollectState() != 1) return;
    const auto& cycles = ConfigMgr::Instance().GetCollectActivityTable().Cycles;
    // Cycles are numbered from 1 and the table from 0: cycle 1 is row 0. Cycle 0 gives -1 and is
    // caught by the check below, as is a cycle beyond the end of the table.
    const int index = data.GetActivityCollectCycle() - 1;
    if (index < 0 || index >= static_cast<int>(cycles.size())) return;
    {
        // The block ends the batch before the event is sent, so the three values are written as
        // one group and the listeners run outside it.
        PlayerDataMgr::Batch batch;
        data.SetActivityCollectTypeTmp(static_cast<int>(cycles[static_cast<size_t>(index)].GoalKind));
        data.SetActivityCollectCountTmp(count);
        data.SetShouldCheckDoubleCollect(true);
    }
    ZEventSystem::Dispatch(EventType::CheckCollectActivityClaimAward);
}

void UIDebugView::SetSeasonCollectCount(int count) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const SeasonType season = SeasonType::Normal;
    // Needs both a running state in the player data and a current cycle in the configuration.
    if (data.GetSeasonState(season) != 1 || !ConfigMgr::Instance().GetCurSeasonCycle(season)) return;
    {
        // As with the activity, the batch is over before the event goes out. The pending item is
        // taken from the season's current item, so the count and the item it belongs to are set
        // together.
        PlayerDataMgr::Batch batch;
        data.SetSeasonCollectItemTmp(season, data.GetSeasonCollectItem(season));
        data.SetSeasonCollectCountTmp(season, count);
    }
    ZEventSystem::Dispatch(EventType::CheckMainCollect);
}

// Returns true once the replay has started. Empty text is refused silently, because a tap on the
// button with nothing pasted is no faulty record; other failures show a notice.
bool UIDebugView::ReplayRecord(std::string_view text) {
    if (text.empty()) return false;
    // Outside text: the replay entry checks it whole and refuses it with a logged reason.
    const std::optional<ShootRecorder> record = ShootRecorder::FromJson(text);
    // The order matters: StartReplay is called with the record just when the text could be parsed.
    if (!record || !MatchLogic::Instance().StartReplay(*record)) {
        Notice("录像数据无效");
        return false;
    }
    return true;
}

// The stored switch is flipped and the overlay's copy follows through the event, so the mark must
// be set last. It shows the overlay's copy, which changes when the handler of UIDebugInfoCtrl
// runs, and that handler is registered while the overlay is open.
void UIDebugView::ToggleShowFPS() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.SetShowFPS(!data.ShowFPS());
    ZEventSystem::Dispatch(EventType::OnDebugInfoRefreshState);
    _setMark(kShowFpsBtn, UIDebugInfoView::ShowFPS);
}

void UIDebugView::ToggleShowFunc() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.SetDebugShowFunc(!data.DebugShowFunc());
    ZEventSystem::Dispatch(EventType::OnDebugInfoRefreshState);
    _setMark(kShowFuncBtn, UIDebugInfoView::ShowFunc);
}

void UIDebugView::ToggleShowDebugInfo() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.SetShowDebugInfo(!data.ShowDebugInfo());
    ZEventSystem::Dispatch(EventType::OnDebugInfoRefreshState);
    _setMark(kShowDebugInfoBtn, UIDebugInfoView::ShowDebugInfo);
}

// The overlay holds no copy of this switch, so no event is sent and the mark is read straight from
// the player data.
void UIDebugView::ToggleSmartHint() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.SetDebugShowSmartHint(!data.IsDebugShowSmartHint());
    _setMark(kShowSmartHintBtn, data.IsDebugShowSmartHint());
}

// Log levels are kept by ZLog and not in the player data. The three level switches are independent
// bits: turning Log off leaves Warn and Error as they were.
void UIDebugView::ToggleLogLevel() {
    ZLog::SetLevelEnabled(ZLogLevel::Log, !ZLog::IsLevelEnabled(ZLogLevel::Log));
    _setMark(kDebugLogBtn, ZLog::IsLevelEnabled(ZLogLevel::Log));
}

void UIDebugView::ToggleWarnLevel() {
    ZLog::SetLevelEnabled(ZLogLevel::Warn, !ZLog::IsLevelEnabled(ZLogLevel::Warn));
    _setMark(kWarnLogBtn, ZLog::IsLevelEnabled(ZLogLevel::Warn));
}

void UIDebugView::ToggleErrorLevel() {
    ZLog::SetLevelEnabled(ZLogLevel::Error, !ZLog::IsLevelEnabled(ZLogLevel::Error));
    _setMark(kErrorLogBtn, ZLog::IsLevelEnabled(ZLogLevel::Error));
}

// Sets the value alone; the overlay picks it up at its next refresh and clamps it there.
void UIDebugView::SetAlpha(float value) { UIDebugInfoView::Alpha = value; }

// Lists, for each item type, the levels that use it. Returns nullopt when the folder doesn't
// exist, but an empty string when it exists and holds no usable level, so callers can tell the two
// apart. Files that can't be read or parsed are left out and don't stop the run.
std::optional<std::string> UIDebugView::BuildLevelElementRefs(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::path(folder);
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    // Matches the prefix, digits and ".txt" and nothing more, so a copy with "_old" after the
    // number is ignored. The prefix goes into the pattern unescaped and must not contain
    // characters special to a regex.
    static const std::regex kName(std::string("^") + ResRef::kLevelPrefix + "[0-9]+\\.txt$");
    static const std::regex kNumber("\\d+");
    // The map orders the types by number and the sets order the levels. An item that occurs many
    // times in level 7 still lists 7 once, and the output doesn't depend on the order in which the
    // folder is read.
    std::map<int, std::set<int>> levelsOf;  // item type -> level numbers
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        std::smatch m;
        // The search takes the first run of digits in the name, which is the level number as long
        // as the prefix has no digits.
        if (!entry.is_regular_file(ec) || !std::regex_match(name, kName) || !std::regex_search(name, m, kNumber))
            continue;
        const std::optional<int> level = eng::ParseInt32(m.str());
        const std::optional<std::string> text = eng::ReadFileText(entry.path());
        if (!level || !text) continue;
        const std::optional<LevelData> data = ResRef::ParseLevelText(*text);
        // A level without a grid or cells uses no items, and the check must come before the loop
        // that reads them.
        if (!data || !data->Grid || data->Grid->Cells.empty()) continue;
        for (const CellData& cell : data->Grid->Cells)
            for (ItemType type : cell.I)
                if (type != ItemType::None) levelsOf[static_cast<int>(type)].insert(*level);
    }
    std::string out;
    // Writes a description line, a line of levels and a blank line per type. Levels 12, 3 and 7
    // come out as "3, 7, 12", in numeric order because the set holds ints.
    for (const auto& [type, levels] : levelsOf) {
        out += ItemDescriptionOf(static_cast<ItemType>(type));
        out += '\n';
        bool first = true;
        for (int level : levels) {
            if (!first) out += ", ";
            out += std::to_string(level);
            first = false;
        }
        out += "\n\n";
    }
    return out;
}

// Returns true when the file has been written. On mobile it does nothing and shows no message; the
// other failures are logged.
bool UIDebugView::ExportLevelElementRefs() {
    if (ScreenAdapter::IsMobile()) return false;
    // A folder named in the settings wins; without one, the level folder under the resources root
    // is used.
    std::string folder = eng::Settings::GetString(kLevelFolderSetting);
    if (folder.empty()) folder = (eng::Resources::Root() / ResRef::kLevelFolder).string();
    const std::optional<std::string> text = BuildLevelElementRefs(folder);
    if (!text) {
        ZLog::ErrorFormat("UIDebugView.ExportLevelElementRefs failed, no level folder {0}", folder);
        return false;
    }
    const std::filesystem::path out = eng::WorkFolder::Root() / kExportFileName;
    // The notice below is reached just when the write succeeded, so the path it shows belongs to a
    // file that was written.
    if (!eng::WriteFileAtomic(out, *text)) {
        ZLog::ErrorFormat("UIDebugView.ExportLevelElementRefs failed, cannot write {0}", out.string());
        return false;
    }
    Notice(Fmt("已导出{0}", out.string()));
    return true;
}

void UIDebugView::ClearData() {
    PlayButtonSound();
    // Has to come before the marks are refreshed: UIDebugInfoView has registered a reset with
    // PlayerDataMgr that reloads its switches from the erased data, and the marks read those
    // switches.
    PlayerDataMgr::Instance().DeleteAll();
    // The marks follow the erased switches (all off).
    _refreshMarks();
    ZLog::Log("清除数据完成，请重启游戏");
}

void UIDebugView::ShowAdsDebugger() {
    eng::Log::Info("ShowDebugAds");
    // There may be no ad SDK, in which case the tap leaves just the log line above.
    if (AdMediationSdk* sdk = AdMediation::Sdk()) sdk->ShowMediationDebugger();
}
