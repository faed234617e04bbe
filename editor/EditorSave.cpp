// Saving the edited level: the six board rules, the record, the level file (only when its text
// changed), the level index and the seed policy, all through the shared level-file writer into
// the working folder's "Levels/".
#include <algorithm>
#include <array>
#include <system_error>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/LevelFiles.h"
#include "board/LevelLimits.h"
#include "core/ConfigMgr.h"
#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "editor/EditorMgr.h"
#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "items/ChainItem.h"
#include "platform/SDKInterface.h"
#include "ui/UIViewRoot.h"

namespace fs = std::filesystem;

namespace {

// Both board searches below only ask whether some neighbour matches, so this order affects how
// soon they stop, not their result.
constexpr std::array<HexDir, 6> kScanOrder = {HexDir::LeftUp, HexDir::RightUp, HexDir::Right,
                                              HexDir::RightDown, HexDir::LeftDown, HexDir::Left};

void Notice(const std::string& text) {
    if (UIViewRoot::Instance) UIViewRoot::Instance->ShowNotice(text, false);
}

// The working folder's "Levels/", made when missing; nothing when it cannot be.
std::optional<fs::path> LevelFolder() {
    // CreateFolder runs only when the folder is missing. When it fails, the empty result makes
    // SaveLevel, SaveBaseInfo and SaveSeeds each report false.
    if (!eng::WorkFolder::Exists(ResRef::kLevelFolder) && !eng::WorkFolder::CreateFolder(ResRef::kLevelFolder)) {
        ZLog::ErrorFormat("EditorMgr.Save failed, cannot create the folder {0}", ResRef::kLevelFolder);
        return std::nullopt;
    }
    return eng::WorkFolder::Resolve(ResRef::kLevelFolder);
}

}  // namespace

// The order matters. Validate runs first, so a board that breaks a rule changes neither the record
// nor a file. WriteLevelData fills the record that SaveLevel compares and writes. SaveLevel
// precedes SaveBaseInfo, which loads the levels again to build the index. The seed table is
// updated and pruned before SaveSeeds writes it.
bool EditorMgr::Save() {
    if (!Validate()) return false;
    WriteLevelData();
    bool written = SaveLevel();
    // The call stands left of && so that it runs even when the level file failed; with the
    // operands swapped, one failure would skip the later files.
    written = SaveBaseInfo() && written;
    _updateSeedTable();
    _pruneSeedTable();
    written = SaveSeeds() && written;
    if (written) {
        ZLog::Log(kSavedNotice);
        Notice(kSavedNotice);
    } else {
        Notice(kSaveFailedNotice);
    }
    // Sent after a failed write too, but not when Validate refused the board.
    ZEventSystem::Dispatch(EventType::OnEditorSave);
    return written;
}

