#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/LevelData.h"
#include "board/SceneRoots.h"
#include "engine/core/Node.h"
#include "core/ZLog.h"
#include "match/MatchLogic.h"
#include "tests/support/TestEnv.h"

namespace boardtest {

// A level from rows of letters, one per cell: '.' empty, R Y B G P K(pink) C the plain colours,
// 1..7 the random groups BubbleRandom1..7. Short rows simply have one letter less.
inline LevelData MakeLevel(int w, bool parity, const std::vector<std::string>& rows,
                           std::vector<ShootWeight> weights = {{ItemType::BubbleRed, 1}, {ItemType::BubbleYellow, 1},
                                                               {ItemType::BubbleBlue, 1}}) {
    LevelData level;
    level.Move = 20;
    level.CollectType = CollectType::Bubble;
    level.Config.push_back({0, std::move(weights)});
    GridData g;
    g.W = w;
    g.H = static_cast<int>(rows.size());
    g.Parity = parity;
    const std::string letters = ".RYBGPKC";
    for (int r = 0; r < g.H; ++r) {
        for (int c = 0; c < RowCellCount(w, r, parity); ++c) {
            CellData cell;
            char ch = c < static_cast<int>(rows[r].size()) ? rows[r][c] : '.';
            if (ch >= '1' && ch <= '7') cell.I.push_back(static_cast<ItemType>(13 + (ch - '0')));
            else if (auto k = letters.find(ch); k != std::string::npos && k > 0) cell.I.push_back(static_cast<ItemType>(k));
            g.Cells.push_back(cell);
        }
    }
    level.Grid = g;
    return level;
}

// A level from rows of kinds (None: an empty cell; short rows simply have one entry less).
inline LevelData KindLevel(int w, const std::vector<std::vector<ItemType>>& rows,
                           std::vector<ShootWeight> weights = {{ItemType::BubbleRed, 1}, {ItemType::BubbleYellow, 1},
                                                               {ItemType::BubbleBlue, 1}}) {
    LevelData level = MakeLevel(w, true, std::vector<std::string>(rows.size()), std::move(weights));
    int k = 0;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < RowCellCount(w, r, true); ++c, ++k)
            if (c < static_cast<int>(rows[r].size()) && rows[r][c] != ItemType::None)
                level.Grid->Cells[static_cast<size_t>(k)].I.push_back(rows[r][c]);
    return level;
}

// An empty board of w x h.
inline LevelData EmptyLevel(int w, int h, bool parity) { return MakeLevel(w, parity, std::vector<std::string>(h)); }

// A kind-less item for routing and footprint tests, made by the test (not pooled): it records
// every hook it gets and answers as configured.
class Probe : public Item {
public:
    Probe(std::string name, std::vector<std::string>* trace, int layer = 0) : name(std::move(name)), trace(trace), layer(layer) {}
    std::string name;
    std::vector<std::string>* trace;
    int layer;
    ItemType kind = ItemType::None;
    ItemShape shape = ItemShape::Cell;
    int sortingOffset = 0;
    bool passes = true;
    bool absorbs = false;
    bool blocks = true;

    // Gives the probe a view like an item's: a root with a "show" part carrying a sprite.
    void MakeView() {
        _view.Reset(LoadView(PrefabName::KTV_ITEM_BUBBLE));
        _show.Reset(_view ? _view->Find("show") : nullptr);
    }

    int GetLayer() const override { return layer; }
    ItemType GetItemType() const override { return kind; }
    ItemShape GetShape() const override { return shape; }
    int GetSortingOffset() const override { return sortingOffset; }
    bool PassesEvents() const override { return passes; }
    bool BlocksShot() const override { return blocks; }
    bool OnNeighbourAttached(Item*) override { return Note("attached"); }
    bool OnNeighbourEliminated() override { return Note("eliminated"); }
    bool OnNearMatch(BubbleColor) override { return Note("near"); }
    bool OnHit(BubbleColor) override { return Note("hit"); }
    bool OnBlast() override { return Note("blast"); }

private:
    bool Note(const char* what) {
        if (trace) trace->push_back(name + ":" + what);
        return absorbs;
    }
};

// The game scene's roots, the boot object and the match; errors printed so tests can see them.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        testenv::BootProcessCtrl();
        SceneRoots::CreateOrigin();
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
        ZLog::SetLevelEnabled(ZLogLevel::Warn, true);
    }
    void TearDown() override {
        // Probes leave the board before it is cleared: no pool takes them back.
        for (auto& p : probes) {
            if (Item* parent = p->GetParent()) parent->RemoveSubItem(p.get());
            p->SetCell(nullptr);
        }
    }

    BubbleGrid* Build(const LevelData& level) {
        MatchLogic::Instance().CreateMatch(level, {});
        return MatchLogic::Instance().Grid();
    }
    Probe* MakeProbe(const std::string& name, int layer = 0) {
        probes.push_back(std::make_unique<Probe>(name, &trace, layer));
        return probes.back().get();
    }

    std::vector<std::string> trace;
    std::vector<std::unique_ptr<Probe>> probes;
};

}  // namespace boardtest
