/*
 * Checks the AndroidBridge calls from both ends: what the game gets back and what arrives at the
 * native layer. One table of operations is run first with no layer installed, where the answers
 * are neutral and silent, and then against the DeviceStandIn, which records the calls for
 * comparison. Other tests cover the settings and the switch that route calls, the parsing of old
 * save data, and the player state that turns ads off. The bridge keeps static state, such as
 * Enabled and IsBannerShown, so tests set it explicitly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "engine/core/App.h"
#include "engine/core/Settings.h"
#include "platform/AndroidBridge.h"
#include "platform/DeviceStandIn.h"
#include "tests/support/TestEnv.h"

namespace {

using Args = eng::NativeArgs;

// Settings are cleared before and after, because tests here change the bridge's class name and
// package name, which would otherwise carry over into later tests.
class AndroidBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        eng::Settings::Clear();
    }
    void TearDown() override { eng::Settings::Clear(); }
};

// Every operation that reaches the native layer, with the method and arguments it must send.
struct NativeOp {
    const char* name;
    // Wraps the call and drops its result, so getters and plain commands fit one table.
    std::function<void()> call;
    const char* method;
    // Compared as a whole with the recorded call, so number, order, type and value of the
    // arguments must match.
    Args args;
};
// The native names differ from the C++ ones in the last two rows, where GetOldDataUnlockLevel
// sends "GetOldData_UnlockLevel". A bool travels as an int: SetPolicyResult(true) sends 1 and
// false sends 0. A new bridge operation belongs in this table, which brings it into both tests
// that loop over it.
std::vector<NativeOp> NativeOps() {
    using B = AndroidBridge;
    return {
        {"InitSDK", [] { B::InitSDK(); }, "InitSDK", {}},
        {"LoadAds", [] { B::LoadAds(); }, "LoadAds", {}},
        {"HideSplashImageView", [] { B::HideSplashImageView(); }, "HideSplashImageView", {}},
        {"SetPolicyResult(true)", [] { B::SetPolicyResult(true); }, "SetPolicyResult", {1}},
        {"SetPolicyResult(false)", [] { B::SetPolicyResult(false); }, "SetPolicyResult", {0}},
        {"ShowFullScreen", [] { B::ShowFullScreen(); }, "ShowFullScreen", {}},
        {"HideSwitchInInterstitial", [] { B::HideSwitchInInterstitial(); }, "HideSwitchInInterstitial", {}},
        {"GetMemorySize", [] { B::GetMemorySize(); }, "GetMemorySize", {}},
        {"GetAvaliableMemorySize", [] { B::GetAvaliableMemorySize(); }, "GetAvaliableMemorySize", {}},
        {"BuyCoins", [] { B::BuyCoins("tk_vmlq012012021.coins1500.199", "{\"n\":1}"); }, "BuyCoins",
         {std::string("tk_vmlq012012021.coins1500.199"), std::string("{\"n\":1}")}},
        {"GetIapJson", [] { B::GetIapJson(); }, "GetIapJson", {}},
        {"OnExit", [] { B::OnExit(); }, "OnExit", {}},
        {"OnRate", [] { B::OnRate(); }, "OnRate", {}},
        {"OnSendMail", [] { B::OnSendMail(); }, "OnSendMail", {}},
        {"GetCountry", [] { B::GetCountry(); }, "GetCountry", {}},
        {"GetOnlineParam", [] { B::GetOnlineParam("random_seed_polocy"); }, "GetOnlineParam",
         {std::string("random_seed_polocy")}},
        {"SetLevel", [] { B::SetLevel(37); }, "SetLevel", {37}},
        {"RunGameStart", [] { B::RunGameStart(12, 1); }, "RunGameStart", {12, 1}},
        {"SetUmengWin", [] { B::SetUmengWin(12, 2); }, "SetUmengWin", {12, 2}},
        {"GetAbTestConfigType", [] { B::GetAbTestConfigType(); }, "GetAbTestConfigType", {}},
        {"SetAbTestConfigType", [] { B::SetAbTestConfigType(3); }, "SetAbTestConfigType", {3}},
        {"SetAdjustEvent", [] { B::SetAdjustEvent("a1b2c3"); }, "SetAdjustEvent", {std::string("a1b2c3")}},
        {"GetDeviceID", [] { B::GetDeviceID(); }, "GetDeviceID", {}},
        {"GetOldDataUnlockLevel", [] { B::GetOldDataUnlockLevel(); }, "GetOldData_UnlockLevel", {}},
        {"GetOldDataGoldCount", [] { B::GetOldDataGoldCount(); }, "GetOldData_GoldCount", {}},
    };
}

TEST_F(AndroidBridgeTest, WithoutANativeLayerEveryOperationIsNeutral) {
    testenv::LogCapture log;
    // The precondition of the whole test: the engine reset leaves no native layer behind.
    ASSERT_EQ(eng::NativeCalls::Layer(), nullptr);
    // Runs the void operations too, which have no answer to compare; they are covered by the
    // silent log and the quit check further down.
    for (auto& op : NativeOps()) op.call();
    EXPECT_EQ(AndroidBridge::GetMemorySize(), 0);
    EXPECT_EQ(AndroidBridge::GetAvaliableMemorySize(), 0);
    EXPECT_EQ(AndroidBridge::GetIapJson(), "");
    EXPECT_EQ(AndroidBridge::GetCountry(), "");
    EXPECT_EQ(AndroidBridge::GetOnlineParam("random_seed_polocy"), "");
    EXPECT_EQ(AndroidBridge::GetAbTestConfigType(), 0);
    EXPECT_EQ(AndroidBridge::GetDeviceID(), "");
    EXPECT_EQ(AndroidBridge::GetOldDataUnlockLevel(), 0);
    EXPECT_EQ(AndroidBridge::GetOldDataGoldCount(), 0);
    // The generic calls give the same neutral answers, even with arguments that do not fit the
    // method.
    EXPECT_EQ(AndroidBridge::CallIntArgs("GetMemorySize", {1, std::string("x")}), 0);
    EXPECT_EQ(AndroidBridge::CallStringArgs("GetCountry", {}), "");
    // The ad side answers as a wrapper that never started.
    EXPECT_EQ(AndroidBridge::GetSdkStatus(), -1);
    EXPECT_EQ(AndroidBridge::GetBannerHeight(), 0);
    EXPECT_FALSE(AndroidBridge::CanShowBanner());
    EXPECT_FALSE(AndroidBridge::IsRewardedReady("spin"));
    AndroidBridge::ShowRewarded("spin");
    AndroidBridge::ShowPauseInterstitial();
    AndroidBridge::ShowWinInterstitial();
    AndroidBridge::ShowFailInterstitial();
    EXPECT_FALSE(AndroidBridge::UseAltLevelData());
    EXPECT_FALSE(AndroidBridge::IsAdFree());
    EXPECT_FALSE(eng::App::Get().quitRequested()) << "OnExit does nothing off the device";
    EXPECT_TRUE(log.lines().empty()) << "the neutral answers are silent";
    // Desktop answers its package name from the settings without a native call.
    EXPECT_EQ(AndroidBridge::GetPackageName(), AndroidBridge::kDefaultPackageName);
    eng::Settings::Set(AndroidBridge::kPackageNameSetting, "com.example.other");
    EXPECT_EQ(AndroidBridge::GetPackageName(), "com.example.other");
}

TEST_F(AndroidBridgeTest, CallsReachTheNativeClassWithTheirExactMethodsAndArguments) {
    auto& device = DeviceStandIn::Install();
    auto ops = NativeOps();
    for (auto& op : ops) op.call();
    const auto& calls = device.Calls();
    // Must hold before the loop, which pairs call i with operation i. One extra or lost native
    // call would shift the pairs.
    ASSERT_EQ(calls.size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(calls[i].ClassName, AndroidBridge::kDefaultClassName) << ops[i].name;
        EXPECT_EQ(calls[i].Method, ops[i].method) << ops[i].name;
        EXPECT_EQ(calls[i].Args, ops[i].args) << ops[i].name;
    }
    // The ad requests never reach the native layer.
    device.ClearCalls();
    AndroidBridge::ShowBanner();
    AndroidBridge::HideBanner();
    AndroidBridge::CanShowBanner();
    AndroidBridge::GetBannerHeight();
    AndroidBridge::IsRewardedReady("spin");
    AndroidBridge::ShowRewarded("spin");
    AndroidBridge::ShowPauseInterstitial();
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(AndroidBridgeTest, TheMasterSwitchAndTheClassNameSettingDecideWhereCallsGo) {
    eng::Settings::Set(AndroidBridge::kClassNameSetting, "org.example.Bridge");
    auto& device = DeviceStandIn::Install();
    // The device answers in upper case, and the bridge hands the country code on in lower case.
    device.Answer("GetCountry", std::string("NL"));
    EXPECT_EQ(AndroidBridge::BridgeClassName(), "org.example.Bridge");
    EXPECT_EQ(AndroidBridge::GetCountry(), "nl");

    // The switch is static and shared by the whole process. It has to be on again before the
    // missing class is tried below, since that case expects the call to get as far as the device.
    AndroidBridge::Enabled = false;
    EXPECT_EQ(AndroidBridge::GetCountry(), "");
    AndroidBridge::SetLevel(3);
    AndroidBridge::Enabled = true;
    // Just the first GetCountry was recorded. The second one and SetLevel(3) were stopped in the
    // bridge, before the native layer.
    EXPECT_EQ(device.Calls().size(), 1u);

    // A class the native side does not have: logged there, neutral here.
    testenv::LogCapture log;
    AndroidBridge::SetBridgeClassName("org.example.Missing");
    EXPECT_EQ(AndroidBridge::GetCountry(), "");
    EXPECT_TRUE(log.Contains("DeviceStandIn: no class org.example.Missing for GetCountry"));
}

// The old version's values arrive as text, and the bridge turns them into an int or falls back to
// 0.
TEST_F(AndroidBridgeTest, OldVersionDataReadsOnlyDecimalNumbers) {
    auto& device = DeviceStandIn::Install();
    struct Case {
        std::optional<std::string> answer;  // nothing: the native side leaves it missing
        int expected;
    };
    // The whole text must be a number, so "12abc" gives 0 and not 12. The range is that of a
    // 32-bit int: 2147483647 is its largest value and is kept, while 4294967296, which is 2 to the
    // power of 32, does not fit and gives 0. A minus sign is accepted.
    const Case cases[] = {{"12", 12},  {"abc", 0}, {"", 0},          {std::nullopt, 0},
                          {"-3", -3},  {"12abc", 0}, {"4294967296", 0}, {"2147483647", 2147483647}};
    for (const auto& tc : cases) {
        // A default NativeAnswer stands for a missing value, which is a different case from an
        // empty text, though both end as 0.
        device.Answer("GetOldData_UnlockLevel", tc.answer ? NativeAnswer(*tc.answer) : NativeAnswer());
        device.Answer("GetOldData_GoldCount", tc.answer ? NativeAnswer(*tc.answer) : NativeAnswer());
        EXPECT_EQ(AndroidBridge::GetOldDataUnlockLevel(), tc.expected) << tc.answer.value_or("(missing)");
        EXPECT_EQ(AndroidBridge::GetOldDataGoldCount(), tc.expected) << tc.answer.value_or("(missing)");
    }
}

TEST_F(AndroidBridgeTest, PayingMoreThanOneOrRemovingAdsMakesThePlayerAdFree) {
    auto& pd = PlayerDataMgr::Instance();
    auto& device = DeviceStandIn::Install();
    struct Case {
        float totalPay;
        bool removeAds;
        bool adFree;
    };
    // The limit is strict: a total of exactly 1.0 keeps the ads and 1.01 removes them. The
    // remove-ads flag is enough by itself, even with nothing paid.
    const Case cases[] = {{0.0f, false, false}, {1.0f, false, false}, {1.01f, false, true}, {0.0f, true, true}};
    for (const auto& tc : cases) {
        pd.SetTotalPay(tc.totalPay);
        pd.SetHasRemoveAds(tc.removeAds);
        // The record and the static banner flag are reset for each case, otherwise the counts and
        // the flag would show what an earlier case did.
        device.ClearCalls();
        AndroidBridge::IsBannerShown = false;
        EXPECT_EQ(AndroidBridge::IsAdFree(), tc.adFree) << tc.totalPay << " " << tc.removeAds;
        AndroidBridge::ShowFullScreen();
        AndroidBridge::ShowBanner();
        // Full-screen ads and the banner share the ad-free gate: an ad-free player causes no
        // native call and leaves the flag false.
        EXPECT_EQ(device.CallsOf("ShowFullScreen").size(), tc.adFree ? 0u : 1u) << tc.totalPay;
        EXPECT_EQ(AndroidBridge::IsBannerShown, !tc.adFree) << tc.totalPay;
        // Hiding is never gated.
        AndroidBridge::IsBannerShown = true;
        AndroidBridge::HideBanner();
        EXPECT_FALSE(AndroidBridge::IsBannerShown);
    }
}

}  // namespace
