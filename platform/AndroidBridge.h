#pragma once
#include <string>
#include <string_view>

#include "engine/core/NativeCalls.h"

// The one entry from the game to the app's native layer: static methods of one bridge class,
// called by name. The native layer answers only through native messages to the scene object
// named by ReceiverObjectName() (see engine/core/NativeMessages.h).
//
// Native calls are made only while the bridge is enabled and the engine has a native layer: the
// phone's own, or on desktop the device stand-in (setting "DeviceStandIn"). Otherwise every
// native operation does nothing and answers 0, false or the empty text, and nothing is logged.
// Ad requests go to SelfAdSDK instead, gated by its own start-up state; the ad-free rule gates
// the interstitials, the full-screen ad and the banner.
//
// Settings: "BridgeClassName" (the native bridge class), "PackageName" (answered on desktop
// without a call), "NativeReceiverObject" (the message target's object name).
class AndroidBridge {
public:
    static constexpr const char* kClassNameSetting = "BridgeClassName";
    static constexpr const char* kDefaultClassName = "com.bubblestudio.shooter.NativeBridge";
    static constexpr const char* kPackageNameSetting = "PackageName";
    static constexpr const char* kDefaultPackageName = "com.bubblestudio.shooter";
    static constexpr const char* kReceiverObjectSetting = "NativeReceiverObject";
    static constexpr const char* kDefaultReceiverObject = "AdSDKListener";

    // Master switch of native calls.
    static inline bool Enabled = true;
    // Set by ShowBanner when it takes effect, cleared by HideBanner.
    static inline bool IsBannerShown = false;
    // -1 until the ad wrapper reports the SDK started, then 1.
    static inline int SdkStatus = -1;
    // The native bridge class; the setting, read when first asked for.
    static const std::string& BridgeClassName();
    static void SetBridgeClassName(std::string name);
    // The scene object the native layer sends its messages to.
    static std::string ReceiverObjectName();

    // ---- call primitives: nothing, 0 or empty text when no native call can be made
    static void CallVoid(std::string_view method);
    static void CallVoidArgs(std::string_view method, const eng::NativeArgs& args);
    static int CallInt(std::string_view method);
    static int CallIntArgs(std::string_view method, const eng::NativeArgs& args);
    static std::string CallString(std::string_view method);
    static std::string CallStringArgs(std::string_view method, const eng::NativeArgs& args);

    // ---- operations, in the order of the native class
    static void InitSDK();
    // Native "LoadAds", then SelfAdSDK.LoadAll, also without a native layer.
    static void LoadAds();
    static void HideSplashImageView();
    static int GetSdkStatus() { return SdkStatus; }
    static void SetPolicyResult(bool accepted);
    static void ShowFullScreen();
    static void HideSwitchInInterstitial();
    static int GetMemorySize();
    static int GetAvaliableMemorySize();
    static int GetBannerHeight();
    static bool CanShowBanner();
    static void ShowBanner();
    static void HideBanner();
    static void ShowPauseInterstitial();
    static void ShowWinInterstitial();
    static void ShowFailInterstitial();
    static bool IsRewardedReady(std::string_view placement);
    static void ShowRewarded(std::string_view placement);
    // Paid more than 1.0 in total, or bought ad removal.
    static bool IsAdFree();
    // A purchase completes only through the native message "OnPayOver", never here.
    static void BuyCoins(std::string_view productId, std::string_view payload);
    static std::string GetIapJson();
    static void OnExit();
    static void OnRate();
    static void OnSendMail();
    static std::string GetPackageName();
    // Lower-cased; empty without a native layer.
    static std::string GetCountry();
    static std::string GetOnlineParam(std::string_view key);
    static void SetLevel(int level);
    // restart: 0 for a new match, 1 for a restart of the same level.
    static void RunGameStart(int level, int restart);
    // result: 1 won, 0 failed, 2 left.
    static void SetUmengWin(int level, int result);
    static int GetAbTestConfigType();
    static void SetAbTestConfigType(int value);
    // Always false: the level loaders use the prefixed level files.
    static bool UseAltLevelData() { return false; }
    static void SetAdjustEvent(std::string_view token);
    static std::string GetDeviceID();
    // Levels and coins of an older installed version; 0 when absent or not a decimal number.
    static int GetOldDataUnlockLevel();
    static int GetOldDataGoldCount();

private:
    static eng::NativeLayer* _native();
};
