#pragma once
// The real game booted into the home screen, for the home tests: a temporary working folder,
// the ad stand-in, a player who has launched before (so the start-up opens the home), an
// optional level index of its own, and helpers to read the view.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/GameScenes.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "engine/core/PrefStore.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "home/UILevelNodeInfo.h"
#include "home/UIMainView.h"
#include "platform/AdStandIn.h"
#include "tests/support/LevelIndexFile.h"
#include "tests/support/TestEnv.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace hometest {

class HomeTest : public ::testing::Test {
protected:
    // Levels of a test index (0: the shipped one), set before the home is first shown.
    virtual int IndexLevels() const { return 0; }
    // Runs after the store and the working folder are fresh, before the game boots.
    virtual void BeforeBoot() {}

    void SetUp() override {
        testenv::ResetEngine();
        _oldWork = eng::WorkFolder::Root();
        work = testenv::TempDir("work");
        eng::WorkFolder::SetRoot(work);
        if (IndexLevels() > 0) _index = std::make_unique<testenv::LevelIndexFile>(IndexLevels());
        AdStandIn::Install();
        eng::Input::Install();
        eng::PrefStore::Get().SetInt(ToString(PlayerDataKey::NotFirstApp), 1);
        BeforeBoot();
        GameScenes::Register();
        GameScenes::BuildStart();
        WaitHome();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        eng::DeviceClock::ClearFake();
        _index.reset();
        eng::WorkFolder::SetRoot(_oldWork);
    }

    // Steps until the home is open after a scene switch and its popup sequence is over.
    void WaitHome() {
        for (int i = 0; i < 900 && (SceneMgr::CurScene != SceneType::Main || SceneMgr::IsSwitching); ++i) testenv::Step(1);
        UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Main);
        view = ctrl ? dynamic_cast<UIMainView*>(ctrl->GetView()) : nullptr;
        for (int i = 0; i < 10 && view && view->PopupRunning(); ++i) testenv::Step(1);
        testenv::Step(2);
    }
    bool Open(UIId id) const { return UIMgr::Instance().IsUIOpen(id); }
    // Steps until the screen is open and done with its open animation.
    bool WaitOpen(UIId id, int frames = 120) {
        for (int i = 0; i < frames; ++i) {
            UICtrlBase* c = UIMgr::Instance().GetCtrl(id);
            if (c && c->IsOpen && !c->IsBusy) return true;
            testenv::Step(1);
        }
        return false;
    }
    eng::Node* Node(const char* path) const { return view->node()->Find(path); }
    bool Shown(const char* path) const {
        eng::Node* n = Node(path);
        return n && n->activeSelf();
    }
    float Offset() const { return view->StripOffset(); }
    // Puts the strip at an offset and lets the map follow for a frame.
    void PlaceStrip(float y, int frames = 1) {
        if (auto* strip = eng::ui::RectTransform::Of(Node(UIMainView::kLevelRect))) strip->setAnchoredPosition({0, y});
        testenv::Step(frames);
    }
    // Wins every level below max with three stars; the map shows `shown` as current and scrolls
    // to it.
    void Progress(int max, int shown) {
        PlayerDataMgr& data = PlayerDataMgr::Instance();
        for (int level = data.GetMaxLevel(); level < max; ++level) data.SetLevelStars(level, 3);
        data.ShownLevel = shown;
        view->RefreshAll();
        view->RefreshLevelNodes();
        view->LocateLevel(0);
        testenv::Step(1);
    }

    UIMainView* view = nullptr;
    std::filesystem::path work;

private:
    std::filesystem::path _oldWork;
    std::unique_ptr<testenv::LevelIndexFile> _index;
};

}  // namespace hometest
