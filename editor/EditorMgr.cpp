/*
 * Holds the level being edited as a live board plus loose fields, and changes both as the user
 * works. EnterEditor clears the old state, loads a record into the grid and fields, and fits the
 * camera to the board. While registered for updates, each tick moves the camera and then applies
 * the current tool to the cell under a held pointer. Board edits change the grid first, then refit
 * the camera and relink neighbours, and announce OnCalculateCollect so that listeners can count
 * again. TestPlay saves and hands a copy of the record to the match.
 */
#include "editor/EditorMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "board/BubbleCell.h"
#include "board/BubbleCellView.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/LevelLimits.h"
#include "board/SceneRoots.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "editor/EditorTouchReceiver.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "match/MatchLogic.h"
#include "platform/SDKInterface.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

// The board's cells under a new level's default record.
constexpr int kNewWidth = 11;
constexpr int kNewHeight = 11;

// Climbs from the node through its parents, so a collider on a child of the cell view still leads
// to the cell.
BubbleCellView* CellViewOf(eng::Node* node) {
    for (; node; node = node->parent())
        if (auto* view = node->GetComponent<BubbleCellView>()) return view;
    return nullptr;
}

// Looks at the sub item slots, which start at 1; the main item's own type is not tested.
bool HasChainSubItem(const BubbleCell* cell) {
    const Item* main = cell ? cell->GetItem() : nullptr;
    if (!main) return false;
    for (int slot = 1; slot < Item::kSubItemSlots; ++slot)
        if (const Item* sub = main->GetSubItem(slot); sub && Item::IsChainType(sub->GetItemType())) return true;
    return false;
}

// The left (top) share of a size change d: half toward zero when both sides or neither grow.
int FirstShare(int d, bool first, bool second) {
    // For d = 3 with both sides growing the first gets 1 and the caller gives the other 2; for d =
    // -3 the shares are -1 and -2. With just one side on, that side takes all of d.
    if (first == second) return d / 2;
    return first ? d : 0;
}

}  // namespace

// ---- Records ----

EditorShootWeight EditorShootWeight::FromConfig(const ShootWeightConfig& config) {
    EditorShootWeight row;
    row.Serial = config.Serial;
    for (const ShootWeight& w : config.Weights) {
        // Weights of 0 or less are dropped and the first entry of a kind wins: red 2, red 5, blue
        // 0 becomes just red 2. Get still answers 0 for blue.
        if (w.W <= 0) continue;
        const bool known = std::any_of(row.Weights.begin(), row.Weights.end(), [&](const auto& e) { return e.first == w.T; });
        if (!known) row.Weights.emplace_back(w.T, w.W);
    }
    return row;
}

int EditorShootWeight::Get(ItemType kind) const {
    for (const auto& [k, w] : Weights)
        if (k == kind) return w;
    return 0;
}

// Overwrites the kind's entry in place, so the order of the row is kept; a new kind goes to the
// end. A weight of 0 stays as an entry.
void EditorShootWeight::Set(ItemType kind, int weight) {
    for (auto& [k, w] : Weights) {
        if (k == kind) {
            w = weight;
            return;
        }
    }
    Weights.emplace_back(kind, weight);
}

// ---- Entering and loading ----

void EditorMgr::EnterEditor(int level) {
    Clear(false);
    // Must come before FitCamera, which takes its width and height from the loaded grid.
    LoadLevel(level);
    FitCamera();
    ZEventSystem::Dispatch(EventType::OnEnterEditor);
    // The board's bottom just above the bottom panel.
    if (_hasCameraRange && _cameraTop > _cameraBottom) SetCameraY(_cameraBottom);
    // Stored after loading, so the number is remembered even for a level that has no record yet
    // and got the default one.
    PlayerDataMgr::Instance().SetEditorLastLevel(level);
}

