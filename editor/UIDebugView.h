#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the debug panel's template (KTV_UI_DEBUG).
class UIDebugViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kUnlockLvInput = "main_rect/unlock_lv_input";
    static constexpr const char* kUnlockLvTxt = "main_rect/unlock_lv_input/unlock_lv_txt";
    static constexpr const char* kLocateLvInput = "main_rect/locate_lv_input";
    static constexpr const char* kLocateLvTxt = "main_rect/locate_lv_input/locate_lv_txt";
    static constexpr const char* kCollectActivityInput = "main_rect/collect_activity_input";
    static constexpr const char* kCollectActivityTxt = "main_rect/collect_activity_input/collect_activity_txt";
    static constexpr const char* kSeasonCollectInput = "main_rect/season_collect_input";
    static constexpr const char* kSeasonCollectTxt = "main_rect/season_collect_input/season_collect_txt";
    static constexpr const char* kTestTypeInput = "main_rect/test_type_input";
    static constexpr const char* kTestTypeTxt = "main_rect/test_type_input/test_type_txt";
    static constexpr const char* kRecordInput = "main_rect/record_input";
    static constexpr const char* kRecordTxt = "main_rect/record_input/record_txt";
    static constexpr const char* kReplayBtn = "main_rect/record_input/replay_btn";
    static constexpr const char* kShowFpsBtn = "main_rect/show_fps_btn";
    static constexpr const char* kShowFpsTxt = "main_rect/show_fps_btn/show_fps_txt";
    static constexpr const char* kShowFuncBtn = "main_rect/show_func_btn";
    static constexpr const char* kShowFuncTxt = "main_rect/show_func_btn/show_func_txt";
    static constexpr const char* kShowDebugInfoBtn = "main_rect/show_debug_info_btn";
    static constexpr const char* kShowDebugInfoTxt = "main_rect/show_debug_info_btn/show_debug_info_txt";
    static constexpr const char* kShowSmartHintBtn = "main_rect/show_smart_hint_btn";
    static constexpr const char* kShowSmartHintTxt = "main_rect/show_smart_hint_btn/show_smart_hint_txt";
    static constexpr const char* kLogDescTxt = "main_rect/log_desc_txt";
    static constexpr const char* kDebugLogBtn = "main_rect/debug_log_btn";
    static constexpr const char* kDebugLogTxt = "main_rect/debug_log_btn/debug_log_txt";
    static constexpr const char* kWarnLogBtn = "main_rect/warn_log_btn";
    static constexpr const char* kWarnLogTxt = "main_rect/warn_log_btn/warn_log_txt";
    static constexpr const char* kErrorLogBtn = "main_rect/error_log_btn";
    static constexpr const char* kErrorLogTxt = "main_rect/error_log_btn/error_log_txt";
    static constexpr const char* kAlphaSlider = "main_rect/alpha_slider";
    static constexpr const char* kAlphaSliderTxt = "main_rect/alpha_slider/alpha_slider_txt";
    static constexpr const char* kExportLevelRefBtn = "main_rect/export_level_ref_btn";
    static constexpr const char* kExportLevelRefTxt = "main_rect/export_level_ref_btn/export_level_ref_txt";
    static constexpr const char* kClearDataBtn = "main_rect/clear_data_btn";
    static constexpr const char* kClearDataTxt = "main_rect/clear_data_btn/clear_data_txt";
    static constexpr const char* kShowDebugAdsBtn = "main_rect/show_debug_ads_btn";
    // The check mark under each toggle button.
    static constexpr const char* kFlag = "flag";
};

// The developers' hidden panel (UIId Debug), opened by eight quick taps in the settings popup:
// unlock or show a level on the map, feed pending collect and season items to the home's
// fly-ins, the A/B test type, the replay of a pasted shot record, the debug overlay's switches
// and transparency, the smart hint, the log levels, the export of which levels use which kinds,
// clear data and the ad SDK's mediation debugger. Its labels are fixed Chinese texts.
class UIDebugView : public UIDebugViewBinding {
public:
    // The element list written in the working folder, and the setting naming the level folder
    // it reads (the packaged "Levels" folder by default).
    static constexpr const char* kExportFileName = "关卡元素引用.txt";
    static constexpr const char* kLevelFolderSetting = "DebugLevelFolder";

    void OnInit() override;
    void OnShow() override;

    void Close();
    void UnlockLevel(std::string_view text);
    void LocateLevel(std::string_view text);
    void SetTestType(std::string_view text);
    // Only while the collect activity runs / the season runs; see the .cpp.
    static void SetCollectActivityCount(int count);
    static void SetSeasonCollectCount(int count);
    // The pasted record, checked whole: a scene switch only when the replay entry accepts it.
    bool ReplayRecord(std::string_view text);
    void ToggleShowFPS();
    void ToggleShowFunc();
    void ToggleShowDebugInfo();
    void ToggleSmartHint();
    void ToggleLogLevel();
    void ToggleWarnLevel();
    void ToggleErrorLevel();
    static void SetAlpha(float value);
    // Writes the element list; false when it wrote nothing (a phone, no level folder, a failed write).
    bool ExportLevelElementRefs();
    void ClearData();
    static void ShowAdsDebugger();

    // A level number of a field: a whole number (0 otherwise) clamped to 1 .. the level count.
    static int _parseLevel(std::string_view text);
    // The element list of the level files in a folder ("ktv_<n>.txt"); nothing when the folder
    // does not exist.
    static std::optional<std::string> BuildLevelElementRefs(const std::string& folder);

private:
    void _refreshMarks();
    void _setMark(const char* button, bool on);
    std::string _fieldText(const char* input);
};

class UIDebugCtrl : public UICtrl<UIDebugView> {};