// One pass over main items and sub-items gathers counts and flags, and the rule table then judges
// them. With no Grid, the counts stay 0, the flags stay legal and every rule passes.
bool EditorMgr::Validate() {
    int antennas = 0, locks = 0, keys = 0;
    bool wheelSurroundingsLegal = true, bigWebOnWheel = false, reboundWithSubItems = false;
    if (Grid) {
        Grid->ForEachItem(
            [&](Item* item) {
                const ItemType kind = item->GetItemType();
                switch (kind) {
                    case ItemType::Wheel: {
                        BubbleCell* cell = item->GetActingCell();
                        if (!cell) break;
                        for (HexDir dir : kScanOrder) {
                            const Item* next = cell->GetNeighbour(dir) ? cell->GetNeighbour(dir)->GetItem() : nullptr;
                            // A missing neighbour or an empty cell beside the wheel is legal.
                            if (!next) continue;
                            const ItemType k = next->GetItemType();
                            if (next->GetShape() != ItemShape::Cell || Item::IsRebound(next) || k == ItemType::Antenna ||
                                k == ItemType::Wheel) {
                                wheelSurroundingsLegal = false;
                                // Leaves only the direction loop, so the big web test below still
                                // runs for this wheel.
                                break;
                            }
                        }
                        if (const Item* main = cell->GetItem())
                            for (int slot = 1; slot < Item::kSubItemSlots; ++slot)
                                if (const Item* sub = main->GetSubItem(slot); sub && sub->GetItemType() == ItemType::BigWeb)
                                    bigWebOnWheel = true;
                        break;
                    }
                    case ItemType::ChainLock: ++locks; break;
                    case ItemType::ChainKey: ++keys; break;
                    case ItemType::Antenna: ++antennas; break;
                    default:
                        if (Item::IsReboundType(kind) && item->HasSubItems()) reboundWithSubItems = true;
                        break;
                }
            },
            ItemScope::Both);
    }
    const bool chainsLocked = _checkChainGroups();
    // Rules are tried in this order and only the first broken one is shown: a board with two
    // antennas and one key for two locks reports the antennas. Spare keys are allowed, so 3 keys
    // for 2 locks pass.
    const std::pair<bool, const char*> rules[] = {
        {chainsLocked, "有非法的锁链组"},
        {antennas <= 1, "天线怪物数量不能超过1个"},
        {wheelSurroundingsLegal, "转盘周围有非法元素"},
        {!bigWebOnWheel, "转盘上不能有大蜘蛛网"},
        {!reboundWithSubItems, "反弹元素上不能有子元素"},
        {keys >= locks, "钥匙不足"},
    };
    for (const auto& [passed, message] : rules) {
        if (passed) continue;
        ZLog::WarnFormat("EditorMgr.Validate failed, {0}", message);
        Notice(message);
        return false;
    }
    return true;
}

// Runs a breadth-first search from each link sub-item, cell by cell along the link directions, and
// fails as soon as one start cannot reach a lock. For link, link, lock in a row, the first wave
// holds the start, the second the next link, and the third finds the lock. A board without links
// passes.
bool EditorMgr::_checkChainGroups() {
    if (!Grid) return true;
    std::vector<Item*> starts;
    Grid->ForEachItem(
        [&starts](Item* sub) {
            if (ChainItem::IsLinkType(sub->GetItemType())) starts.push_back(sub);
        },
        ItemScope::JustSubItem);
    for (Item* start : starts) {
        std::vector<const BubbleCell*> visited;
        std::vector<Item*> wave = {start}, next;
        bool reachedLock = false;
        while (!wave.empty() && !reachedLock) {
            next.clear();
            for (Item* item : wave) {
                BubbleCell* cell = item->GetActingCell();
                // Marking cells as visited ends the search on a ring of links: once every cell has
                // been seen, nothing new is queued and the wave runs empty.
                if (!cell || std::find(visited.begin(), visited.end(), cell) != visited.end()) continue;
                visited.push_back(cell);
                if (ChainItem::IsLockType(item->GetItemType())) {
                    reachedLock = true;
                    // Leaves only the loop over this wave; reachedLock then ends the outer loop.
                    break;
                }
                auto* links = dynamic_cast<IChainLinkItem*>(item);
                // A chain item without the link interface has no directions to follow, so the
                // search stops at it.
                if (!links) continue;
                for (HexDir dir : kScanOrder) {
                    if (!links->HasLink(dir)) continue;
                    const BubbleCell* neighbour = cell->GetNeighbour(dir);
                    const Item* main = neighbour ? neighbour->GetItem() : nullptr;
                    if (!main) continue;
                    // Cells already visited may be queued again here; they are dropped when the
                    // next wave takes them up.
                    for (int slot = 1; slot < Item::kSubItemSlots; ++slot)
                        if (Item* sub = main->GetSubItem(slot); sub && Item::IsChainType(sub->GetItemType())) next.push_back(sub);
                }
            }
            wave.swap(next);
        }
        if (!reachedLock) return false;
    }
    return true;
}

