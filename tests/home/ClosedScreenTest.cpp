// A closed screen is switched off (parked at the hidden position) and
// comes back the same picture when it opens again; the home's own view over a level and back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "features/AutoRorate.h"
#include "tests/home/HomeTestKit.h"
#include "tests/support/FrameCapture.h"
#include "ui/UIMgr.h"

namespace {

class ClosedScreenTest : public hometest::HomeTest {
protected:
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    UIViewBase* View(UIId id) { return Mgr().GetCtrl(id)->GetView(); }
    // The frame with the clock held (the shine's turn stands still).
    testenv::Frame Still() {
        testenv::Step(2, 0.0f);
        return testenv::CaptureFrame();
    }
    // Every screen but the home (and the debug overlay) closed at once.
    void HomeAlone() {
        for (int v = 1; v <= 58; ++v) {
            const UIId id = static_cast<UIId>(v);
            if (id != UIId::Main && id != UIId::DebugInfo && Mgr().IsUIOpen(id)) Mgr().CloseImmediately(id);
        }
        ASSERT_TRUE(Mgr().IsUIOpen(UIId::Main));
        // The portrait bobs on its own clock: out of the pictures compared.
        if (eng::Node* portrait = Node(UIMainView::kPortraitImg)) portrait->SetActive(false);
    }
    static bool Same(const testenv::Frame& a, const testenv::Frame& b) {
        return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
    }
};

TEST_F(ClosedScreenTest, AClosedPopupIsSwitchedOffAndOpensAgainTheSame) {
    ASSERT_TRUE(testenv::OpenOffscreen(360, 640));
    HomeAlone();
    const testenv::Frame home = Still();

    // The gift offer, whose shine turns while it shows.
    ASSERT_TRUE(Mgr().Open(UIId::Gift, MakeUIArgs(0)));
    ASSERT_TRUE(WaitOpen(UIId::Gift));
    UIViewBase* gift = View(UIId::Gift);
    ASSERT_NE(gift, nullptr);
    eng::Node* shine = gift->node()->Find("main_rect/shine_img");
    ASSERT_NE(shine, nullptr);
    ASSERT_NE(shine->GetComponent<AutoRorate>(), nullptr);
    testenv::Step(10);
    const testenv::Frame open = Still();
    EXPECT_FALSE(Same(open, home));

    ASSERT_TRUE(Mgr().CloseImmediately(UIId::Gift));
    EXPECT_TRUE(gift->node()->parked());
    EXPECT_TRUE(gift->node()->activeSelf());  // no disable calls
    EXPECT_EQ(gift->node()->localPosition(), UIMgr::HiddenPos);
    EXPECT_FALSE(gift->GR->enabled());
    EXPECT_TRUE(Same(Still(), home));
    // Not drawn while closed: the shine's node holds still (its turn goes on in step).
    const float angle = shine->localEuler().z;
    testenv::Step(30);
    EXPECT_EQ(shine->localEuler().z, angle);
    EXPECT_TRUE(Same(testenv::CaptureFrame(), home));

    // Open again: the same view, switched on where it was shown, the same picture once the shine
    // is put back at the angle it had.
    ASSERT_TRUE(Mgr().OpenImmediately(UIId::Gift, MakeUIArgs(0)));
    EXPECT_EQ(View(UIId::Gift), gift);
    EXPECT_FALSE(gift->node()->parked());
    EXPECT_EQ(gift->node()->localPosition(), UIMgr::ShownPos);
    EXPECT_TRUE(gift->GR->enabled());
    testenv::Step(1);
    EXPECT_NEAR(std::fmod(shine->localEuler().z - angle + 720.0f, 360.0f), 18.0f * 31 / 60, 0.05f);  // turned on in step
    shine->setLocalRotationZ(angle);
    EXPECT_TRUE(Same(Still(), open));
    ASSERT_TRUE(Mgr().CloseImmediately(UIId::Gift));

    // A preloaded screen waits switched off too.
    Mgr().PreloadUI(UIId::Setting);
    ASSERT_NE(View(UIId::Setting), nullptr);
    EXPECT_TRUE(View(UIId::Setting)->node()->parked());
    EXPECT_TRUE(Same(Still(), home));
}

// The home is closed while a level plays: switched off, it keeps its controller, and the home
// shown again after the level is the picture it was.
TEST_F(ClosedScreenTest, TheHomeIsOffDuringALevelAndComesBackTheSame) {
    ASSERT_TRUE(testenv::OpenOffscreen(360, 640));
    HomeAlone();
    const testenv::Frame before = Still();
    UIViewBase* home = View(UIId::Main);

    SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 1));
    for (int i = 0; i < 900 && (SceneMgr::CurScene != SceneType::Game || SceneMgr::IsSwitching); ++i) testenv::Step(1);
    ASSERT_EQ(SceneMgr::CurScene, SceneType::Game);
    testenv::Step(30);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::Main));
    EXPECT_EQ(View(UIId::Main), home);
    EXPECT_TRUE(home->node()->parked());

    SceneMgr::SwitchScene(SceneType::Main, MakeUIArgs(false, false));
    WaitHome();
    ASSERT_EQ(view, home);
    EXPECT_FALSE(home->node()->parked());
    HomeAlone();
    EXPECT_TRUE(Same(Still(), before));
}

}  // namespace
