#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "editor/EditorMgr.h"
#include "engine/core/Files.h"
#include "tests/board/BoardTestKit.h"

namespace editortest {

// Counts the dispatches of the events it listens to.
class EventCounter {
public:
    explicit EventCounter(std::initializer_list<EventType> types) {
        for (EventType t : types) {
            counts[t] = 0;
            ZEventSystem::Regist(t, this, ZeventHandler(this, [this, t](const EventArgs&) { ++counts[t]; }));
        }
    }
    ~EventCounter() {
        for (auto& [t, n] : counts) ZEventSystem::Unregist(t, this);
    }
    int operator[](EventType t) { return counts[t]; }
    void Reset() {
        for (auto& [t, n] : counts) n = 0;
    }
    std::map<EventType, int> counts;
};

// The game scene's roots and the match, the editor entered through the match logic, in a
// temporary working folder of its own ("Levels/" there is the desktop level folder).
class EditorTest : public boardtest::BoardTest {
public:
    std::filesystem::path work, oldWork;

    void SetUp() override {
        BoardTest::SetUp();
        oldWork = eng::WorkFolder::Root();
        work = testenv::TempDir("editor");
        eng::WorkFolder::SetRoot(work);
    }
    void TearDown() override {
        BoardTest::TearDown();
        MatchLogic::Instance().ClearMatch(false);
        eng::WorkFolder::SetRoot(oldWork);
    }
    EditorMgr& Enter(int level) {
        PlayerDataMgr::Instance().SetEditorLastLevel(level);
        MatchLogic::Instance().EnterEditor();
        return EditorMgr::Instance();
    }
    // An empty board of w x h in the editor (level 9000, which has no file).
    EditorMgr& EnterEmpty(int w, int h) {
        EditorMgr& editor = Enter(9000);
        editor.SetWidth(w);
        editor.SetHeight(h);
        return editor;
    }
    BubbleCell* Cell(int c, int r) { return EditorMgr::Instance().Grid->GetCell(c, r); }
    void Paint(EditorTool tool, int c, int r) {
        EditorMgr::Instance().Tool = tool;
        EditorMgr::Instance().PaintCell(Cell(c, r));
    }
    std::filesystem::path Desktop(const std::string& name) { return work / "Levels" / name; }
};

}  // namespace editortest
