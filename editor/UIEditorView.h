/*
 * Declares the level editor's screen in three layers: a base class that holds node paths as
 * compile-time strings, a view that inherits them and works on the nodes they name, and a
 * controller typed on that view. Edits enter the view as text through private handlers that share
 * one signature, so a single helper can attach them by path. The public Refresh methods redraw
 * separate parts, which lets both the view's own controls and the controller's events update a
 * part without rebuilding the rest. Created rows and buttons are tracked in vectors of raw
 * pointers, exposed read-only through accessors.
 */
#pragma once
#include <array>
#include <string>
#include <vector>

#include "editor/EditorTool.h"
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// Just pointers to these types appear below, so forward declarations are enough and their headers
// stay out of each file that includes this one. Code that reads their members has to include the
// real definitions.
struct EditorShootWeight;
class UIEditorToolItem;
class UIEditorConfigItem;
class EditorSeedItem;
namespace eng::ui {
// Declared inside eng::ui on purpose: the same line at global scope would introduce a different,
// unrelated type, and _pocketInputs would no longer match the engine's InputField.
class InputField;
}

// The node paths of the editor view's template (KTV_UI_EDITOR).
class UIEditorViewBinding : public UIViewBase {
public:
    // Paths are plain strings, so the compiler cannot notice when one stops matching the template.
    // Node names have to agree letter for letter, spelling included; changing a name here without
    // changing the template, or the reverse, breaks the lookup at run time.
    static constexpr const char* kAutherNameRect = "auther_name_rect";
    static constexpr const char* kAuthorComfirmBtn = "auther_name_rect/main/author_comfirm_btn";
    static constexpr const char* kAuthorInput = "auther_name_rect/main/author_input";
    static constexpr const char* kBottomRect = "bottom_rect";
    static constexpr const char* kBgShowBtn = "bottom_rect/bottom_info/bg_show_btn";
    // This node and bg_show_go lie beneath the button itself, so renaming or moving bg_show_btn
    // changes three paths. The other nested button paths follow the same rule.
    static constexpr const char* kBgHideGo = "bottom_rect/bottom_info/bg_show_btn/bg_hide_go";
    static constexpr const char* kBgShowGo = "bottom_rect/bottom_info/bg_show_btn/bg_show_go";
    static constexpr const char* kCloseBtn = "bottom_rect/bottom_info/close_btn";
    static constexpr const char* kConfigBtn = "bottom_rect/bottom_info/config_btn";
    static constexpr const char* kHeightDownBtn = "bottom_rect/bottom_info/height_down_btn";
    static constexpr const char* kHeightDownGo = "bottom_rect/bottom_info/height_down_btn/height_down_go";
    static constexpr const char* kHeightInput = "bottom_rect/bottom_info/height_input";
    static constexpr const char* kHeightUpBtn = "bottom_rect/bottom_info/height_up_btn";
    static constexpr const char* kHeightUpGo = "bottom_rect/bottom_info/height_up_btn/height_up_go";
    static constexpr const char* kLevelInput = "bottom_rect/bottom_info/level_input";
    static constexpr const char* kLevelNextBtn = "bottom_rect/bottom_info/level_next_btn";
    static constexpr const char* kLevelPreBtn = "bottom_rect/bottom_info/level_pre_btn";
    static constexpr const char* kMovesInput = "bottom_rect/bottom_info/moves_input";
    static constexpr const char* kSeedConfigBtn = "bottom_rect/bottom_info/seed_config_btn";
    static constexpr const char* kWidthInput = "bottom_rect/bottom_info/width_input";
    static constexpr const char* kWidthLeftBtn = "bottom_rect/bottom_info/width_left_btn";
    static constexpr const char* kWidthLeftGo = "bottom_rect/bottom_info/width_left_btn/width_left_go";
    static constexpr const char* kWidthRightBtn = "bottom_rect/bottom_info/width_right_btn";
    static constexpr const char* kWidthRightGo = "bottom_rect/bottom_info/width_right_btn/width_right_go";
    // Two branches hang below this node: scroll_btns with the action buttons, and viewport with
    // the palette. The buttons are therefore not part of the content inside the viewport.
    static constexpr const char* kToolScrollSr = "bottom_rect/tool_scroll_sr";
    static constexpr const char* kClearBtn = "bottom_rect/tool_scroll_sr/scroll_btns/clear_btn";
    static constexpr const char* kDifficultBtn = "bottom_rect/tool_scroll_sr/scroll_btns/difficult_btn";
    static constexpr const char* kDifficultHardGo = "bottom_rect/tool_scroll_sr/scroll_btns/difficult_btn/difficult_hard_go";
    static constexpr const char* kDifficultNormalGo = "bottom_rect/tool_scroll_sr/scroll_btns/difficult_btn/difficult_normal_go";
    static constexpr const char* kDifficultVeryHardGo =
        "bottom_rect/tool_scroll_sr/scroll_btns/difficult_btn/difficult_very_hard_go";
    static constexpr const char* kFoldBtn = "bottom_rect/tool_scroll_sr/scroll_btns/fold_btn";
    static constexpr const char* kFoldDirImg = "bottom_rect/tool_scroll_sr/scroll_btns/fold_btn/fold_dir_img";
    static constexpr const char* kPocketConfigBtn = "bottom_rect/tool_scroll_sr/scroll_btns/pocket_config_btn";
    static constexpr const char* kSaveBtn = "bottom_rect/tool_scroll_sr/scroll_btns/save_btn";
    static constexpr const char* kShowSubBtn = "bottom_rect/tool_scroll_sr/scroll_btns/show_sub_btn";
    static constexpr const char* kHideSubGo = "bottom_rect/tool_scroll_sr/scroll_btns/show_sub_btn/hide_sub_go";
    static constexpr const char* kShowSubGo = "bottom_rect/tool_scroll_sr/scroll_btns/show_sub_btn/show_sub_go";
    static constexpr const char* kTryBtn = "bottom_rect/tool_scroll_sr/scroll_btns/try_btn";
    static constexpr const char* kEditorToolRect = "bottom_rect/tool_scroll_sr/viewport/editor_tool_rect";
    // A path without a slash starts a top-level branch. This panel, pocket_config_rect and
    // seed_rect are siblings of bottom_rect, even though the buttons named after them sit inside
    // bottom_rect.
    static constexpr const char* kConfigRect = "config_rect";
    static constexpr const char* kConfigBottomRect = "config_rect/config_bottom_rect";
    static constexpr const char* kConfigAddBtn = "config_rect/config_bottom_rect/config_add_btn";
    static constexpr const char* kConfigCloseBtn = "config_rect/config_bottom_rect/config_close_btn";
    static constexpr const char* kGuideInput = "config_rect/config_bottom_rect/guide_input";
    static constexpr const char* kConfigSr = "config_rect/config_sr";
    static constexpr const char* kConfigContentRect = "config_rect/config_sr/viewport/config_content_rect";
    static constexpr const char* kConfigTopRect = "config_rect/config_top_rect";
    static constexpr const char* kPocketConfigRect = "pocket_config_rect";
    static constexpr const char* kPocketConfigBottomRect = "pocket_config_rect/pocket_config_bottom_rect";
    static constexpr const char* kPocketConfigCloseBtn = "pocket_config_rect/pocket_config_bottom_rect/pocket_config_close_btn";
    static constexpr const char* kPocketConfigTopRect = "pocket_config_rect/pocket_config_top_rect";
    static constexpr const char* kPocketConfigsRect = "pocket_config_rect/pocket_configs_rect";
    static constexpr const char* kSeedRect = "seed_rect";
    static constexpr const char* kSeedBottomRect = "seed_rect/seed_bottom_rect";
    static constexpr const char* kCountryBtn = "seed_rect/seed_bottom_rect/country_btn";
    // The selector is a child of the button, not of the seed panel's bottom strip. The difficulty
    // and target selectors are likewise nested under the text and the image they belong to.
    static constexpr const char* kCountrySelectorRect = "seed_rect/seed_bottom_rect/country_btn/country_selector_rect";
    static constexpr const char* kCountryTxt = "seed_rect/seed_bottom_rect/country_btn/country_txt";
    static constexpr const char* kSeedAddBtn = "seed_rect/seed_bottom_rect/seed_add_btn";
    static constexpr const char* kSeedCloseBtn = "seed_rect/seed_bottom_rect/seed_close_btn";
    static constexpr const char* kSeedSr = "seed_rect/seed_sr";
    static constexpr const char* kSeedContentRect = "seed_rect/seed_sr/viewport/seed_content_rect";
    static constexpr const char* kSeedTopRect = "seed_rect/seed_top_rect";
    static constexpr const char* kTopRect = "top_rect";
    static constexpr const char* kDifficultyTxt = "top_rect/difficulty_txt";
    static constexpr const char* kDifficultySelectorRect = "top_rect/difficulty_txt/difficulty_selector_rect";
    static constexpr const char* kNameTxt = "top_rect/name_txt";
    static constexpr const char* kScoreInput = "top_rect/score_input";
    static constexpr const char* kTargetCntTxt = "top_rect/target_cnt_txt";
    static constexpr const char* kTargetImg = "top_rect/target_img";
    static constexpr const char* kTargetSelectorRect = "top_rect/target_img/target_selector_rect";
};