// Copies the editor's values into the record in memory and touches no file. The board and the
// weight tables are rebuilt whole, so nothing from the previous save stays behind. Name is left
// alone, since SaveLevelJson sets it only when the text has changed.
void EditorMgr::WriteLevelData() {
    if (!LevelData) return;
    EditorLevelRecord& record = *LevelData;
    record.MaxScore = MaxScore;
    record.Move = Move;
    record.CollectType = CollectType;
    record.Difficulty = Difficulty;
    record.DifficultyRate = DifficultyRate;
    record.Guide = Guide;
    GridData grid;
    if (Grid) {
        grid.W = Grid->W;
        grid.H = Grid->H;
        grid.Parity = Grid->Parity;
        Grid->ForEachCell([&grid](BubbleCell* cell) {
            CellData data;
            // A multi-cell item is written in its own cell only.
            if (const Item* main = cell->GetItem(); main && main->GetCell() == cell) {
                // The main item's kind comes first, then its sub-items in slot order. Empty slots
                // leave no gap: sub-items in slots 1 and 3 become entries 1 and 2.
                data.I.push_back(main->GetItemType());
                for (int slot = 1; slot < Item::kSubItemSlots; ++slot)
                    if (const Item* sub = main->GetSubItem(slot)) data.I.push_back(sub->GetItemType());
            }
            // Empty cells are added too, so the list keeps one entry for each cell visited and its
            // positions still match the board.
            grid.Cells.push_back(std::move(data));
        });
    }
    record.Grid = std::move(grid);
    record.Config.clear();
    for (const EditorShootWeight& row : Configs) {
        ShootWeightConfig config;
        config.Serial = row.Serial;
        for (const auto& [kind, weight] : row.Weights)
            if (weight > 0) config.Weights.push_back({kind, weight});
        // A table whose weights are all 0 is still written, with its Serial and an empty list.
        record.Config.push_back(std::move(config));
    }
    record.PocketConfig = PocketWeights;
}

bool EditorMgr::SaveLevel() {
    auto folder = LevelFolder();
    return folder && SaveLevelJson(*folder);
}

bool EditorMgr::SaveLevelJson(const fs::path& folder) {
    const std::string name = LevelFiles::LevelFileName(Level, LevelFiles::Naming::Desktop);
    if (!LevelData) return true;
    // Compared before _nextLevelName raises Version, so saving an unchanged level keeps its name
    // and version and counts as success.
    if (LevelFiles::LevelText(*LevelData) == ResRef::LoadLevelText(Level, true)) return true;

    const int oldVersion = Version;
    const std::string oldName = LevelName;
    LevelName = _nextLevelName();
    LevelData->Name = LevelName;
    // Must come before the write, which goes to this same path.
    _moveAsideDamaged(folder / name);
    if (LevelFiles::Write(folder, name, LevelFiles::LevelText(*LevelData))) return true;
    // Not written: the next save tries the same version again.
    Version = oldVersion;
    LevelName = oldName;
    LevelData->Name = oldName;
    return false;
}

// A file counts as damaged when it cannot be read, does not parse or breaks the level limits; why
// holds the reason, and an empty why leaves the file in place. The error_code overloads keep file
// system errors from throwing out of a save.
void EditorMgr::_moveAsideDamaged(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    auto text = eng::ReadFileText(file);
    std::string why;
    if (text) {
        auto record = ResRef::ParseLevelText(*text, &why);
        // Replaces the parser's reason with the result of the limits check, so a level that parses
        // can still be found damaged.
        if (record) why = LevelLimits::Check(*record);
    } else {
        why = "it cannot be read";
    }
    if (why.empty()) return;
    std::string stamp = eng::DeviceClock::Now().ToText();
    // Windows does not allow a colon in file names, so a time such as 12:30:05 becomes 12-30-05.
    for (char& c : stamp)
        if (c == ' ' || c == ':') c = '-';
    fs::path aside = file;
    aside += ".damaged-" + stamp;
    fs::rename(file, aside, ec);
    if (ec)
        ZLog::ErrorFormat("EditorMgr.SaveLevelJson failed, {0} is damaged ({1}) and moving it aside failed: {2}",
                          file.string(), why, ec.message());
    else
        ZLog::ErrorFormat("EditorMgr.SaveLevelJson failed, {0} is damaged ({1}); moved aside to {2}", file.string(), why,
                          aside.string());
}