// Resets the level's data but not the tool, the camera range or the name and version; LoadLevel
// sets the last two again. The grid is cleared before it is destroyed, and dropPools is passed on
// to it.
void EditorMgr::Clear(bool dropPools) {
    LevelData.reset();
    Level = 0;
    if (Grid) {
        Grid->Clear(dropPools);
        Grid.reset();
    }
    Configs.clear();
    Seeds.clear();
    PocketWeights.clear();
    MaxScore = 0;
    Move = 0;
    Guide = 0;
    SelectedCountry.clear();
}

// Reads the number from the middle of a three-part name: "a_v12_b" gives 12. A name with another
// number of parts gives 0 silently, while three parts without a readable number also log a
// warning.
int EditorMgr::ParseVersion(const std::string& name) {
    if (name.empty()) return 0;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = name.find('_', start)) != std::string::npos; start = at + 1) parts.push_back(name.substr(start, at - start));
    parts.push_back(name.substr(start));
    if (parts.size() != 3) return 0;
    std::string digits;
    for (char c : parts[1])
        if (c != 'v') digits += c;
    int version = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
    // The whole middle part must be digits once each 'v' is taken out, so "v3x" is refused and not
    // read as 3.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        ZLog::WarnFormat("EditorMgr.LoadLevel failed, the name {0} holds no version number; version 0", name);
        return 0;
    }
    return version;
}

EditorLevelRecord EditorMgr::GetLevelData(int level) {
    // A stored record is returned as it is; the rest builds the starting record of a new level, an
    // 11 by 11 grid with three equally likely bubble colours.
    if (auto record = ResRef::LoadLevelData(level, true)) return *record;
    EditorLevelRecord record;
    record.MaxScore = 3500;
    record.Move = 5;
    record.CollectType = ::CollectType::Bubble;
    GridData grid;
    grid.W = kNewWidth;
    grid.H = kNewHeight;
    grid.Parity = true;
    grid.Cells.resize(static_cast<size_t>(GridCellCount(kNewWidth, kNewHeight, true)));
    record.Grid = std::move(grid);
    record.Config.push_back({0, {{ItemType::BubbleRed, 1}, {ItemType::BubbleYellow, 1}, {ItemType::BubbleBlue, 1}}});
    return record;
}

// Adds an empty list for a country asked for the first time. Finish using the returned reference
// before asking for another country, because appending to Seeds may move the lists.
std::vector<EditorSeedEntry>& EditorMgr::SeedsOf(const std::string& country) {
    for (auto& [name, list] : Seeds)
        if (name == country) return list;
    Seeds.emplace_back(country, std::vector<EditorSeedEntry>{});
    return Seeds.back().second;
}

void EditorMgr::LoadLevel(int level) {
    Level = level;
    _showCellMarks = true;
    _showSubItems = true;
    LevelData = GetLevelData(level);
    LevelName = LevelData->Name;
    Version = ParseVersion(LevelName);

    Grid = std::make_unique<BubbleGrid>();
    // A record without grid data leaves the new grid uninitialised by Init, but Grid itself is not
    // null after loading. Chain links are worked out afterwards, once the items are there.
    if (LevelData->Grid) Grid->Init(&*LevelData->Grid);
    Grid->UpdateChainLinks();

    MaxScore = LevelData->MaxScore;
    Move = LevelData->Move;
    Difficulty = LevelData->Difficulty;
    CollectType = LevelData->CollectType;
    DifficultyRate = LevelData->DifficultyRate;
    Guide = LevelData->Guide;
    Configs.clear();
    for (const ShootWeightConfig& config : LevelData->Config) Configs.push_back(EditorShootWeight::FromConfig(config));
    SelectedCountry = "cn";

    Seeds.clear();
    if (const RandomSeedData* policy = SDKInterface::GetSeedPolicy()) {
        for (const RandomSeedCountryData& country : policy->country) {
            // Called before the level is looked up, so a country of the policy gets a list even
            // when it has no seeds for this level.
            std::vector<EditorSeedEntry>& list = SeedsOf(country.country);
            auto entry = std::find_if(country.data.begin(), country.data.end(), [&](const auto& l) { return l.level == level; });
            if (entry == country.data.end()) continue;
            // Flattens the policy into pairs: times 2 with seeds 7 and 9 becomes (2, 7) and (2,
            // 9).
            for (const RandomSeedLevelTimesData& times : entry->data)
                for (int seed : times.seeds) list.emplace_back(times.times, seed);
        }
    }

    // A record without pocket weights gets seven equal ones.
    PocketWeights = LevelData->PocketConfig.empty() ? std::vector<int>(7, 1) : LevelData->PocketConfig;
    ExpandLeft = ExpandRight = ExpandTop = ExpandBottom = true;
}

