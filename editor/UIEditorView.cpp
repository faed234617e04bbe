/*
 * Runs the level editor's screen: the tool palette, the level's fields and switches, and the lists
 * of weight tables, pocket weights and seeds. The edited values live in EditorMgr; handlers write
 * there, and the Refresh methods copy the model back to the controls. OnInit builds the nodes and
 * binds the handlers once, OnShow picks the first tool, and LoadLevel asks EditorMgr to enter a
 * level. UIEditorCtrl listens while the screen is open and turns events into refreshes, with
 * OnEnterEditor calling RefreshAll. Config and seed rows are reused, so a change in a list must
 * bind them again by index.
 */
#include "editor/UIEditorView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "board/BubbleGrid.h"
#include "board/ItemPool.h"
#include "board/ItemTraits.h"
#include "core/ConfigMgr.h"
#include "core/ExtensionUtil.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ZEventListener.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "editor/EditorFieldText.h"
#include "editor/EditorMgr.h"
#include "editor/EditorSeedItem.h"
#include "editor/UIEditorConfigItem.h"
#include "editor/UIEditorToolItem.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/render/Font.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/MatchLogic.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIEditorViewBinding;

BG_UI_COMPONENT(UIEditorView, "UIEditorView");

void UIEditorView::DescribeFields(ui::FieldSet<UIEditorView>& f) {
    f.Field("DifficultyItemPrefab", &UIEditorView::DifficultyItemPrefab)
        .Field("TargetItemPrefab", &UIEditorView::TargetItemPrefab)
        .Field("CountryItemPrefab", &UIEditorView::CountryItemPrefab)
        .Field("ConfigPrefab", &UIEditorView::ConfigPrefab)
        .Field("SeedPrefab", &UIEditorView::SeedPrefab)
        .Field("ToolItemPrefab", &UIEditorView::ToolItemPrefab);
}

