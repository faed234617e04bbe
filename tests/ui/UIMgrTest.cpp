// The view manager: refusals and their log levels, the animated states, close-all, the dim
// background counter, layers and sorting from the screen table, and views that are stopped or
// destroyed behind its back.
#include <gtest/gtest.h>

#include "core/ConfigMgr.h"
#include "core/ProcessCtrl.h"
#include "core/RoutineTask.h"
#include "core/SortingLayers.h"
#include "engine/core/Node.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/ui/UIFixture.h"
#include "ui/UITable.h"

using uifw::UIFrameworkTest;

namespace {

class UIMgrTest : public UIFrameworkTest {};

constexpr UIId kPopup = UIId::Spin;     // layer 7, dimmed, placeholder with the pop-scale open
constexpr UIId kPopup2 = UIId::Setting;  // another dimmed popup

TEST_F(UIMgrTest, RefusalsAnswerFalseWithTheirLevels) {
    testenv::LogCapture log;
    EXPECT_FALSE(mgr->Open(UIId::None));
    EXPECT_EQ(LevelOf(log, "UIMgr._open failed, uiid None has no ctrl"), Lv(eng::LogLevel::Error));
    EXPECT_FALSE(mgr->Close(static_cast<UIId>(59)));
    EXPECT_EQ(LevelOf(log, "UIMgr._close failed, uiid 59 not registed"), Lv(eng::LogLevel::Error));
    EXPECT_FALSE(mgr->IsUIOpen(UIId::None));
    EXPECT_EQ(LevelOf(log, "UIMgr.IsUIOpen failed, ui None not registed"), Lv(eng::LogLevel::Error));
    mgr->PreloadUI(UIId::None);
    EXPECT_EQ(LevelOf(log, "UIMgr.PreloadUI failed, None get ctrl failed"), Lv(eng::LogLevel::Error));
    EXPECT_FALSE(mgr->Close(kPopup));
    EXPECT_EQ(LevelOf(log, "UIMgr._close failed, ui Spin is closed, no need to close again"), Lv(eng::LogLevel::Warning));

    // The same screen twice: one open, a warning, the dim counter raised once.
    ASSERT_TRUE(mgr->OpenImmediately(kPopup));
    EXPECT_FALSE(mgr->OpenImmediately(kPopup));
    EXPECT_EQ(LevelOf(log, "UIMgr._open failed, uiid Spin has been opend"), Lv(eng::LogLevel::Warning));
    EXPECT_EQ(root->BgCount(), 1);
}

TEST_F(UIMgrTest, OpenIsRefusedWhileClosingAndCloseWhileOpening) {
    testenv::LogCapture log;
    ASSERT_TRUE(mgr->Open(kPopup));
    UICtrlBase* ctrl = Ctrl(kPopup);
    EXPECT_TRUE(ctrl->IsOpen);
    EXPECT_TRUE(ctrl->IsBusy);
    EXPECT_EQ(root->BlockCount(), 1);
    EXPECT_TRUE(root->Child("ui_block")->activeSelf());

    EXPECT_FALSE(mgr->Close(kPopup));
    EXPECT_EQ(LevelOf(log, "UIMgr._close failed, ui Spin is busy"), Lv(eng::LogLevel::Info));
    Settle(kPopup);
    EXPECT_FALSE(ctrl->IsBusy);
    EXPECT_EQ(root->BlockCount(), 0);
    EXPECT_FALSE(root->Child("ui_block")->activeSelf());

    // The default close animation still passes through the closing state.
    ASSERT_TRUE(mgr->Close(kPopup));
    EXPECT_TRUE(ctrl->IsOpen);
    EXPECT_TRUE(ctrl->IsBusy);
    log.Clear();
    EXPECT_FALSE(mgr->Open(kPopup));
    EXPECT_EQ(LevelOf(log, "UIMgr._open failed, uiid Spin has been opend"), Lv(eng::LogLevel::Warning));
    testenv::Step(2);
    EXPECT_FALSE(ctrl->IsOpen);
    EXPECT_FALSE(ctrl->IsBusy);
    EXPECT_EQ(View(kPopup)->node()->localPosition(), UIMgr::HiddenPos);
    EXPECT_TRUE(View(kPopup)->node()->activeSelf());  // parked (switched off), never deactivated
    EXPECT_TRUE(View(kPopup)->node()->parked());
    EXPECT_TRUE(mgr->Open(kPopup));
}

TEST_F(UIMgrTest, CloseAllRetriesAScreenStillOpeningOverTheNextFrames) {
    ASSERT_TRUE(mgr->OpenImmediately(kPopup2));
    ASSERT_TRUE(mgr->Open(kPopup));  // busy for about 0.27 s
    mgr->OpenImmediately(UIId::Match);
    RoutineTask* task = RoutineTask::Get();
    task->Run(mgr->CloseAll());
    testenv::Step(2);
    EXPECT_FALSE(mgr->IsUIOpen(kPopup2));
    EXPECT_FALSE(mgr->IsUIOpen(UIId::Match));
    EXPECT_TRUE(mgr->IsUIOpen(kPopup));  // still opening: asked again each frame
    Settle(kPopup);
    testenv::Step(2);
    EXPECT_FALSE(mgr->IsUIOpen(kPopup));
    EXPECT_TRUE(mgr->IsNoUIOpenExcept({}));
    EXPECT_EQ(root->BlockCount(), 0);
    EXPECT_EQ(root->BgCount(), 0);
}

TEST_F(UIMgrTest, TheDimCounterFollowsOverlappingScreensAndLockBg) {
    const eng::Color dim{0, 0, 0, UIViewRoot::ShowBgAlpha};
    mgr->Open(kPopup);
    testenv::Step(5);
    mgr->Open(kPopup2);  // kills the first fade, fades on to the same colour
    testenv::Step(30);
    EXPECT_EQ(root->BgCount(), 2);
    EXPECT_NEAR(root->BgColor().a, dim.a, 1e-3f);
    Settle(kPopup);
    mgr->Close(kPopup);
    testenv::Step(20);
    EXPECT_EQ(root->BgCount(), 1);
    EXPECT_NEAR(root->BgColor().a, dim.a, 1e-3f);

    // Closing the last and at once opening another: the fade-out is killed, it stays dimmed.
    Settle(kPopup2);
    mgr->Close(kPopup2);
    testenv::Step(2);
    mgr->Open(kPopup);
    testenv::Step(30);
    EXPECT_EQ(root->BgCount(), 1);
    EXPECT_NEAR(root->BgColor().a, dim.a, 1e-3f);

    // With LockBg a swap leaves the counter alone.
    Settle(kPopup);
    mgr->LockBg = true;
    mgr->CloseImmediately(kPopup);
    mgr->OpenImmediately(kPopup2);
    mgr->LockBg = false;
    EXPECT_EQ(root->BgCount(), 1);

    // The last close fades out in 0.1 s.
    mgr->Close(kPopup2);
    testenv::Step(8);
    EXPECT_EQ(root->BgCount(), 0);
    EXPECT_NEAR(root->BgColor().a, 0.0f, 1e-3f);
}

TEST_F(UIMgrTest, EveryScreenLoadsOnItsLayerWithItsSorting) {
    const auto& uiLayers = SortingLayers::GetUILayers();
    for (int v = 1; v <= 58; ++v) {
        UIId id = static_cast<UIId>(v);
        const UI* rec = ConfigMgr::Instance().GetUIConfig(id);
        ASSERT_NE(rec, nullptr);
        mgr->PreloadUI(id);
        UIViewBase* view = View(id);
        ASSERT_NE(view, nullptr) << ToString(id);
        EXPECT_FALSE(Ctrl(id)->IsOpen);
        EXPECT_EQ(view->node()->localPosition(), UIMgr::HiddenPos) << ToString(id);
        EXPECT_TRUE(view->node()->parked()) << ToString(id);
        eng::ui::Canvas* canvas = view->GetCanvas();
        EXPECT_TRUE(canvas->overrideSorting);
        if (rec->Layer >= 7) {
            EXPECT_EQ(view->node()->parent(), root->node()) << ToString(id);
            EXPECT_EQ(canvas->sortingLayerID, uiLayers[static_cast<size_t>(rec->Layer - 1)]) << ToString(id);
            ASSERT_TRUE(view->GR) << ToString(id);
            EXPECT_FALSE(view->GR->enabled());
            if (rec->Layer % 2 == 1) {
                EXPECT_EQ(canvas->sortingOrder, rec->Sort) << ToString(id);
            }
        } else {
            // Behind the board: the back canvas, no raycaster of its own.
            EXPECT_EQ(view->node()->parent(), root->GetBackRoot()->node()) << ToString(id);
            EXPECT_EQ(canvas->sortingLayerID, eng::SortingLayer::kDefault);
            EXPECT_FALSE(view->GR);
        }
    }
    EXPECT_EQ(View(UIId::DebugInfo)->GetCanvas()->sortingOrder, 9999);
    EXPECT_EQ(View(UIId::PrivacyPolocy)->GetCanvas()->sortingLayerID, eng::SortingLayer::NameToID("Overlay"));

    // A preloaded view is not made again; the raycaster is on only while the screen is open.
    UIViewBase* preloaded = View(UIId::GetCombackBubble);
    ASSERT_TRUE(mgr->OpenImmediately(UIId::GetCombackBubble));
    EXPECT_EQ(View(UIId::GetCombackBubble), preloaded);
    EXPECT_TRUE(preloaded->GR->enabled());
    EXPECT_EQ(preloaded->node()->localPosition(), UIMgr::ShownPos);
    EXPECT_EQ(preloaded->GetCanvas()->sortingOrder, 0);  // the even layer
    EXPECT_EQ(mgr->SortCounter(8), -32767);
    mgr->CloseImmediately(UIId::GetCombackBubble);
    EXPECT_FALSE(preloaded->GR->enabled());
}

TEST_F(UIMgrTest, StoppedAnimationsHandTheScreenBackSoCloseAllEnds) {
    // Stopped during the open animation: the screen stays open, no longer busy.
    ASSERT_TRUE(mgr->Open(kPopup));
    ASSERT_TRUE(mgr->Open(kPopup2));
    EXPECT_EQ(root->BlockCount(), 2);
    ProcessCtrl::Instance->StopAllRoutines();
    testenv::Step(2);
    EXPECT_FALSE(Ctrl(kPopup)->IsBusy);
    EXPECT_TRUE(Ctrl(kPopup)->IsOpen);
    EXPECT_EQ(root->BlockCount(), 0);

    // Stopped during the close animation: the close is finished.
    ASSERT_TRUE(mgr->Close(kPopup));
    ProcessCtrl::Instance->StopAllRoutines();
    testenv::Step(2);
    EXPECT_FALSE(Ctrl(kPopup)->IsOpen);
    EXPECT_FALSE(Ctrl(kPopup)->IsBusy);
    EXPECT_EQ(View(kPopup)->node()->localPosition(), UIMgr::HiddenPos);

    // A scene switch's sequence: stop everything mid-open, then close all to the end.
    ASSERT_TRUE(mgr->Open(kPopup));
    ProcessCtrl::Instance->StopAllRoutines();
    RoutineTask::Get()->Run(mgr->CloseAll());
    testenv::Step(4);
    EXPECT_TRUE(mgr->IsNoUIOpenExcept({}));
    EXPECT_EQ(root->BlockCount(), 0);
    EXPECT_FALSE(root->Child("ui_block")->activeSelf());
}

TEST_F(UIMgrTest, DestroyedViewsAreMadeAgainOnTheNextOpen) {
    ASSERT_TRUE(mgr->OpenImmediately(kPopup));
    UIViewBase* first = View(kPopup);
    eng::Node::Destroy(first->node());
    testenv::Step(1);
    EXPECT_EQ(View(kPopup), nullptr);
    EXPECT_TRUE(mgr->Close(kPopup));  // only the controller's close: the dim counter stays
    EXPECT_FALSE(Ctrl(kPopup)->IsOpen);
    EXPECT_EQ(root->BgCount(), 1);

    ASSERT_TRUE(mgr->OpenImmediately(kPopup2));
    mgr->CloseAllImmediatelyAndDestroy();
    EXPECT_EQ(View(kPopup2), nullptr);
    ASSERT_TRUE(mgr->OpenImmediately(kPopup2));
    EXPECT_NE(View(kPopup2), nullptr);
}

TEST_F(UIMgrTest, OnlyOpenScreensAreTicked) {
    PlayerDataMgr::Instance().SetShowFPS(true);
    // The tick skips screens closed with nothing queued: one opened again, either way, ticks again.
    const struct {
        const char* name;
        bool immediate;
    } cases[] = {{"first, at once", true}, {"again, at once", true}, {"again, animated", false}, {"again, at once", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.immediate ? mgr->OpenImmediately(UIId::DebugInfo) : mgr->Open(UIId::DebugInfo));
        Settle(UIId::DebugInfo);
        EXPECT_FALSE(mgr->IsNoUIOpenExcept({}));
        EXPECT_TRUE(mgr->IsNoUIOpenExcept({UIId::DebugInfo}));
        auto* fps = View(UIId::DebugInfo)->node()->Find("main_rect/fps_txt")->GetComponent<eng::ui::Text>();
        fps->setText("-");
        testenv::Step(40);
        EXPECT_NE(fps->text(), "-");
        if (c.immediate) mgr->CloseImmediately(UIId::DebugInfo);
        else ASSERT_TRUE(mgr->Close(UIId::DebugInfo));
        Settle(UIId::DebugInfo);
        EXPECT_FALSE(Ctrl(UIId::DebugInfo)->IsOpen);
        fps->setText("closed");
        testenv::Step(40);
        EXPECT_EQ(fps->text(), "closed");
    }
}

}  // namespace