// ---- Ticks ----

void EditorMgr::StartUpdate() {
    // Registers the tick first, then activates the receiver whose MouseDown flag _updatePaint
    // polls. StopUpdate undoes both and drops the reference, after which painting finds no
    // receiver.
    UpdatableSingleton<EditorMgr>::StartUpdate();
    _touchReceiver.Reset(SceneRoots::Instance().GetEditorTouchReceiver());
    if (EditorTouchReceiverView* touch = _touchReceiver.get()) touch->node()->SetActive(true);
}

void EditorMgr::StopUpdate() {
    UpdatableSingleton<EditorMgr>::StopUpdate();
    if (EditorTouchReceiverView* touch = _touchReceiver.get()) touch->node()->SetActive(false);
    _touchReceiver.Reset(nullptr);
}

void EditorMgr::OnTick() {
    // The camera moves first, so the painted cell is looked up with the camera position of this
    // same frame.
    _updateCamera();
    _updatePaint();
}

// ---- Camera ----

float EditorMgr::CameraY() const {
    eng::Node* node = SceneRoots::Instance().GetCameraTransform();
    return node ? node->localPosition().y : 0;
}

void EditorMgr::SetCameraY(float y) {
    eng::Node* node = SceneRoots::Instance().GetCameraTransform();
    if (!node) return;
    eng::Vec3 p = node->localPosition();
    p.y = y;
    node->setLocalPosition(p);
}

// An orthographic size is half the visible height. With 11 columns of size 1 and a design area
// twice as high as wide, it is 11 * 2 * 0.5 = 11. The range comes last because it is computed from
// this size.
void EditorMgr::FitCamera() {
    const int w = Grid ? Grid->W : 0;
    // The board's width fills the design area's width.
    _orthoSize = w * BubbleGrid::kCellSize * (eng::kDesignHeight / eng::kDesignWidth) * 0.5f;
    if (eng::Camera* camera = SceneRoots::Instance().GetCamera()) camera->orthographicSize = _orthoSize;
    _calcCameraRange();
}

void EditorMgr::_calcCameraRange() {
    UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Editor);
    UIViewBase* view = ctrl ? ctrl->GetView() : nullptr;
    // Without the editor's view or the UI root the earlier range, if there was one, stays in
    // force. EnterEditor and _updateCamera check _hasCameraRange for the case that none was ever
    // computed.
    if (!view || !UIViewRoot::Instance) return;
    eng::ui::RectTransform* top = eng::ui::RectTransform::Of(view->node()->Find("top_rect"));
    eng::ui::RectTransform* bottom = eng::ui::RectTransform::Of(view->node()->Find("bottom_rect"));
    eng::ui::RectTransform* root = UIViewRoot::Instance->GetFrontRoot();
    if (!top || !bottom || !root) return;
    _calcCameraRange(top->size().y, bottom->size().y, root->size().y);
}