BG_UI_BINDING(UIEditorViewBinding, "KTV_UI_EDITOR",
              {{B::kAutherNameRect, ui::Kind<ui::RectTransform>()},
               {B::kAuthorComfirmBtn, ui::Kind<ui::Button>()},
               {B::kAuthorInput, ui::Kind<ui::InputField>()},
               {B::kBottomRect, ui::Kind<ui::RectTransform>()},
               {B::kBgShowBtn, ui::Kind<ui::Button>()},
               {B::kBgHideGo, ui::Kind<eng::Node>()},
               {B::kBgShowGo, ui::Kind<eng::Node>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kConfigBtn, ui::Kind<ui::Button>()},
               {B::kHeightDownBtn, ui::Kind<ui::Button>()},
               {B::kHeightDownGo, ui::Kind<eng::Node>()},
               {B::kHeightInput, ui::Kind<ui::InputField>()},
               {B::kHeightUpBtn, ui::Kind<ui::Button>()},
               {B::kHeightUpGo, ui::Kind<eng::Node>()},
               {B::kLevelInput, ui::Kind<ui::InputField>()},
               {B::kLevelNextBtn, ui::Kind<ui::Button>()},
               {B::kLevelPreBtn, ui::Kind<ui::Button>()},
               {B::kMovesInput, ui::Kind<ui::InputField>()},
               {B::kSeedConfigBtn, ui::Kind<ui::Button>()},
               {B::kWidthInput, ui::Kind<ui::InputField>()},
               {B::kWidthLeftBtn, ui::Kind<ui::Button>()},
               {B::kWidthLeftGo, ui::Kind<eng::Node>()},
               {B::kWidthRightBtn, ui::Kind<ui::Button>()},
               {B::kWidthRightGo, ui::Kind<eng::Node>()},
               {B::kToolScrollSr, ui::Kind<ui::ScrollRect>()},
               {B::kClearBtn, ui::Kind<ui::Button>()},
               {B::kDifficultBtn, ui::Kind<ui::Button>()},
               {B::kDifficultHardGo, ui::Kind<eng::Node>()},
               {B::kDifficultNormalGo, ui::Kind<eng::Node>()},
               {B::kDifficultVeryHardGo, ui::Kind<eng::Node>()},
               {B::kFoldBtn, ui::Kind<ui::Button>()},
               {B::kFoldDirImg, ui::Kind<ui::Image>()},
               {B::kPocketConfigBtn, ui::Kind<ui::Button>()},
               {B::kSaveBtn, ui::Kind<ui::Button>()},
               {B::kShowSubBtn, ui::Kind<ui::Button>()},
               {B::kHideSubGo, ui::Kind<eng::Node>()},
               {B::kShowSubGo, ui::Kind<eng::Node>()},
               {B::kTryBtn, ui::Kind<ui::Button>()},
               {B::kEditorToolRect, ui::Kind<ui::RectTransform>()},
               {B::kConfigRect, ui::Kind<ui::RectTransform>()},
               {B::kConfigBottomRect, ui::Kind<ui::RectTransform>()},
               {B::kConfigAddBtn, ui::Kind<ui::Button>()},
               {B::kConfigCloseBtn, ui::Kind<ui::Button>()},
               {B::kGuideInput, ui::Kind<ui::InputField>()},
               {B::kConfigSr, ui::Kind<ui::ScrollRect>()},
               {B::kConfigContentRect, ui::Kind<ui::RectTransform>()},
               {B::kConfigTopRect, ui::Kind<ui::RectTransform>()},
               {B::kPocketConfigRect, ui::Kind<ui::RectTransform>()},
               {B::kPocketConfigBottomRect, ui::Kind<ui::RectTransform>()},
               {B::kPocketConfigCloseBtn, ui::Kind<ui::Button>()},
               {B::kPocketConfigTopRect, ui::Kind<ui::RectTransform>()},
               {B::kPocketConfigsRect, ui::Kind<ui::RectTransform>()},
               {B::kSeedRect, ui::Kind<ui::RectTransform>()},
               {B::kSeedBottomRect, ui::Kind<ui::RectTransform>()},
               {B::kCountryBtn, ui::Kind<ui::Button>()},
               {B::kCountrySelectorRect, ui::Kind<ui::RectTransform>()},
               {B::kCountryTxt, ui::Kind<ui::Text>()},
               {B::kSeedAddBtn, ui::Kind<ui::Button>()},
               {B::kSeedCloseBtn, ui::Kind<ui::Button>()},
               {B::kSeedSr, ui::Kind<ui::ScrollRect>()},
               {B::kSeedContentRect, ui::Kind<ui::RectTransform>()},
               {B::kSeedTopRect, ui::Kind<ui::RectTransform>()},
               {B::kTopRect, ui::Kind<ui::RectTransform>()},
               {B::kDifficultyTxt, ui::Kind<ui::Text>()},
               {B::kDifficultySelectorRect, ui::Kind<ui::RectTransform>()},
               {B::kNameTxt, ui::Kind<ui::Text>()},
               {B::kScoreInput, ui::Kind<ui::InputField>()},
               {B::kTargetCntTxt, ui::Kind<ui::Text>()},
               {B::kTargetImg, ui::Kind<ui::Image>()},
               {B::kTargetSelectorRect, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(Editor, UIEditorCtrl);

namespace {

// Initialised only for its side effect, registering the hook at start-up. _countryNames is static
// and outlives a view, so the hook is what empties it on a reset.
const bool kResetRegistered = [] {
    eng::RegisterResetHook([] { UIEditorView::_countryNames.clear(); });
    return true;
}();


// A click without the common button sound (the editor's controls play none).
void OnClick(eng::Node* n, std::function<void()> fn) {
    if (ZEventListener* l = ZEventListener::Get(n)) l->OnClick = std::move(fn);
}

// The seed list of the chosen country, or null when no entry of Seeds bears that name. The pointer
// leads into the model itself, so sorting or inserting through it changes what the editor holds;
// it should be fetched again after Seeds changes.
std::vector<EditorSeedEntry>* SelectedSeedList() {
    EditorMgr& editor = EditorMgr::Instance();
    for (auto& [country, list] : editor.Seeds)
        if (country == editor.SelectedCountry) return &list;
    return nullptr;
}

}  // namespace

// ---- Palette ----

float UIEditorView::PaletteHeight(int buttons) {
    if (buttons <= 0) return 0;
    // Rounds up, so one tool beyond a full row opens a new row. The gaps lie only between rows: 3
    // rows take 3 tool sizes and 2 gaps.
    const int rows = (buttons + kToolsPerRow - 1) / kToolsPerRow;
    return rows * kToolSize + (rows - 1) * kToolGap;
}

// The delete tools come first, then the paintable kinds by trait group. The sort is stable, so
// within a group the kinds keep the order of EditorToolNames.
std::vector<EditorTool> UIEditorView::PaletteTools() {
    std::vector<EditorTool> tools = {EditorTool::Delete, EditorTool::DeleteSub};
    std::vector<std::pair<int, EditorTool>> painted;
    for (const auto& row : EditorToolNames()) {
        const ItemType kind = EditorToolKind(row.value);
        if (kind == ItemType::None) continue;  // the two delete tools, BlackHoleClose
        painted.push_back({static_cast<int>(TraitsOf(kind).Group), row.value});
    }
    std::stable_sort(painted.begin(), painted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [group, tool] : painted) tools.push_back(tool);
    return tools;
}

void UIEditorView::_buildPalette() {
    ui::RectTransform* rect = Get<ui::RectTransform>(kEditorToolRect);
    // A rectangle that already has children is left as it is, which keeps a second call from
    // doubling the palette.
    if (!rect || !ToolItemPrefab || !rect->node()->children().empty()) return;
    for (EditorTool tool : PaletteTools()) {
        eng::Node* n = ToolItemPrefab.Instantiate(rect->node());
        if (!n) return;
        n->setName(std::string("tool_") + ToString(tool));
        auto* item = n->GetOrAddComponent<UIEditorToolItem>();
        item->Tool = tool;
        // The slot's tint tells the kind's group at a glance.
        static constexpr uint32_t kGroupTints[] = {0xffd3d3ff, 0xd8f0ffff, 0xe6dcffff, 0xfff1c2ff, 0xffe0f0ff, 0xffd6b0ff,
                                                   0xd6f5d6ff, 0xc9ced9ff, 0xe0f7f2ff, 0xcfe0ffff, 0xfff6a8ff};
        const ItemType kind = EditorToolKind(tool);
        // Tools without a kind use group 0's tint. The remainder wraps larger groups round the 11
        // tints: group 12 takes tint 1.
        const int group = kind == ItemType::None ? 0 : static_cast<int>(TraitsOf(kind).Group);
        if (auto* img = n->GetComponent<ui::Image>()) img->setColor(eng::Color::FromRgba8(kGroupTints[group % 11]));
        if (tool == EditorTool::Delete || tool == EditorTool::DeleteSub)
            if (eng::Node* t = n->Find("label_txt")) {
                ExtensionUtil::SetShown(t, true);
                if (auto* text = t->GetComponent<ui::Text>()) text->setText(tool == EditorTool::Delete ? "删除" : "删子");
            }
    }
}

void UIEditorView::_fillPaletteIcons() {
    // The items are made as the editor paints them (placeholders kept), so only once it runs.
    if (_iconsFilled || !MatchLogic::Instance().IsEditorMode()) return;
    // Set before the loop, because ShowKindIcon adds nodes on each run and RefreshAll comes here
    // at each entry into the editor.
    _iconsFilled = true;
    for (UIEditorToolItem* item : _toolItems) {
        const ItemType kind = EditorToolKind(item->Tool);
        if (kind == ItemType::None) continue;
        if (ItemPool::HasPool(kind) && item->ShowKindIcon()) continue;
        // A kind whose class has not landed (or that shows no picture) shows its name.
        if (eng::Node* t = item->node()->Find("label_txt")) {
            ExtensionUtil::SetShown(t, true);
            if (auto* text = t->GetComponent<ui::Text>()) {
                text->setText(ToString(item->Tool));
                text->setWrap(true);
                text->setBestFit(true);
                text->setBestFitRange(8, 16);
            }
        }
    }
}

// Places the buttons row by row from the top left corner, with y going down as negative values. A
// child's index decides its cell: index kToolsPerRow starts the second row at column 0.
void UIEditorView::_layoutPalette() {
    ui::RectTransform* rect = Get<ui::RectTransform>(kEditorToolRect);
    if (!rect) return;
    int i = 0;
    for (const auto& child : rect->node()->children()) {
        if (ui::RectTransform* rt = ui::RectTransform::Of(child.get())) {
            const int col = i % kToolsPerRow, row = i / kToolsPerRow;
            rt->setAnchors({0, 1}, {0, 1});
            rt->setPivot({0, 1});
            rt->setAnchoredPosition({col * (kToolSize + kToolGap), -row * (kToolSize + kToolGap)});
        }
        // Counted even for a child without a RectTransform, so its cell stays empty and the height
        // still includes it.
        ++i;
    }
    rect->setSizeDelta({rect->sizeDelta().x, PaletteHeight(i)});
}

// Needs the palette's children, so it runs after _buildPalette. The list it fills is what
// SelectTool and _fillPaletteIcons walk; a child without a UIEditorToolItem is left out of it.
void UIEditorView::_bindToolItems() {
    _toolItems.clear();
    ui::RectTransform* rect = Get<ui::RectTransform>(kEditorToolRect);
    ui::ScrollRect* scroll = Get<ui::ScrollRect>(kToolScrollSr);
    if (!rect) return;
    for (const auto& child : rect->node()->children()) {
        auto* item = child->GetComponent<UIEditorToolItem>();
        if (!item) continue;
        if (scroll) ZEventListener::ForwardDrag(child.get(), scroll);
        OnClick(child.get(), [this, item] { SelectTool(item->Tool); });
        _toolItems.push_back(item);
    }
}

// Sets the painting tool in the model and then every button's frame, so the frame of the former
// tool goes out in the same pass.
void UIEditorView::SelectTool(EditorTool tool) {
    EditorMgr::Instance().Tool = tool;
    for (UIEditorToolItem* item : _toolItems) item->SetSelected(item->Tool == tool);
}

// ---- Selectors ----

void UIEditorView::_buildDifficultyList() {
    ui::RectTransform* selector = Get<ui::RectTransform>(kDifficultySelectorRect);
    if (!DifficultyItemPrefab || !selector) return;
    for (size_t k = 0; k < DifficultyRateLabels.size(); ++k) {
        eng::Node* n = DifficultyItemPrefab.Instantiate(selector->node());
        ui::RectTransform* rt = ui::RectTransform::Of(n);
        if (!rt) return;
        const eng::Vec2 size = rt->sizeDelta();
        const float a = size.y * kRateScale;
        if (k == 0) selector->setSizeDelta({size.x * kRateScale, a * 12});
        n->setName("rate_" + std::to_string(k));
        // Each row lies one scaled height below the last, starting half a height down: row 0 at
        // -0.5a, row 3 at -3.5a.
        rt->setAnchoredPosition({0, -a * (static_cast<float>(k) + 0.5f)});
        n->setLocalScale(kRateScale);
        if (auto* t = n->GetComponentInChildren<ui::Text>(true)) t->setText(DifficultyRateLabels[k]);
        // The lambda keeps k by value, since the loop variable is gone when the click comes. It
        // stores the index, not the label; RefreshAll turns the index back into the label.
        OnClick(n, [this, k] {
            EditorMgr::Instance().DifficultyRate = static_cast<int>(k);
            if (auto* t = Get<ui::Text>(kDifficultyTxt)) t->setText(DifficultyRateLabels[k]);
            ExtensionUtil::SetShown(Find(kDifficultySelectorRect), false);
        });
    }
}

void UIEditorView::_buildTargetList() {
    ui::RectTransform* selector = Get<ui::RectTransform>(kTargetSelectorRect);
    if (!TargetItemPrefab || !selector) return;
    int i = 0;
    eng::Vec2 size;
    for (const auto& row : CollectTypeNames()) {
        const int v = static_cast<int>(row.value);
        // None and the values 1001 to 2000 are not offered as goals. The row counter i moves only
        // for a created row, so the skipped ones leave no gap.
        if (row.value == CollectType::None || (v >= 1001 && v <= 2000)) continue;
        eng::Node* n = TargetItemPrefab.Instantiate(selector->node());
        ui::RectTransform* rt = ui::RectTransform::Of(n);
        if (!rt) return;
        size = rt->sizeDelta();
        n->setName(std::string("goal_") + row.name);
        rt->setAnchoredPosition({0, -size.y * (static_cast<float>(i) + 0.5f)});
        if (eng::Node* show = n->Find("show"))
            if (auto* img = show->GetComponent<ui::Image>()) img->setSprite(ResRef::GetGoalSprite(row.value));
        const CollectType kind = row.value;
        OnClick(n, [this, kind] {
            EditorMgr::Instance().CollectType = kind;
            RefreshTarget();
            ExtensionUtil::SetShown(Find(kTargetSelectorRect), false);
        });
        ++i;
    }
    selector->setSizeDelta({size.x, size.y * static_cast<float>(i)});
}

void UIEditorView::_buildCountryList() {
    ui::RectTransform* selector = Get<ui::RectTransform>(kCountrySelectorRect);
    if (!CountryItemPrefab || !selector) return;
    // Emptied first, since the vector is shared by all instances of the view. Without a seed
    // policy it stays empty and no rows are made.
    _countryNames.clear();
    if (RandomSeedData* policy = SDKInterface::GetSeedPolicy())
        for (const auto& c : policy->country) _countryNames.push_back(c.country);
    const float n = static_cast<float>(_countryNames.size());
    for (size_t k = 0; k < _countryNames.size(); ++k) {
        eng::Node* node = CountryItemPrefab.Instantiate(selector->node());
        ui::RectTransform* rt = ui::RectTransform::Of(node);
        if (!rt) return;
        const eng::Vec2 size = rt->sizeDelta();
        if (k == 0) selector->setSizeDelta({size.x, size.y * n});
        node->setName("country_" + _countryNames[k]);
        // Spreads the rows evenly about the middle of the list, first name on top: with 4 rows of
        // height 40, row 0 lies at 80 - 20 = 60 and row 3 at 80 - 140 = -60.
        rt->setAnchoredPosition({0, size.y * n * 0.5f - size.y * (static_cast<float>(k) + 0.5f)});
        if (auto* t = node->GetComponentInChildren<ui::Text>(true)) t->setText(_countryNames[k]);
        // A copy for the click handler, which must not depend on _countryNames: the reset hook may
        // have cleared it.
        const std::string name = _countryNames[k];
        OnClick(node, [this, name] { SelectCountry(name); });
    }
}

// The name must be stored before RefreshSeeds, which finds its list by SelectedCountry.
void UIEditorView::SelectCountry(const std::string& name) {
    EditorMgr::Instance().SelectedCountry = name;
    RefreshSeeds();
    ExtensionUtil::SetShown(Find(kCountrySelectorRect), false);
}

void UIEditorView::_toggle(const char* path) {
    if (eng::Node* n = Find(path)) n->SetActive(!n->activeSelf());
}

// ---- Inputs and buttons ----

void UIEditorView::_onEdit(const char* path, void (UIEditorView::*handler)(const std::string&)) {
    // Adds a listener and never removes one, so binding a path twice would run its handler twice
    // for each edit.
    if (auto* in = Get<ui::InputField>(path)) in->onEndEdit.AddListener([this, handler](const std::string& t) { (this->*handler)(t); });
}

// Writes a field without raising onEndEdit; otherwise a refresh of the level field would run
// _onLevel and load the level again.
void UIEditorView::_setInput(const char* path, int value) {
    if (auto* in = Get<ui::InputField>(path)) in->SetTextWithoutNotify(std::to_string(value));
}

// Text that yields no number changes neither the model nor the field. A parsed value is written
// back, so the field shows what was stored and not what was typed.
void UIEditorView::_onScore(const std::string& text) {
    const auto v = EditorFieldText::WholeAbs(text);
    if (!v) return;
    EditorMgr::Instance().MaxScore = *v;
    _setInput(kScoreInput, *v);
}

void UIEditorView::_onLevel(const std::string& text) {
    if (const auto v = EditorFieldText::WholeAbs(text)) LoadLevel(*v);
}

void UIEditorView::_onWidth(const std::string& text) {
    const auto v = EditorFieldText::WholeAbs(text);
    if (!v) return;
    // At least one column is kept: an entry of 0 gives width 1. The goal count is redone
    // afterwards, since it is read from the grid.
    EditorMgr::Instance().SetWidth(std::max(1, *v));
    RefreshTarget();
}

void UIEditorView::_onHeight(const std::string& text) {
    const auto v = EditorFieldText::WholeAbs(text);
    if (!v) return;
    EditorMgr::Instance().SetHeight(std::max(1, *v));
    RefreshTarget();
}

void UIEditorView::_onMoves(const std::string& text) {
    const auto v = EditorFieldText::Whole(text);
    if (!v) return;
    EditorMgr::Instance().Move = *v;
    _setInput(kMovesInput, *v);
}

void UIEditorView::_onGuide(const std::string& text) {
    const auto v = EditorFieldText::Whole(text);
    if (!v) return;
    EditorMgr::Instance().Guide = *v;
    _setInput(kGuideInput, *v);
}

// The index is the field's place in _pocketInputs and is used as the place in PocketWeights. One
// beyond the weights is not stored, and the refresh then puts the model's values back into the
// fields.
void UIEditorView::_onPocket(size_t index, const std::string& text) {
    const auto v = EditorFieldText::WholeAbs(text);
    if (!v) return;
    std::vector<int>& weights = EditorMgr::Instance().PocketWeights;
    if (index < weights.size()) weights[index] = *v;
    _refreshPocketConfig();
}

// Runs once from OnInit, since each call adds further listeners to the inputs. Buttons are
// collected in a table first and bound in one loop; handlers that change a switch also call the
// refresh that redraws it.
void UIEditorView::_bindInputs() {
    // The model is asked for at each press: the view may outlive one model instance.
    static constexpr auto model = []() -> EditorMgr& { return EditorMgr::Instance(); };
    _onEdit(kScoreInput, &UIEditorView::_onScore);
    _onEdit(kLevelInput, &UIEditorView::_onLevel);
    _onEdit(kWidthInput, &UIEditorView::_onWidth);
    _onEdit(kHeightInput, &UIEditorView::_onHeight);
    _onEdit(kMovesInput, &UIEditorView::_onMoves);
    _onEdit(kGuideInput, &UIEditorView::_onGuide);
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {kLevelPreBtn, [this] { LoadLevel(EditorMgr::Instance().Level - 1); }},
        {kLevelNextBtn, [this] { LoadLevel(EditorMgr::Instance().Level + 1); }},
        {kWidthLeftBtn, [this] { model().ExpandLeft = !model().ExpandLeft, RefreshSideFlags(); }},
        {kWidthRightBtn, [this] { model().ExpandRight = !model().ExpandRight, RefreshSideFlags(); }},
        {kHeightUpBtn, [this] { model().ExpandTop = !model().ExpandTop, RefreshSideFlags(); }},
        {kHeightDownBtn, [this] { model().ExpandBottom = !model().ExpandBottom, RefreshSideFlags(); }},
        {kBgShowBtn, [this] { model().ToggleCellMarks(), RefreshMarks(); }},
        {kShowSubBtn, [this] { model().ToggleSubItems(), RefreshMarks(); }},
        {kDifficultBtn,
         [this] {
             EditorMgr& editor = model();
             // Steps through the three difficulties and starts again: 0, 1, 2, then (2 + 1) % 3 =
             // 0.
             editor.Difficulty = static_cast<LevelDifficulty>((static_cast<int>(editor.Difficulty) + 1) % 3);
             RefreshMarks();
         }},
        {kFoldBtn, [this] { ToggleFold(); }},
        {kSaveBtn, [] { model().Save(); }},
        {kTryBtn, [] { model().TestPlay(0, 0); }},
        {kClearBtn, [] { model().ClearAllItems(); }},
        {kCloseBtn, [] { MatchLogic::Instance().QuitToMain(false); }},
        {kConfigBtn, [this] { ExtensionUtil::SetShown(Find(kConfigRect), true); }},
        {kConfigCloseBtn, [this] { ExtensionUtil::SetShown(Find(kConfigRect), false); }},
        {kConfigAddBtn,
         [this] {
             EditorShootWeight config;
             // A Serial of 0 would make the new row a default one, read-only and without a delete
             // button.
             config.Serial = 1;
             model().Configs.push_back(config);
             RefreshConfigs();
         }},
        {kSeedConfigBtn, [this] { ExtensionUtil::SetShown(Find(kSeedRect), true); }},
        {kSeedCloseBtn, [this] { ExtensionUtil::SetShown(Find(kSeedRect), false); }},
        {kSeedAddBtn, [this] { AddSeed(); }},
        {kCountryBtn, [this] { _toggle(kCountrySelectorRect); }},
        {kPocketConfigBtn, [this] { ExtensionUtil::SetShown(Find(kPocketConfigRect), true); }},
        {kPocketConfigCloseBtn, [this] { ExtensionUtil::SetShown(Find(kPocketConfigRect), false); }},
        {kAuthorComfirmBtn, [this] { SetAuthorName(); }},
        {kDifficultyTxt, [this] { _toggle(kDifficultySelectorRect); }},
        {kTargetImg, [this] { _toggle(kTargetSelectorRect); }},
    };
    // Each node gets a click listener whatever its component is, which is why a text and an image
    // can stand in the table.
    for (const auto& [path, fn] : buttons) OnClick(Find(path), fn);
    _pocketInputs.clear();
    if (eng::Node* list = Find(kPocketConfigsRect))
        for (const auto& child : list->children()) {
            ZLog::Log(child->name());
            eng::Node* weight = child->Find("bg/weight");
            auto* in = weight ? weight->GetComponent<ui::InputField>() : nullptr;
            if (!in) continue;
            // Counts the inputs found, not the children: if the second child has no input, the
            // third gets index 1, so the indices stay without gaps.
            const size_t index = _pocketInputs.size();
            in->onEndEdit.AddListener([this, index](const std::string& t) { _onPocket(index, t); });
            _pocketInputs.push_back(in);
        }
}

// ---- Lifecycle ----

void UIEditorView::OnInit() {
    // The base class goes first. After it, _buildPalette must precede _bindToolItems and
    // _layoutPalette, which both walk the palette's children; the icons wait until RefreshAll,
    // when the editor mode runs.
    UIViewBase::OnInit();
    // The labels are Chinese whatever the player's language.
    eng::Font::ForLanguage("zh-Hans");
    eng::Font::ForLanguage("zh-Hans", true);
    _buildPalette();
    _buildDifficultyList();
    _buildTargetList();
    _buildCountryList();
    _bindToolItems();
    _bindInputs();
    _layoutPalette();
}

void UIEditorView::OnShow() {
    // The home's banner would cover the palette's last row; the home shows it again on return.
    AndroidBridge::HideBanner();
    SelectTool(EditorTool::Delete);
    // The name panel comes up as long as no name is stored; SetAuthorName hides it once it has
    // accepted one.
    if (PlayerDataMgr::Instance().GetAuthorName().empty()) ExtensionUtil::SetShown(Find(kAutherNameRect), true);
}

// Turns any number into a level that can be entered. The sign is dropped and 0 becomes 1, so the
// previous button on level 1 loads level 1 again, and -3 loads level 3.
void UIEditorView::LoadLevel(int level) {
    // Widened to 64 bits before the absolute value, because the lowest int has no positive
    // counterpart in int.
    std::int64_t m = std::max<std::int64_t>(1, std::llabs(static_cast<long long>(level)));
    // For level set 1 the limit is one past the last level, which leaves room to make a new one:
    // with 200 levels, 500 becomes 201. Other sets are bounded only by int's range.
    if (ConfigMgr::GetLevelSet(static_cast<int>(std::min<std::int64_t>(m, std::numeric_limits<int>::max()))) == 1)
        m = std::min<std::int64_t>(m, ConfigMgr::Instance().GetLevelCount() + 1);
    EditorMgr::Instance().EnterEditor(static_cast<int>(std::min<std::int64_t>(m, std::numeric_limits<int>::max())));
}

// ---- Refresh ----

void UIEditorView::RefreshAll() {
    EditorMgr& editor = EditorMgr::Instance();
    _fillPaletteIcons();
    // An index outside the labels is brought to the nearest end for display; the stored rate is
    // left unchanged.
    const int rate = std::clamp(editor.DifficultyRate, 0, static_cast<int>(DifficultyRateLabels.size()) - 1);
    if (auto* t = Get<ui::Text>(kDifficultyTxt)) t->setText(DifficultyRateLabels[static_cast<size_t>(rate)]);
    RefreshTarget();
    _setInput(kScoreInput, editor.MaxScore);
    RefreshSideFlags();
    _setInput(kMovesInput, editor.Move);
    _setInput(kGuideInput, editor.Guide);
    _setInput(kLevelInput, editor.Level);
    RefreshMarks();
    RefreshConfigs();
    RefreshSeeds();
    _refreshPocketConfig();
    RefreshName();
}

void UIEditorView::RefreshSideFlags() {
    EditorMgr& editor = EditorMgr::Instance();
    ExtensionUtil::SetShown(Find(kWidthLeftGo), editor.ExpandLeft);
    ExtensionUtil::SetShown(Find(kWidthRightGo), editor.ExpandRight);
    ExtensionUtil::SetShown(Find(kHeightUpGo), editor.ExpandTop);
    ExtensionUtil::SetShown(Find(kHeightDownGo), editor.ExpandBottom);
    // Without a grid the size fields keep their last text.
    if (editor.Grid) {
        _setInput(kWidthInput, editor.Grid->W);
        _setInput(kHeightInput, editor.Grid->H);
    }
}

// The two nodes of a pair are opposites, so exactly one shows: with cell marks on, kBgHideGo is up
// and kBgShowGo is down. The difficulty nodes work likewise, one for each value.
void UIEditorView::RefreshMarks() {
    EditorMgr& editor = EditorMgr::Instance();
    ExtensionUtil::SetShown(Find(kBgShowGo), !editor.ShowCellMarks());
    ExtensionUtil::SetShown(Find(kBgHideGo), editor.ShowCellMarks());
    ExtensionUtil::SetShown(Find(kDifficultNormalGo), editor.Difficulty == LevelDifficulty::Normal);
    ExtensionUtil::SetShown(Find(kDifficultHardGo), editor.Difficulty == LevelDifficulty::Hard);
    ExtensionUtil::SetShown(Find(kDifficultVeryHardGo), editor.Difficulty == LevelDifficulty::VeryHard);
    ExtensionUtil::SetShown(Find(kShowSubGo), !editor.ShowSubItems());
    ExtensionUtil::SetShown(Find(kHideSubGo), editor.ShowSubItems());
}

// The count is taken from the grid each time and not cached, so whoever changes the grid or the
// goal must call this or send OnCalculateCollect. Without a grid it shows 0.
void UIEditorView::RefreshTarget() {
    EditorMgr& editor = EditorMgr::Instance();
    if (auto* img = Get<ui::Image>(kTargetImg)) img->setSprite(ResRef::GetGoalSprite(editor.CollectType));
    if (auto* t = Get<ui::Text>(kTargetCntTxt))
        t->setText(std::to_string(editor.Grid ? editor.Grid->CountGoalItems(editor.CollectType) : 0));
}

void UIEditorView::RefreshName() {
    if (auto* t = Get<ui::Text>(kNameTxt)) t->setText(EditorMgr::Instance().LevelName);
}

namespace {
// A drag on a list row, or on one of its controls, scrolls the list.
void ForwardRowDrags(eng::Node* row, ui::ScrollRect* scroll) {
    if (!scroll) return;
    ZEventListener::ForwardDrag(row, scroll);
    // The controls need their own forwarding, since a press on one of them goes to the control and
    // not to the row.
    std::vector<ui::Selectable*> controls;
    row->GetComponentsInChildren<ui::Selectable>(controls, true);
    for (ui::Selectable* c : controls) ZEventListener::ForwardDrag(c->node(), scroll);
}
}  // namespace

// Rows are added until there is one per table and are never destroyed here, only hidden. With 5
// rows and 3 tables, rows 0 to 2 are bound and rows 3 and 4 are hidden for later use. A delete
// click may still be running inside a row when this is called, so the row must survive.
void UIEditorView::RefreshConfigs() {
    EditorMgr& editor = EditorMgr::Instance();
    ui::RectTransform* content = Get<ui::RectTransform>(kConfigContentRect);
    ui::ScrollRect* scroll = Get<ui::ScrollRect>(kConfigSr);
    while (content && ConfigPrefab && _configItems.size() < editor.Configs.size()) {
        eng::Node* n = ConfigPrefab.Instantiate(content->node());
        auto* row = n ? n->GetOrAddComponent<UIEditorConfigItem>() : nullptr;
        // Stops here when no row could be made; the loop's condition would otherwise stay true for
        // ever.
        if (!row) break;
        n->setName("config_" + std::to_string(_configItems.size()));
        ForwardRowDrags(n, scroll);
        row->Init();
        _configItems.push_back(row);
    }
    for (size_t i = 0; i < _configItems.size(); ++i) {
        UIEditorConfigItem* row = _configItems[i];
        const bool used = i < editor.Configs.size();
        ExtensionUtil::SetShown(row->node(), used);
        if (!used) continue;
        row->SetConfig(static_cast<int>(i));
        if (auto* rt = ui::RectTransform::Of(row->node())) rt->setAnchoredPosition({0, -kConfigRowPitch * static_cast<float>(i)});
    }
    // Counts the tables, not the rows, so hidden rows add no empty space to scroll through.
    if (content) content->setSizeDelta({content->sizeDelta().x, kConfigRowPitch * static_cast<float>(editor.Configs.size())});
}

void UIEditorView::RefreshSeeds() {
    EditorMgr& editor = EditorMgr::Instance();
    if (auto* t = Get<ui::Text>(kCountryTxt)) t->setText(editor.SelectedCountry);
    std::vector<EditorSeedEntry> none;
    std::vector<EditorSeedEntry>* list = SelectedSeedList();
    if (!list) list = &none;
    // Sorts the model's own list by Times, ascending, so row i and entry i are the same seed. An
    // edit of a Times value can therefore move the seed to another row at the next refresh.
    GameUtil::InsertionSort<EditorSeedEntry>(list, [](const EditorSeedEntry& a, const EditorSeedEntry& b) {
        return a.Times < b.Times ? -1 : (a.Times > b.Times ? 1 : 0);
    });
    ui::RectTransform* content = Get<ui::RectTransform>(kSeedContentRect);
    ui::ScrollRect* scroll = Get<ui::ScrollRect>(kSeedSr);
    eng::Vec2 rowSize{0, kSeedRowPitch};
    while (content && SeedPrefab && _seedItems.size() < list->size()) {
        eng::Node* n = SeedPrefab.Instantiate(content->node());
        auto* row = n ? n->GetOrAddComponent<EditorSeedItem>() : nullptr;
        if (!row) break;
        n->setName("seed_" + std::to_string(_seedItems.size()));
        ForwardRowDrags(n, scroll);
        row->Init();
        _seedItems.push_back(row);
    }
    if (!_seedItems.empty())
        if (auto* rt = ui::RectTransform::Of(_seedItems[0]->node())) rowSize = rt->sizeDelta();
    if (content) content->setSizeDelta({rowSize.x, rowSize.y * static_cast<float>(list->size())});
    for (size_t i = 0; i < _seedItems.size(); ++i) {
        EditorSeedItem* row = _seedItems[i];
        const bool used = i < list->size();
        ExtensionUtil::SetShown(row->node(), used);
        if (!used) continue;
        // SetSeed gets only the index, so it must come after the sort.
        row->SetSeed(static_cast<int>(i));
        if (auto* rt = ui::RectTransform::Of(row->node())) rt->setAnchoredPosition({0, -kSeedRowPitch * static_cast<float>(i)});
    }
}

void UIEditorView::_refreshPocketConfig() {
    const std::vector<int>& weights = EditorMgr::Instance().PocketWeights;
    // Seven weights are required; with fewer, the fields keep their text and only an error is
    // logged. Extra weights or extra inputs are ignored by the loop below.
    if (weights.size() < 7) {
        ZLog::Error(kPocketError);
        return;
    }
    for (size_t i = 0; i < 7 && i < _pocketInputs.size(); ++i) _pocketInputs[i]->SetTextWithoutNotify(std::to_string(weights[i]));
}

// Puts an entry of zeros at the front of the chosen country's list. With no matching country
// nothing is added, but the event still goes out; the redraw comes back through UIEditorCtrl and
// RefreshSeeds.
void UIEditorView::AddSeed() {
    if (std::vector<EditorSeedEntry>* list = SelectedSeedList()) list->insert(list->begin(), EditorSeedEntry(0, 0));
    ZEventSystem::Dispatch(EventType::OnEditorRefreshSeeds);
}

void UIEditorView::ToggleFold() {
    ui::RectTransform* bottom = Get<ui::RectTransform>(kBottomRect);
    if (!bottom) return;
    eng::Node* arrow = Find(kFoldDirImg);
    // 450 lies between the two heights, 400 and 600, so the current height itself tells the state
    // and no flag is kept. The y position is set to the same number as the height, so both must
    // change together.
    if (bottom->sizeDelta().y < 450) {
        bottom->setSizeDelta({bottom->sizeDelta().x, 600});
        bottom->setAnchoredPosition({0, 600});
        if (arrow) arrow->setLocalScale(eng::Vec3{1, -1, 1});
    } else {
        bottom->setSizeDelta({bottom->sizeDelta().x, 400});
        bottom->setAnchoredPosition({0, 400});
        if (arrow) arrow->setLocalScale(eng::Vec3{1, 1, 1});
    }
}

// Looks for the table by address, since several tables may share a Serial: each added one starts
// at 1. The pointer is only compared, never read through.
void UIEditorView::RemoveConfig(const EditorShootWeight* config) {
    if (!config) return;
    auto& configs = EditorMgr::Instance().Configs;
    for (auto it = configs.begin(); it != configs.end(); ++it)
        if (&*it == config) {
            configs.erase(it);
            // The erase has made the iterator invalid, so the loop must end here.
            break;
        }
    RefreshConfigs();
}

// Accepts a name of ASCII letters only, after trimming, and stores it in lower case: " Abc "
// becomes "abc", while "ab1" and an empty field are refused with the panel left open.
void UIEditorView::SetAuthorName() {
    auto* in = Get<ui::InputField>(kAuthorInput);
    std::string name = in ? in->text() : std::string();
    // The character is taken as unsigned, because isspace is undefined for negative values, which
    // bytes of UTF-8 text can give.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!name.empty() && blank(static_cast<unsigned char>(name.front()))) name.erase(name.begin());
    while (!name.empty() && blank(static_cast<unsigned char>(name.back()))) name.pop_back();
    const bool letters = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (!letters) {
        ZLog::Error("作者名字不合法");
        return;
    }
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    PlayerDataMgr::Instance().SetAuthorName(name);
    ExtensionUtil::SetShown(Find(kAutherNameRect), false);
}

// ---- Controller ----

void UIEditorCtrl::OnOpen() {
    // Registers one event under this controller as owner. The view is asked for when the event
    // arrives, so an event without a view is dropped.
    auto on = [this](EventType type, std::function<void(UIEditorView&, const EventArgs&)> fn) {
        ZEventSystem::Regist(type, this, ZeventHandler(this, [this, fn](const EventArgs& args) {
                                 if (UIEditorView* view = View()) fn(*view, args);
                             }));
    };
    on(EventType::OnEnterEditor, [](UIEditorView& v, const EventArgs&) { v.RefreshAll(); });
    on(EventType::OnCalculateCollect, [](UIEditorView& v, const EventArgs&) { v.RefreshTarget(); });
    on(EventType::OnEditorDeleteConfig, [](UIEditorView& v, const EventArgs& args) {
        if (!args.empty()) v.RemoveConfig(EventArg<const EditorShootWeight*>(args, 0, nullptr));
    });
    on(EventType::OnEditorCollectTypeChange, [](UIEditorView& v, const EventArgs&) { v.RefreshTarget(); });
    on(EventType::OnEditorSave, [](UIEditorView& v, const EventArgs&) { v.RefreshName(); });
    on(EventType::OnEditorRefreshSeeds, [](UIEditorView& v, const EventArgs&) { v.RefreshSeeds(); });
}

// Must name the same six events as OnOpen; one left out would keep a handler that refers to this
// controller.
void UIEditorCtrl::OnClose() {
    for (EventType type : {EventType::OnEnterEditor, EventType::OnCalculateCollect, EventType::OnEditorDeleteConfig,
                           EventType::OnEditorCollectTypeChange, EventType::OnEditorSave, EventType::OnEditorRefreshSeeds})
        ZEventSystem::Unregist(type, this);
}