// Raises Version as a side effect, so call it once per write; SaveLevelJson puts the old number
// back when the write fails. With Level 7 and Version 2 it gives "0007_v03_" followed by the
// author name. The widths are minimums, so version 100 is written in full.
std::string EditorMgr::_nextLevelName() {
    ++Version;
    return Fmt("{0:D4}_v{1:D2}_{2}", Level, Version, PlayerDataMgr::Instance().GetAuthorName());
}

bool EditorMgr::SaveBaseInfo() {
    std::vector<EditorLevelRecord> levels;
    // Levels are numbered from 1 without gaps: the first one that does not load ends the list, so
    // with levels 1, 2 and 4 the index covers 1 and 2.
    for (int n = 1;; ++n) {
        auto record = ResRef::LoadLevelData(n, true);
        if (!record) break;
        levels.push_back(std::move(*record));
    }
    auto folder = LevelFolder();
    const bool written = folder && LevelFiles::Write(*folder, LevelFiles::kIndexFile, LevelFiles::IndexText(levels));
    // Runs whether or not the index was written.
    ConfigMgr::Instance().ClearLevelBaseData();
    return written;
}

// Changes the SDK's policy in place: each country's flat list is grouped by Times and replaces
// that country's data for the current Level. Other levels, and countries not in Seeds, stay as
// they are.
void EditorMgr::_updateSeedTable() {
    RandomSeedData* policy = SDKInterface::GetSeedPolicy();
    if (!policy) return;
    for (const auto& entry : Seeds) {
        // Named copies: lambdas take no structured bindings in every compiler the game builds with.
        const std::string& countryName = entry.first;
        const std::vector<EditorSeedEntry>& list = entry.second;
        std::vector<RandomSeedLevelTimesData> groups;
        for (const EditorSeedEntry& e : list) {
            // Groups keep the order in which their Times first appear: (0, 11), (2, 5), (0, 12)
            // become 0 with seeds 11 and 12, then 2 with seed 5.
            auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.times == e.Times; });
            if (group == groups.end()) groups.push_back({e.Times, {e.Seed}});
            else group->seeds.push_back(e.Seed);
        }
        auto country = std::find_if(policy->country.begin(), policy->country.end(),
                                    [&](const auto& c) { return c.country == countryName; });
        if (country == policy->country.end()) {
            policy->country.push_back({countryName, {}});
            // push_back may move the vector's storage, so the iterator is taken again; the same
            // holds for level below.
            country = policy->country.end() - 1;
        }
        auto level = std::find_if(country->data.begin(), country->data.end(), [&](const auto& l) { return l.level == Level; });
        if (level == country->data.end()) {
            country->data.push_back({Level, {}});
            level = country->data.end() - 1;
        }
        // An empty list stores an empty group list here, which _pruneSeedTable then removes; this
        // is how clearing a country's seeds deletes its entry for the level.
        level->data = std::move(groups);
    }
}

// Goes through all levels of every country, not just the edited one. A country left without levels
// keeps its own entry.
void EditorMgr::_pruneSeedTable() {
    RandomSeedData* policy = SDKInterface::GetSeedPolicy();
    if (!policy) return;
    for (RandomSeedCountryData& country : policy->country)
        std::erase_if(country.data, [](const RandomSeedLevelData& l) { return l.data.empty(); });
}

// Having no policy counts as success, so it does not make Save report a failure. Otherwise the
// whole policy is written, not just the current level's part.
bool EditorMgr::SaveSeeds() {
    const RandomSeedData* policy = SDKInterface::GetSeedPolicy();
    if (!policy) return true;
    auto folder = LevelFolder();
    return folder && LevelFiles::Write(*folder, LevelFiles::kSeedFile, LevelFiles::SeedText(*policy));
}