// Finds the camera heights at which the board's top, taken as y = 0, touches the top panel and its
// bottom touches the bottom panel. With size 5, panels of 200 and 300 in a root of 1000 and a
// board 12 high, the top is 0.2 * 10 - 5 = -3 and the bottom 5 - 12 - 3 = -10.
void EditorMgr::_calcCameraRange(float topPanel, float bottomPanel, float rootHeight) {
    if (rootHeight <= 0) return;
    const float s = _orthoSize;
    const int h = Grid ? Grid->H : 0;
    _cameraTop = topPanel / rootHeight * 2 * s - s;
    _cameraBottom = s - ((h - 1) * BubbleGrid::kRowFactor + 1) * BubbleGrid::kCellSize - bottomPanel / rootHeight * 2 * s;
    _hasCameraRange = true;
    // Jumps straight into the range, whereas _updateCamera glides back to it.
    const float y = CameraY();
    if (y < _cameraBottom) SetCameraY(_cameraBottom);
    else if (y > _cameraTop) SetCameraY(_cameraTop);
}

void EditorMgr::_updateCamera() {
    eng::Camera* camera = SceneRoots::Instance().GetCamera();
    if (!camera) return;
    using eng::Input;
    using eng::MouseButton;
    if (Input::GetMouseButtonDown(MouseButton::Middle)) {
        _dragStart = Input::mousePosition();
        return;
    }
    if (Input::GetMouseButton(MouseButton::Middle)) {
        const eng::Vec2 now = Input::mousePosition();
        // Start minus current, so the board follows the pointer: dragging up by 2 lowers the
        // camera by 2. The drag itself is not limited; the code below brings the camera back after
        // the button is released.
        const float dy = camera->DesignToWorld(_dragStart).y - camera->DesignToWorld(now).y;
        SetCameraY(CameraY() + dy);
        _dragStart = now;
        return;
    }
    if (!_hasCameraRange) return;
    const float y = CameraY();
    // A board smaller than the gap between the panels has its top limit at or below the bottom
    // one. std::clamp needs ordered limits, so that case is split off and keeps the board's top at
    // the top panel.
    const float target = _cameraTop <= _cameraBottom ? _cameraTop : std::clamp(y, _cameraBottom, _cameraTop);
    if (y == target) return;
    const float step = kCameraSpeed * eng::Time::deltaTime();
    // The last step lands exactly on the target, which makes the equality test above end the
    // movement. With steps of 0.5, a distance of 0.3 is covered at once instead of overshooting.
    SetCameraY(std::abs(target - y) <= step ? target : y + (target > y ? step : -step));
}

// ---- Painting ----

void EditorMgr::_updatePaint() {
    EditorTouchReceiverView* touch = _touchReceiver.get();
    // Runs on each frame the pointer is held, so moving it paints a stroke. Staying on one cell
    // changes nothing more, because _placeItem refuses a kind that is already there.
    if (!touch || !touch->MouseDown) return;
    BubbleCellView* view = _getCellViewUnderPointer();
    if (BubbleCell* cell = view ? view->GetCell() : nullptr) PaintCell(cell);
}

BubbleCellView* EditorMgr::_getCellViewUnderPointer() {
    eng::Camera* camera = SceneRoots::Instance().GetCamera();
    if (!camera) return nullptr;
    const eng::Vec2 world = camera->DesignToWorld(eng::Input::mousePosition());
    // The receiver's own collider covers the board too: the first cell's collider counts.
    std::vector<eng::Collider*> hits;
    eng::Physics::OverlapPointAll(world, hits);
    for (eng::Collider* hit : hits)
        if (BubbleCellView* view = CellViewOf(hit->node()); view && view->GetCell()) return view;
    return nullptr;
}

void EditorMgr::PaintCell(BubbleCell* cell) {
    if (!cell) return;
    // Compares the cell before and after the tool: links are rebuilt for the whole grid just when
    // the cell gains its first chain sub item or loses its last.
    const bool chained = HasChainSubItem(cell);
    _useToolOnCell(cell);
    if (Grid && HasChainSubItem(cell) != chained) Grid->UpdateChainLinks();
}