// The level editor's panel over the board (UIId Editor): the top strip (score, name, rate,
// goal), the bottom strip (level, size, moves, panel keys, the palette), the shoot-weight,
// pocket and seed panels and the author prompt. Every control changes EditorMgr at once and
// refreshes its own part; changes made elsewhere arrive through UIEditorCtrl's events. No
// control plays a sound; the labels are fixed Chinese texts.
class UIEditorView : public UIEditorViewBinding {
public:
    // One button plus one gap takes 87.5, so a full row of eight buttons with seven gaps between
    // them spans 8 * 80 + 7 * 7.5 = 692.5.
    static constexpr float kToolSize = 80;
    static constexpr float kToolGap = 7.5f;
    // A partly filled row still counts as a row: 17 buttons need three, the last holding one.
    static constexpr int kToolsPerRow = 8;
    static constexpr float kConfigRowPitch = 100;
    static constexpr float kSeedRowPitch = 50;
    static constexpr float kRateScale = 0.3055556f;
    static constexpr const char* kPocketError = "UIEditorView._refreshPocketConfig failed, invalid pocket config";
    // Index 0 is the random entry, so a numeric label sits one place after its value: index 4
    // reads "3" and index 11 reads "10". The size is part of the type: a thirteenth label does not
    // compile until 12 is raised, while raising it without adding a label leaves a null pointer at
    // the end.
    static constexpr std::array<const char*, 12> DifficultyRateLabels = {"随机", "0", "1", "2", "3", "4",
                                                                         "5",    "6", "7", "8", "9", "10"};
    // The country names of the seed policy, read when the first view is made.
    static inline std::vector<std::string> _countryNames;

