/*
 * Checks three sources of screen values against a booted engine: the size, frame rate and banner
 * height from ScreenAdapter, the ids from SortingLayers, and the rates from FpsCounter. The tests
 * set their inputs themselves, by choosing an output size, building a small UI root or stepping
 * frames of known length, and compare the results with values that follow from them. TearDown puts
 * the design size back after a test has changed it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "core/Fmt.h"
#include "core/FpsCounter.h"
#include "core/ScreenAdapter.h"
#include "core/SortingLayers.h"
#include "engine/core/NativeCalls.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "tests/support/TestEnv.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIViewRoot.h"

namespace {

class ScreenFactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        testenv::BootProcessCtrl();
    }
    void TearDown() override { eng::Screen::SetOutputSize(static_cast<int>(eng::kDesignWidth), static_cast<int>(eng::kDesignHeight)); }
};

}  // namespace

TEST_F(ScreenFactsTest, ScreenAdapterTakesTheStartUpScreenAndIsNoPhone) {
    EXPECT_FALSE(ScreenAdapter::IsMobile());
    EXPECT_EQ(ScreenAdapter::IsMobile(), eng::IsMobilePlatform());

    eng::Screen::SetOutputSize(900, 1600);
    // Set to 30 first, so that the 60 read below has to come from Init.
    eng::Time::setTargetFrameRate(30);
    ScreenAdapter::Init();
    EXPECT_EQ(ScreenAdapter::Width(), 900);
    EXPECT_EQ(ScreenAdapter::Height(), 1600);
    EXPECT_EQ(eng::Time::targetFrameRate(), 60);
    EXPECT_FLOAT_EQ(ScreenAdapter::GetSafeTopRatio(), 0);
    EXPECT_FLOAT_EQ(ScreenAdapter::GetSafeBottomRatio(), 0);

    // Before the native layer reports a banner: 80 UI units of a 1280-unit root on 1600 pixels.
    eng::Node* rootNode = eng::Node::Create("UIRoot");
    auto* rect = rootNode->AddComponent<eng::ui::RectTransform>();
    rect->setSizeDelta({720, 1280});
    // UIViewRoot becomes the Instance as it is added, and the banner height then follows the
    // height of its rect: 80 * 1600 / 1280 = 100 pixels.
    auto* root = rootNode->AddComponent<UIViewRoot>();
    ASSERT_EQ(UIViewRoot::Instance, root);
    EXPECT_EQ(ScreenAdapter::GetBannerHeight(), 100);
    rect->setSizeDelta({720, 1300});  // 98.46 rounds up
    EXPECT_EQ(ScreenAdapter::GetBannerHeight(), 99);
    EXPECT_FLOAT_EQ(root->GetSafeAreaTop(), 0);
    ScreenAdapter::UpdateBannerHeight();  // no banner on the desktop: still unknown
    EXPECT_EQ(ScreenAdapter::GetBannerHeight(), 99);
}

TEST_F(ScreenFactsTest, SortingLayersResolveTheirNamesOnce) {
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {{SortingLayers::GetBaseItem(), "BaseItem"},
                          {SortingLayers::GetItem1(), "Item1"},
                          {SortingLayers::GetItem5(), "Item5"},
                          {SortingLayers::GetItemParticle(0), "ItemParticle0"},
                          {SortingLayers::GetItemParticle(5), "ItemParticle5"},
                          {SortingLayers::GetDrop(), "Drop"},
                          {SortingLayers::GetShooter(), "Shooter"},
                          {SortingLayers::GetShooterParticle(), "ShooterParticle"},
                          {SortingLayers::GetParticle(), "Particle"},
                          {SortingLayers::GetEliminate(), "Eliminate"},
                          {SortingLayers::GetGame(), "Game"}};
    std::set<int> distinct;
    for (const Case& c : cases) {
        EXPECT_EQ(eng::SortingLayer::IDToName(c.id), c.name);
        distinct.insert(c.id);
    }
    EXPECT_EQ(distinct.size(), std::size(cases));
    // The valid indexes tested end at 0 and 5; one step outside gives INT_MIN and not the id of a
    // neighbouring layer.
    EXPECT_EQ(SortingLayers::GetItemParticle(6), INT_MIN);
    EXPECT_EQ(SortingLayers::GetItemParticle(-1), INT_MIN);

    const auto& ui = SortingLayers::GetUILayers();
    // Equal addresses show that both calls return the same table and do not build a new one.
    EXPECT_EQ(&SortingLayers::GetUILayers(), &ui);
    // The table counts from 0 and the names from 1: ui[0] is UI1 and ui[9] is UI10.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(eng::SortingLayer::IDToName(ui[i]), Fmt("UI{0}", i + 1));
    EXPECT_EQ(eng::SortingLayer::IDToName(ui[10]), "Overlay");
    EXPECT_LT(SortingLayers::GetDrop(), ui[0]);  // the board draws below the UI
}

TEST_F(ScreenFactsTest, FpsCounterRefreshesTwiceASecondAndRecords) {
    FpsCounter& fps = FpsCounter::Instance();
    // 25 frames are 0.42 s, short of the first refresh; 10 more make 0.58 s and pass it.
    testenv::Step(25);
    EXPECT_EQ(fps.GetFps(), 0);  // no half second yet
    testenv::Step(10);
    EXPECT_NEAR(fps.GetFps(), 60, 2);  // its first frame counted from the next one on
    testenv::Step(30);
    EXPECT_EQ(fps.GetFps(), 60);
    fps.StartRecord();
    EXPECT_EQ(fps.StopRecord().average, 0);  // nothing recorded: zeros
    fps.StartRecord();
    // One second at 60 and two seconds at 30 give 120 frames in 3 s. The average is held just
    // between the two rates, which leaves open how it is weighted.
    testenv::Step(60, 1.0f / 60);
    testenv::Step(60, 1.0f / 30);
    FpsCounter::Record r = fps.StopRecord();
    EXPECT_FALSE(fps.IsRecording());
    EXPECT_EQ(r.max, 60);
    EXPECT_EQ(r.min, 30);
    EXPECT_GT(r.average, 30);
    EXPECT_LT(r.average, 60);
    EXPECT_NEAR(fps.GetFpsRaw(), 30, 0.5);
}
