#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/CollectType.h"
#include "board/ItemType.h"
#include "board/LevelData.h"
#include "board/LevelDifficulty.h"
#include "core/UpdatableSingleton.h"
#include "editor/EditorTool.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class BubbleCell;
class BubbleCellView;
class BubbleGrid;
class EditorTouchReceiverView;
class Item;

// The editor's own name for the record it edits (its field LevelData hides the type's name).
using EditorLevelRecord = LevelData;

// One shoot-weight table under edit. Weights keep their insertion order; a weight set to 0
// stays in the list and is left out when the level is written.
struct EditorShootWeight {
    int Serial = 0;  // 0: the default table
    std::vector<std::pair<ItemType, int>> Weights;

    // The table's weights above 0, the first entry of a kind winning.
    static EditorShootWeight FromConfig(const ShootWeightConfig& config);
    // The weight of the kind, 0 when it has none.
    int Get(ItemType kind) const;
    // Sets the weight, adding the kind at the end when it is new.
    void Set(ItemType kind, int weight);
};

// One seed of a country's list: played from this many earlier failures on.
struct EditorSeedEntry {
    EditorSeedEntry(int times, int seed) : Times(times), Seed(seed) {}
    int Times = 0;
    int Seed = 0;
    bool operator==(const EditorSeedEntry&) const = default;
};

// The level editor's model (desktop only): the edited level's record and its board, the
// numbers, tables, pocket weights and per-country seed lists the editor view shows, the tool,
// the camera's scroll range. Ticks while the editor is open (MatchLogic::EnterEditor to
// MatchLogic::ClearMatch): the camera follows a middle-button drag and glides back into its
// range, and a press on the board paints the selected tool every frame it is held.
// Saving and its file steps live in EditorSave.cpp.
//
//   EditorMgr& editor = EditorMgr::Instance();
//   editor.Tool = EditorTool::BubbleRed;  editor.SetWidth(12);  editor.Save();
class EditorMgr : public UpdatableSingleton<EditorMgr> {
public:
    static constexpr float kCameraSpeed = 50;  // world units a second of the glide back
    static constexpr const char* kSavedNotice = "保存完成";
    static constexpr const char* kSaveFailedNotice = "保存失败";

    int Level = 0;
    std::string LevelName;
    std::optional<EditorLevelRecord> LevelData;
    int Version = 0;
    std::unique_ptr<BubbleGrid> Grid;
    int MaxScore = 0;
    int Move = 0;
    int Guide = 0;
    ::CollectType CollectType = ::CollectType::None;
    int DifficultyRate = 0;
    LevelDifficulty Difficulty = LevelDifficulty::Normal;
    std::vector<EditorShootWeight> Configs;
    // Country name -> its seed list, in the order the countries were met.
    std::vector<std::pair<std::string, std::vector<EditorSeedEntry>>> Seeds;
    std::string SelectedCountry;
    std::vector<int> PocketWeights;
    bool ExpandLeft = true;
    bool ExpandRight = true;
    bool ExpandTop = true;
    bool ExpandBottom = true;
    EditorTool Tool = EditorTool::Delete;

    bool ShowCellMarks() const { return _showCellMarks; }
    bool ShowSubItems() const { return _showSubItems; }

    // ---- Entering and loading ----
    void EnterEditor(int level);
    void Clear(bool dropPools);
    void LoadLevel(int level);
    // The desktop file, else the packaged level, else a new level's record.
    EditorLevelRecord GetLevelData(int level);
    // The version in a name "0007_v03_dev"; 0 when it has none (a warning for a middle part
    // that is no number).
    static int ParseVersion(const std::string& name);
    // The seed list of a country (created empty when it has none).
    std::vector<EditorSeedEntry>& SeedsOf(const std::string& country);

    // ---- Ticks ----
    void StartUpdate() override;
    void StopUpdate() override;
    void OnTick() override;

    // ---- Camera ----
    void FitCamera();
    // The scroll range from the panels' heights over the UI root's height.
    void _calcCameraRange(float topPanel, float bottomPanel, float rootHeight);
    float OrthoSize() const { return _orthoSize; }
    float CameraTop() const { return _cameraTop; }
    float CameraBottom() const { return _cameraBottom; }
    float CameraY() const;
    void SetCameraY(float y);

    // ---- Board edits ----
    // Clamped into the level bounds (board/LevelLimits.h) with a warning.
    void SetWidth(int w);
    void SetHeight(int h);
    void ToggleParity();
    void ToggleCellMarks();
    void ToggleSubItems();
    void ClearAllItems();
    void _useToolOnCell(BubbleCell* cell);
    void _placeItem(BubbleCell* cell, ItemType kind);
    // The selected tool on the cell, relinking the chains when its chain state changed.
    void PaintCell(BubbleCell* cell);

    // ---- Saving (EditorSave.cpp) ----
    bool Save();
    bool Validate();
    void WriteLevelData();
    bool SaveLevel();
    bool SaveLevelJson(const std::filesystem::path& folder);
    bool SaveBaseInfo();
    void _updateSeedTable();
    void _pruneSeedTable();
    bool SaveSeeds();
    std::string _nextLevelName();
    bool _checkChainGroups();

    void TestPlay(int useFixedSeed, int seed);

private:
    friend class Singleton<EditorMgr>;
    EditorMgr() = default;

    void _updateCamera();
    void _updatePaint();
    BubbleCellView* _getCellViewUnderPointer();
    void _calcCameraRange();
    void _relinkNeighbours();
    void _afterResize();
    // The damaged desktop file of the level moved aside before a save replaces it.
    void _moveAsideDamaged(const std::filesystem::path& file);

    bool _showCellMarks = false;
    bool _showSubItems = true;
    float _orthoSize = 0;
    float _cameraTop = 0;
    float _cameraBottom = 0;
    bool _hasCameraRange = false;
    eng::Vec2 _dragStart;
    eng::Ref<EditorTouchReceiverView> _touchReceiver;
};
