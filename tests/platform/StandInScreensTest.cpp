// The stand-ins' own screens driven as a player would: taps on the ad overlay and on the store's
// purchase sheet, headless.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UISystem.h"
#include "platform/AdMediation.h"
#include "platform/AdStandIn.h"
#include "platform/AdStandInViews.h"
#include "platform/PurchaseSheetView.h"
#include "platform/SDKInterface.h"
#include "tests/platform/PlatformRig.h"

namespace {

namespace ui = eng::ui;
using platformtest::EventRecorder;

// Names every node from the root down to the overlay's status text, so a renamed node on the way
// makes Text() return "<missing>".
constexpr const char* kStatusText = "AdStandInOverlay/STANDIN_AD_OVERLAY/card_rect/status_rect/status_txt";

class StandInScreensTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    void SetUp() override {
        Boot();
        ui::UISystem::Install();
        // 40 frames of 1/60 s give about 0.67 s of game time, and the first test plays a video
        // without waiting any longer.
        testenv::Step(40);  // ads loaded
        AddGameButton();
    }
    // A full-screen button of the game's own UI, under the stand-ins' screens.
    void AddGameButton() {
        eng::Node* root = eng::Node::Create("GameUI");
        root->AddComponent<ui::RectTransform>();
        root->AddComponent<ui::Canvas>()->SetSortingLayer("UI1");
        root->AddComponent<ui::CanvasScaler>();
        root->AddComponent<ui::GraphicRaycaster>();
        eng::Node* b = eng::Node::Create("play_btn", root);
        auto* rt = b->AddComponent<ui::RectTransform>();
        // Anchors at opposite corners with zero offsets stretch the button over the whole canvas,
        // so a tap at any point reaches it unless something above takes it.
        rt->setAnchors({0, 0}, {1, 1});
        rt->setOffsetMin({0, 0});
        rt->setOffsetMax({0, 0});
        b->AddComponent<ui::Image>();
        b->AddComponent<ui::Button>()->onClick.AddListener([this] { ++gameTaps; });
    }
    // A path that leads nowhere yields a readable marker instead of a null access, so the
    // comparison fails with a clear message. A node that is found must carry a Text component.
    static std::string Text(const char* path) {
        eng::Node* n = ui::FindNodeByPath(path);
        return n ? n->GetComponent<ui::Text>()->text() : std::string("<missing>");
    }
    // The step after the tap lets the frame loop handle it before the caller checks anything. A
    // failed ASSERT returns from this helper only, so the calling test still runs on.
    static void Tap(const char* path) {
        ASSERT_TRUE(ui::TapNode(path)) << path;
        testenv::Step(1);
    }
    int gameTaps = 0;
};

TEST_F(StandInScreensTest, ARewardedVideoWatchedToItsEndAndClosedByTapGrantsItsReason) {
    // One recorder spans both videos, so the count of 1 at the end proves that the second one
    // granted nothing.
    EventRecorder over(EventType::OnVideoAdOver);
    ui::TapPoint({360, 640});
    testenv::Step(1);
    ASSERT_EQ(gameTaps, 1);  // the game's button works before the ad

    SDKInterface::PlayVideo(VideoAdReason::Spin);
    testenv::Step(1);
    ASSERT_NE(ui::FindNodeByPath(AdOverlayView::kCloseButton), nullptr);
    EXPECT_EQ(Text(kStatusText), "Reward in 5 s");
    ui::TapPoint({360, 640});  // the backdrop takes the tap: nothing reaches the game
    // The key goes in during the same frame as the tap, to show that the overlay keeps the
    // keyboard from the game as well as the pointer.
    eng::Input::InjectKey(eng::Key::Space);
    testenv::Step(1);
    EXPECT_EQ(gameTaps, 1);
    EXPECT_FALSE(eng::Input::GetKeyDown(eng::Key::Space));
    EXPECT_TRUE(ads->IsShowing());

    // 300 frames are five seconds; with the two frames already stepped, the countdown is past its
    // end.
    testenv::Step(60 * 5);
    EXPECT_EQ(Text(kStatusText), "Reward earned! Close the ad to collect it.");
    Tap(AdOverlayView::kCloseButton);
    EXPECT_FALSE(ads->IsShowing());
    testenv::Step(1);
    EXPECT_EQ(over.Firsts<VideoAdReason>(), std::vector<VideoAdReason>{VideoAdReason::Spin});
    EXPECT_EQ(ui::FindNodeByPath(AdOverlayView::kNodeName), nullptr);  // gone

    // Closed early, by the back key: no reward.
    testenv::Step(40);
    // The 40 frames before this call repeat the loading wait of SetUp, now for the second video.
    SDKInterface::PlayVideo(VideoAdReason::Sign);
    // 60 frames make one second, which takes the countdown from 5 to 4 and leaves the reward
    // unearned when the back key comes.
    testenv::Step(60);
    EXPECT_EQ(Text(kStatusText), "Reward in 4 s");
    eng::Input::InjectKey(eng::Key::Escape);
    testenv::Step(3);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_EQ(over.got.size(), 1u);
    ui::TapPoint({360, 640});
    testenv::Step(1);
    EXPECT_EQ(gameTaps, 2);  // the game hears taps again
}

