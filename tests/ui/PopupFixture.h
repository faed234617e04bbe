#pragma once
// A level in play with its HUD over a real board, against the device and ad stand-ins: the
// ground every in-level popup's test stands on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/SceneRoots.h"
#include "core/PlayerDataMgr.h"
#include "core/ScreenAdapter.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "tests/board/BoardTestKit.h"
#include "tests/platform/PlatformRig.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace popuptest {

class PopupTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    void SetUp() override {
        Boot();
        testenv::BootProcessCtrl();
        eng::Input::Install();
        SoundMgr::Instance().StartUpdate();  // sounds end as their clips do, as in the game
        SceneRoots::CreateOrigin();
        ScreenAdapter::Init();
        ASSERT_NE(UIViewRoot::CreateSceneObject(), nullptr);
        testenv::Step(1);
        ASSERT_TRUE(Mgr().OpenImmediately(UIId::Match));
    }

    static UIMgr& Mgr() { return UIMgr::Instance(); }
    static MatchLogic& Match() { return MatchLogic::Instance(); }
    static ShootManager& Shooter() { return ShootManager::Instance(); }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }

    // A board of one row of bubbles with a shooter below it, in play.
    BubbleGrid* Play(const std::vector<PreGameProp>& boosters = {}) {
        std::vector<std::string> rows(8);
        rows[0] = "RRYYBBRRY";
        level = boardtest::MakeLevel(9, false, rows);
        level.MaxScore = 1000;
        Match().CreateMatch(level, boosters);
        eng::Node* shooter = eng::Node::Create("Shooter", SceneRoots::Instance().GetOrigin());
        shooter->setLocalPosition({0, -4, 0});
        Match().SetShooter(shooter);
        Match().SetState(MatchState::Play);
        return Match().Grid();
    }

    template <class T>
    T* ViewOf(UIId id) {
        UICtrlBase* c = Mgr().GetCtrl(id);
        return c ? dynamic_cast<T*>(c->GetView()) : nullptr;
    }
    eng::Node* NodeOf(UIId id, const char* path) {
        UICtrlBase* c = Mgr().GetCtrl(id);
        UIViewBase* v = c ? c->GetView() : nullptr;
        return v ? v->node()->Find(path) : nullptr;
    }
    bool Shown(UIId id, const char* path) {
        eng::Node* n = NodeOf(id, path);
        return n && n->activeInHierarchy();
    }
    std::string TextOf(UIId id, const char* path) {
        eng::Node* n = NodeOf(id, path);
        auto* t = n ? n->GetComponent<eng::ui::Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    }
    // A tap on a node of an open screen, delivered in the next frame.
    void Tap(UIId id, const char* path) {
        eng::Node* n = NodeOf(id, path);
        ASSERT_NE(n, nullptr) << path;
        ASSERT_TRUE(eng::ui::TapNode(n)) << path;
        testenv::Step(1);
    }
    // Steps until the condition holds (at most three seconds).
    static bool StepUntil(const std::function<bool()>& done, int frames = 180) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            testenv::Step(1);
        }
        return done();
    }
    // Opens a screen and waits until its open animation has ended.
    bool OpenSettled(UIId id, const UIArgs& args = {}) {
        if (!Mgr().Open(id, args)) return false;
        return StepUntil([&] { return !Mgr().GetCtrl(id)->IsBusy; });
    }
    // Closes a screen at once, after its open animation (the manager keeps input blocked
    // while an animation runs).
    void CloseSettled(UIId id) {
        StepUntil([&] { return !Mgr().GetCtrl(id)->IsBusy; });
        Mgr().CloseImmediately(id);
        testenv::Step(1);
    }
    bool Closed(UIId id) {
        return StepUntil([&] { return !Mgr().IsUIOpen(id); });
    }

    LevelData level;
};

}  // namespace popuptest
