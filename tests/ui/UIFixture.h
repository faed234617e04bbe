#pragma once
// The UI framework as the game has it: the boot object, the UI root and the view manager, with
// every log level printed so tests can read the manager's lines.
#include <gtest/gtest.h>

#include <string>

#include "core/PlayerDataMgr.h"
#include "engine/core/Log.h"
#include "tests/support/TestEnv.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace uifw {

class UIFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        testenv::BootProcessCtrl();
        PlayerDataMgr::Instance().SetShowLogType(7);
        root = UIViewRoot::CreateSceneObject();
        ASSERT_NE(root, nullptr);
        mgr = &UIMgr::Instance();
        testenv::Step(1);
    }
    UICtrlBase* Ctrl(UIId id) { return mgr->GetCtrl(id); }
    UIViewBase* View(UIId id) { return Ctrl(id)->GetView(); }
    // Steps until the screen is no longer busy (at most two seconds).
    void Settle(UIId id) {
        for (int i = 0; i < 120 && Ctrl(id)->IsBusy; ++i) testenv::Step(1);
    }
    // The level of the first log line that holds the text; -1 when none does.
    static int LevelOf(const testenv::LogCapture& log, const std::string& text) {
        for (const auto& l : log.lines())
            if (l.text.find(text) != std::string::npos) return static_cast<int>(l.level);
        return -1;
    }
    static int Lv(eng::LogLevel l) { return static_cast<int>(l); }

    UIViewRoot* root = nullptr;
    UIMgr* mgr = nullptr;
};

}  // namespace uifw