TEST_F(StandInScreensTest, APurchaseBoughtOnTheSheetIsAnsweredInALaterFrameAndACancelNever) {
    EventRecorder paid(EventType::OnPaySuccess);
    SDKInterface::Pay(StorePackage::Package3, "L");
    testenv::Step(1);
    constexpr const char* kTitle = "StoreStandInSheet/STANDIN_PURCHASE_SHEET/sheet_rect/product_rect/title_txt";
    constexpr const char* kPrice = "StoreStandInSheet/STANDIN_PURCHASE_SHEET/sheet_rect/price_rect/price_txt";
    EXPECT_EQ(Text(kTitle), "Advanced Pack");
    EXPECT_EQ(Text(kPrice), "USD 6.99");
    ui::TapPoint({360, 1200});  // above the sheet, on the dimmed game
    testenv::Step(1);
    EXPECT_EQ(gameTaps, 0);

    // Tapped directly rather than through Tap(), so that a missing button ends the test itself and
    // the frames after the tap can be checked one at a time.
    ASSERT_TRUE(ui::TapNode(PurchaseSheetView::kBuyButton));
    testenv::Step(1);  // the tap lands; the store answers in a later frame
    EXPECT_TRUE(paid.got.empty());
    // The sheet is already gone in the frame of the tap, while the success event comes one frame
    // later; game code cannot take the closing sheet as the answer.
    EXPECT_EQ(ui::FindNodeByPath(PurchaseSheetView::kNodeName), nullptr);
    testenv::Step(1);
    EXPECT_EQ(paid.Firsts<StorePackage>(), std::vector<StorePackage>{StorePackage::Package3});
    // No seller was open: the pack is granted and waits for the home screen.
    EXPECT_EQ(PlayerDataMgr::Instance().GetPropCount(PropType::Coin), 5000);
    EXPECT_FALSE(SDKInterface::GetPendingPurchaseRewards().empty());

    SDKInterface::Pay(StorePackage::BuyCoin1, "L");
    testenv::Step(1);
    Tap(PurchaseSheetView::kCancelButton);
    // The purchase above was answered two frames after its tap, so 30 frames leave ample room for
    // a wrong late answer to show up.
    testenv::Step(30);
    // The one event is still that of Package3.
    EXPECT_EQ(paid.got.size(), 1u);
    EXPECT_FALSE(device->Store().IsSheetOpen());
}

TEST_F(StandInScreensTest, TheMediationDebuggerListsEachAdUnitWithItsStateUntilClosed) {
    constexpr const char* kUnits = "AdStandInDebugger/STANDIN_AD_DEBUGGER/card_rect/units_txt";
    AdMediation::Sdk()->ShowMediationDebugger();
    testenv::Step(1);
    ASSERT_TRUE(ads->IsDebuggerShown());
    const std::vector<std::string> lines = ads->MediationDebuggerLines();
    ASSERT_FALSE(lines.empty());
    std::string listed;
    for (const std::string& line : lines) {
        EXPECT_NE(line.find(": ready"), std::string::npos) << line << " (the ads are loaded)";
        // Each row ends in a line break, the last one too, because the screen's text is compared
        // with this string as a whole.
        listed += line + "\n";
    }
    EXPECT_EQ(Text(kUnits), listed);
    ui::TapPoint({360, 1200});  // the backdrop takes the tap
    testenv::Step(1);
    EXPECT_EQ(gameTaps, 0);

    // A unit without an ad shows so when the debugger opens again.
    ads->SetReady(AdUnitKind::Rewarded, false);
    // Loads must fail as well, so that a new load cannot make the unit ready again.
    ads->SetLoadsFail(AdUnitKind::Rewarded, true);
    // The debugger has not been closed since the first call, and its text is read next without a
    // frame in between, so this call itself has to refresh the rows.
    AdMediation::Sdk()->ShowMediationDebugger();
    const std::string text = Text(kUnits);
    const size_t rewarded = text.find("Rewarded ");
    ASSERT_NE(rewarded, std::string::npos) << text;
    // Cuts out the one row, without its line break: a row starting at 30 with the break at 55
    // gives 25 characters. Searching the whole text would find ": ready" in the rows of other
    // units.
    const std::string line = text.substr(rewarded, text.find('\n', rewarded) - rewarded);
    EXPECT_EQ(line.find(": ready"), std::string::npos) << line;
    Tap(AdDebuggerView::kCloseButton);
    testenv::Step(1);
    EXPECT_FALSE(ads->IsDebuggerShown());
    EXPECT_EQ(ui::FindNodeByPath(AdDebuggerView::kNodeName), nullptr);
}

TEST_F(StandInScreensTest, TheScreensTemplatesHoldWhatTheirBindingsName) {
    for (const char* name : {"AdOverlayBinding", "AdBannerBinding", "PurchaseSheetBinding", "AdDebuggerBinding"}) {
        const ui::BindingTable* table = ui::Bindings::Find(name);
        // The table is dereferenced next, so a missing one has to stop the test here.
        ASSERT_NE(table, nullptr) << name;
        EXPECT_EQ(ui::Bindings::Check(*table), std::vector<std::string>{}) << name;
    }
}

}  // namespace