    eng::ui::TemplateRef DifficultyItemPrefab;
    eng::ui::TemplateRef TargetItemPrefab;
    eng::ui::TemplateRef CountryItemPrefab;
    eng::ui::TemplateRef ConfigPrefab;
    eng::ui::TemplateRef SeedPrefab;
    // One palette button; the palette holds one per paintable tool, grouped by the kind's group.
    eng::ui::TemplateRef ToolItemPrefab;

    // Static, so it runs without a view instance and can refer to fields just through the set it
    // is given.
    static void DescribeFields(eng::ui::FieldSet<UIEditorView>& f);
    // The palette's height for n buttons, eight to a row.
    static float PaletteHeight(int buttons);
    // The palette's tools in button order: Delete, DeleteSub, then every paintable tool by
    // its kind's group (then by value).
    static std::vector<EditorTool> PaletteTools();

    void OnInit() override;
    void OnShow() override;

    void SelectTool(EditorTool tool);
    void LoadLevel(int level);
    void RefreshAll();
    void RefreshTarget();
    void RefreshName();
    void RefreshConfigs();
    void RefreshSeeds();
    void _refreshPocketConfig();
    void RefreshSideFlags();
    void RefreshMarks();
    void AddSeed();
    // The name is taken by reference. If it refers to an element of _countryNames, that vector
    // must not be changed during the call, or the reference may dangle.
    void SelectCountry(const std::string& name);
    void ToggleFold();
    // The entry is identified by address, so two entries with equal contents can still be told
    // apart.
    void RemoveConfig(const EditorShootWeight* config);
    void SetAuthorName();

    // These accessors return references to the live vectors, not copies. Adding or removing
    // entries while a caller iterates can invalidate its iterators. The vector is const but the
    // items it points to are not.
    const std::vector<UIEditorToolItem*>& ToolItems() const { return _toolItems; }
    const std::vector<UIEditorConfigItem*>& ConfigItems() const { return _configItems; }
    const std::vector<EditorSeedItem*>& SeedItems() const { return _seedItems; }
    const std::vector<eng::ui::InputField*>& PocketInputs() const { return _pocketInputs; }

private:
    void _buildPalette();
    void _buildDifficultyList();
    void _buildTargetList();
    // _countryNames is one static vector shared by all view instances, so a change made through
    // one view shows in the others.
    void _buildCountryList();
    void _bindToolItems();
    void _bindInputs();
    void _setLabels();
    void _layoutPalette();
    void _fillPaletteIcons();
    // The handler type fits _onScore, _onLevel, _onWidth, _onHeight, _onMoves and _onGuide.
    // _onPocket takes an extra index and cannot be passed here directly. The path constants have
    // static storage, so a kept pointer to one stays valid, unlike the c_str() of a temporary
    // string.
    void _onEdit(const char* path, void (UIEditorView::*handler)(const std::string&));
    void _onScore(const std::string& text);
    void _onLevel(const std::string& text);
    void _onWidth(const std::string& text);
    void _onHeight(const std::string& text);
    void _onMoves(const std::string& text);
    void _onGuide(const std::string& text);
    // The index is unsigned: a computed -1 would arrive as a huge value, so a check for negative
    // numbers cannot catch it.
    void _onPocket(size_t index, const std::string& text);
    void _toggle(const char* path);
    void _setInput(const char* path, int value);

    // Raw pointers: clearing these vectors or destroying the view's members does not delete the
    // items. An entry has to leave its vector when its item is destroyed, or the accessors hand
    // out a dangling pointer.
    std::vector<UIEditorToolItem*> _toolItems;
    std::vector<UIEditorConfigItem*> _configItems;
    std::vector<EditorSeedItem*> _seedItems;
    std::vector<eng::ui::InputField*> _pocketInputs;
    // Kept per view, unlike the static _countryNames, so a newly made view starts with false
    // whatever earlier views did.
    bool _iconsFilled = false;
};

// The editor view's controller: takes no arguments; its six events are registered while the
// view is open.
class UIEditorCtrl : public UICtrl<UIEditorView> {
public:
    // Registration here and removal in OnClose form a pair. An event added to one must be added to
    // the other, otherwise it could still reach a view that has been closed.
    void OnOpen() override;
    void OnClose() override;
};