void EditorMgr::_useToolOnCell(BubbleCell* cell) {
    if (!cell) return;
    switch (Tool) {
        case EditorTool::Delete:
            if (Item* main = cell->GetItem()) {
                ItemPool::Recycle(main);
                ZEventSystem::Dispatch(EventType::OnCalculateCollect);
            }
            return;
        case EditorTool::DeleteSub: {
            Item* main = cell->GetItem();
            if (!main) return;
            bool removed = false;
            // Starts at slot 1 and leaves the main item alone. Each sub item is detached before it
            // goes to the pool, so the main item does not keep a recycled object.
            for (int slot = 1; slot < Item::kSubItemSlots; ++slot) {
                if (Item* sub = main->GetSubItem(slot)) {
                    main->RemoveSubItem(sub);
                    ItemPool::Recycle(sub);
                    removed = true;
                }
            }
            if (removed) ZEventSystem::Dispatch(EventType::OnCalculateCollect);
            return;
        }
        case EditorTool::Antenna:
            _placeItem(cell, ItemType::Antenna);
            // The level's goal changes even when the cell already had an Antenna and nothing was
            // placed.
            CollectType = ::CollectType::Antenna;
            ZEventSystem::Dispatch(EventType::OnEditorCollectTypeChange);
            return;
        default: break;
    }
    // The remaining tools stand for one item kind each; a tool without a kind is logged and
    // changes nothing.
    const ItemType kind = EditorToolKind(Tool);
    if (kind == ItemType::None) {
        ZLog::ErrorFormat("EditorMgr._useToolOnCell failed, unsupport Tool {0}", NameOrNumber(Tool));
        return;
    }
    _placeItem(cell, kind);
}

void EditorMgr::_placeItem(BubbleCell* cell, ItemType kind) {
    if (!cell || kind == ItemType::None) return;
    Item* main = cell->GetItem();
    if (main) {
        if (main->GetItemType() == kind) return;
        // The same kind in a sub slot also counts as placed, which makes repeated painting
        // harmless.
        for (int slot = 1; slot < Item::kSubItemSlots; ++slot)
            if (const Item* sub = main->GetSubItem(slot); sub && sub->GetItemType() == kind) return;
    }
    // A kind without a class yet is refused (and named) by its pool.
    Item* item = ItemMgr::CreateItemInCell(kind, nullptr);
    if (!item) return;
    const int layer = item->GetLayer();
    // A positive layer marks a sub item, and the layer is also its slot number. Other items become
    // the cell's main item.
    if (layer > 0) {
        // A sub item needs a main item, a free slot and the main item's consent. Otherwise the
        // item just created goes back to the pool, since nothing else would hold it.
        if (!main || main->GetSubItem(layer) || !main->AddSubItem(item)) {
            ItemPool::Recycle(item);
            return;
        }
        item->UpdateSortingLayer(false);
        // Keeps a newly painted sub item in line with the state chosen by ToggleSubItems.
        if (!_showSubItems) item->SetViewHidden(true);
    } else {
        if (main) {
            // The old main item's sub items are handed to the new one first, while its slots can
            // still be read; then it is recycled, before the new item is put into the cell.
            for (int slot = 1; slot < Item::kSubItemSlots; ++slot)
                if (Item* sub = main->GetSubItem(slot)) item->AddSubItem(sub);
            ItemPool::Recycle(main);
        }
        if (ItemMgr::PutItem(item, cell)) {
            item->UpdateSortingLayer(true);
            item->UpdatePosition();
        }
    }
    ZEventSystem::Dispatch(EventType::OnCalculateCollect);
}

// ---- Board edits ----

void EditorMgr::SetWidth(int w) {
    const int bounded = std::clamp(w, 1, LevelLimits::kMaxGridWidth);
    if (bounded != w) ZLog::WarnFormat("EditorMgr.SetWidth clamps the width {0} to {1}", w, bounded);
    if (!Grid || bounded == Grid->W) return;
    const int d = bounded - Grid->W;
    const int left = FirstShare(d, ExpandLeft, ExpandRight);
    // The two calls together add d columns: going from 11 to 14 with both sides on puts 1 on the
    // left and 2 on the right.
    Grid->ResizeColumns(left, true);
    Grid->ResizeColumns(d - left, false);
    Grid->W = bounded;
    _afterResize();
}

