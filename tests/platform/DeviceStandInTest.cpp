/*
 * Checks the DeviceStandIn that takes the place of the native layer on desktop, mostly through
 * AndroidBridge as the game would use it. Calls go down through the bridge, are recorded and get
 * an answer from settings, the machine or a handler set by a test. Messages come back up by way of
 * a scene object with the receiver's name, in a later frame than the call. Tests that need
 * messages add a Receiver, which notes the text and the frame of arrival.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/NativeMessages.h"
#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "platform/AndroidBridge.h"
#include "platform/DeviceStandIn.h"
#include "tests/support/TestEnv.h"

namespace {

// The game's side of the messages: what arrived, and in which frame.
struct Receiver : eng::NativeMessageReceiver {
    struct Got {
        std::string method, text;
        int64_t frame;
    };
    // Not owned: the vector belongs to the fixture, and the receiver just appends to it.
    std::vector<Got>* got;
    explicit Receiver(std::vector<Got>* g) : got(g) {}
    void OnAttach() override {
        // The method name is captured by value and points at a string literal, so the handlers
        // stay valid after the loop. The message text is a view and is copied, because the record
        // is read after the handler has returned.
        for (const char* m : {"OnPayOver", "OnGetIapJson"})
            AddMessageHandler(m, [this, m](std::string_view t) {
                got->push_back({m, std::string(t), eng::Time::frameCount()});
            });
    }
};

class DeviceStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        eng::Settings::Clear();
    }
    void TearDown() override { eng::Settings::Clear(); }
    // Messages are addressed by object name, so the node must carry the name the bridge gives.
    void AddReceiver() {
        eng::Node::Create(AndroidBridge::ReceiverObjectName())->AddComponent<Receiver>(&got);
    }
    std::vector<Receiver::Got> got;
};

TEST_F(DeviceStandInTest, TheSettingDecidesWhetherTheStandInTakesTheNativeLayersPlace) {
    // The settings were cleared, so a missing setting counts as off, just like "0" below.
    EXPECT_FALSE(DeviceStandIn::InstallIfEnabled());
    eng::Settings::Set(DeviceStandIn::kEnableSetting, "0");
    EXPECT_FALSE(DeviceStandIn::InstallIfEnabled());
    EXPECT_EQ(DeviceStandIn::Instance(), nullptr);
    eng::Settings::Set(DeviceStandIn::kEnableSetting, "1");
    EXPECT_TRUE(DeviceStandIn::InstallIfEnabled());
    ASSERT_NE(DeviceStandIn::Instance(), nullptr);
    EXPECT_EQ(DeviceStandIn::Instance(), eng::NativeCalls::Layer());
}

TEST_F(DeviceStandInTest, ItAnswersLikeADeviceFromSettingsAndTheMachine) {
    DeviceStandIn::Install();
    EXPECT_EQ(AndroidBridge::GetCountry(), "us");
    EXPECT_EQ(AndroidBridge::GetOnlineParam("random_seed_polocy"), "");
    EXPECT_EQ(AndroidBridge::GetOldDataUnlockLevel(), 0);
    EXPECT_EQ(AndroidBridge::GetOldDataGoldCount(), 0);
    EXPECT_EQ(AndroidBridge::GetAbTestConfigType(), 0);
    // The sizes come from the machine, so they can only be checked for being positive and for
    // available not exceeding total.
    int total = AndroidBridge::GetMemorySize(), available = AndroidBridge::GetAvaliableMemorySize();
    EXPECT_GT(total, 0);
    EXPECT_GT(available, 0);
    EXPECT_LE(available, total);

    eng::Settings::LoadText(
        "DeviceCountry=BR\n"
        "DeviceOnlineParam.random_seed_polocy={\"seeds\":[1,2]}\n"
        "DeviceOldUnlockLevel=12\n"
        "DeviceOldGoldCount=350\n"
        "DeviceAbTestGroup=2\n"
        "DeviceId=dev-7\n");
    DeviceStandIn::Install();  // a fresh device reads its A/B group at start
    EXPECT_EQ(AndroidBridge::GetCountry(), "br");
    EXPECT_EQ(AndroidBridge::GetOnlineParam("random_seed_polocy"), "{\"seeds\":[1,2]}");
    EXPECT_EQ(AndroidBridge::GetOnlineParam("other"), "");
    EXPECT_EQ(AndroidBridge::GetOldDataUnlockLevel(), 12);
    EXPECT_EQ(AndroidBridge::GetOldDataGoldCount(), 350);
    EXPECT_EQ(AndroidBridge::GetDeviceID(), "dev-7");
    EXPECT_EQ(AndroidBridge::GetAbTestConfigType(), 2);
    // A group set by the game takes the place of the 2 that was read from the settings.
    AndroidBridge::SetAbTestConfigType(1);
    EXPECT_EQ(AndroidBridge::GetAbTestConfigType(), 1);
}

TEST_F(DeviceStandInTest, ReportsAreLoggedAndExitQuitsTheGame) {
    DeviceStandIn::Install();
    testenv::LogCapture log;
    AndroidBridge::OnRate();
    AndroidBridge::OnSendMail();
    AndroidBridge::SetPolicyResult(true);
    AndroidBridge::RunGameStart(12, 0);
    AndroidBridge::SetUmengWin(12, 1);
    AndroidBridge::SetAdjustEvent("tok123");
    // Arguments are printed in their native form: the bool true as 1, texts in quotes.
    for (const char* line : {"DeviceStandIn OnRate()", "DeviceStandIn OnSendMail()", "DeviceStandIn SetPolicyResult(1)",
                             "DeviceStandIn RunGameStart(12, 0)", "DeviceStandIn SetUmengWin(12, 1)",
                             "DeviceStandIn SetAdjustEvent(\"tok123\")"})
        EXPECT_TRUE(log.Contains(line)) << line;
    // Checked before OnExit, so that the quit request below is known to come from it.
    EXPECT_FALSE(eng::App::Get().quitRequested());
    AndroidBridge::OnExit();
    EXPECT_TRUE(eng::App::Get().quitRequested());
}

// A failed call must not throw or stop the game; it leaves a warning and the neutral value of the
// type that was asked for.
TEST_F(DeviceStandInTest, CallsItCannotServeAreLoggedAndAnsweredNeutrally) {
    auto& device = DeviceStandIn::Install();
    testenv::LogCapture log;
    AndroidBridge::CallVoid("NoSuchMethod");
    EXPECT_EQ(AndroidBridge::CallInt("GetCountry"), 0);                        // a text method asked for an int
    EXPECT_EQ(AndroidBridge::CallStringArgs("GetOnlineParam", {7}), "");       // wrong argument type
    EXPECT_EQ(AndroidBridge::CallIntArgs("GetMemorySize", {std::string("x")}), 0);  // extra argument
    EXPECT_TRUE(log.Contains("DeviceStandIn: no method NoSuchMethod"));
    EXPECT_TRUE(log.Contains("DeviceStandIn: GetCountry answers no int"));
    EXPECT_TRUE(log.Contains("DeviceStandIn: GetOnlineParam has no such signature (7)"));
    // Four failing calls and four warnings: none is silent and none warns twice.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 4);
    EXPECT_EQ(device.Calls().size(), 4u) << "every call is recorded, served or not";
}

TEST_F(DeviceStandInTest, MessagesArriveInALaterFrameNeverInsideTheCall) {
    AddReceiver();
    auto& device = DeviceStandIn::Install();
    // The store's hook: a scripted purchase sheet that answers two frames after the purchase.
    device.PostOnCall("BuyCoins", "OnPayOver", "tk_vmlq012012021.coins1500.199", 2);
    testenv::Step(1);
    int64_t callFrame = eng::Time::frameCount();
    AndroidBridge::BuyCoins("tk_vmlq012012021.coins1500.199", "");
    // Without a delay the message goes straight to the engine's queue. It is therefore not among
    // the pending posts, where just the delayed OnPayOver is counted.
    device.Post("OnGetIapJson", "[]");  // now: the next Messages phase
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(device.PendingPosts(), 1u);

    // The order of arrival follows the delay, not the order of the calls: the list message comes
    // one frame after the call frame, the purchase answer two.
    testenv::Step(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "OnGetIapJson");
    EXPECT_EQ(got[0].frame, callFrame + 1);
    testenv::Step(1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].method, "OnPayOver");
    EXPECT_EQ(got[1].text, "tk_vmlq012012021.coins1500.199");
    EXPECT_EQ(got[1].frame, callFrame + 2);
    EXPECT_EQ(device.PendingPosts(), 0u);
}

TEST_F(DeviceStandInTest, AHandlerTakesAMethodOverUntilCleared) {
    auto& device = DeviceStandIn::Install();
    std::vector<std::string> bought;
    // The handler answers instead of the built-in method. It holds a reference to a local vector,
    // so it must be cleared before that vector goes away.
    device.SetHandler("BuyCoins", [&](const NativeCallRecord& c) {
        bought.push_back(std::get<std::string>(c.Args[0]));
        return NativeAnswer{};
    });
    AndroidBridge::BuyCoins("p1", "");
    device.ClearHandler("BuyCoins");
    AndroidBridge::BuyCoins("p2", "");
    EXPECT_EQ(bought, std::vector<std::string>{"p1"});
    // Both purchases are recorded, though the handler saw just p1: recording does not depend on
    // who answers.
    EXPECT_EQ(device.CallsOf("BuyCoins").size(), 2u);
}

}  // namespace