void EditorMgr::SetHeight(int h) {
    const int bounded = std::clamp(h, 1, LevelLimits::kMaxGridHeight);
    if (bounded != h) ZLog::WarnFormat("EditorMgr.SetHeight clamps the height {0} to {1}", h, bounded);
    if (!Grid || bounded == Grid->H) return;
    const int d = bounded - Grid->H;
    const int top = FirstShare(d, ExpandTop, ExpandBottom);
    Grid->ResizeRows(top, true);
    Grid->ResizeRows(d - top, false);
    Grid->H = bounded;
    // Adding or removing rows at the top can make a row of the other length the first one, so
    // parity is read again from the grid: true when row 0 has the full width.
    Grid->Parity = Grid->RowLength(0) == Grid->W;
    _afterResize();
}

void EditorMgr::ToggleParity() {
    if (!Grid) return;
    Grid->ToggleLastColumn();
    Grid->Parity = Grid->RowLength(0) == Grid->W;
    _afterResize();
}

// Callers must have stored the new W, H and parity already: FitCamera derives the camera size and
// range from the grid's width and height.
void EditorMgr::_afterResize() {
    Grid->Relayout();
    FitCamera();
    _relinkNeighbours();
    ZEventSystem::Dispatch(EventType::OnCalculateCollect);
}

void EditorMgr::_relinkNeighbours() {
    if (!Grid) return;
    BubbleGrid* grid = Grid.get();
    // All old links go before any new one is made. In a single pass, unlinking a later cell could
    // cut links just made for an earlier one.
    grid->ForEachCell([grid](BubbleCell* cell) { grid->_unlinkNeighbours(cell); });
    grid->ForEachCell([grid](BubbleCell* cell) { grid->_linkNeighbours(cell); });
}

void EditorMgr::ToggleCellMarks() {
    _showCellMarks = !_showCellMarks;
    if (!Grid) return;
    const bool on = _showCellMarks;
    Grid->ForEachCell([on](BubbleCell* cell) {
        if (BubbleCellView* view = cell->GetView()) view->SetOutlineVisible(on);
    });
}

void EditorMgr::ToggleSubItems() {
    _showSubItems = !_showSubItems;
    if (!Grid) return;
    const bool hidden = !_showSubItems;
    // Reaches the sub items present now; those painted later follow _showSubItems in _placeItem.
    Grid->ForEachItem([hidden](Item* sub) { sub->SetViewHidden(hidden); }, ItemScope::JustSubItem);
}

void EditorMgr::ClearAllItems() {
    if (!Grid) return;
    // The items are collected first because recycling them during the walk would change the grid
    // being walked. Listeners get one event for the whole clearing, not one per item.
    std::vector<Item*> mains;
    Grid->ForEachItem([&mains](Item* item) { mains.push_back(item); }, ItemScope::JustCurItem);
    for (Item* item : mains) ItemPool::Recycle(item);
    ZEventSystem::Dispatch(EventType::OnCalculateCollect);
}

// ---- Test play ----

void EditorMgr::TestPlay(int useFixedSeed, int seed) {
    // A failed save stops here, with the editor still open and the running match state untouched.
    if (!Save()) return;
    if (!LevelData) return;
    // The record and level number are copied before the editor closes, so the match does not
    // depend on what closing does to this object.
    const EditorLevelRecord record = *LevelData;
    const int level = Level;
    MatchLogic& match = MatchLogic::Instance();
    match.ClearMatch(false);
    UIMgr::Instance().Close(UIId::Editor);
    UIMgr::Instance().Open(UIId::Match, MakeUIArgs(record.Difficulty));
    // Seed and level numbers are set after ClearMatch and before CreateMatch, so clearing cannot
    // undo them and the new match finds them in place.
    match.UseFixedSeed = useFixedSeed != 0;
    match.FixedSeed = seed;
    match.SetLevelNumbers(level, level);
    match.CreateMatch(record, {});
}
