/*
 * Forwards the game's requests either to static methods of the native bridge class or to
 * SelfAdSDK. The native calls end in three primitives, for no result, an int or a text, which ask
 * _native() for the layer and fall back to nothing, 0 or empty text when it is null. Banner,
 * interstitial and rewarded requests skip that path and use SelfAdSDK directly. The switch, the
 * banner flag, the SDK status and the cached class name are static state that a reset hook puts
 * back to its starting values.
 */
#include "platform/AndroidBridge.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>

#include "core/PlayerDataMgr.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Settings.h"
#include "platform/SelfAdSDK.h"

namespace {
// Empty means "not read yet". The function-local static exists from the first call on, whatever
// the order in which other globals are initialised.
std::optional<std::string>& ClassNameSlot() {
    static std::optional<std::string> name;
    return name;
}

// The constant exists only so that its initialiser registers the hook at program start. The values
// set in the hook repeat the initialisers in the header; change both together.
const bool kResetRegistered = [] {
    eng::RegisterResetHook([] {
        AndroidBridge::Enabled = true;
        AndroidBridge::IsBannerShown = false;
        AndroidBridge::SdkStatus = -1;
        ClassNameSlot().reset();
    });
    return true;
}();

const eng::NativeArgs kNoArgs;

// A decimal 32-bit integer, or 0 for anything else (empty text included).
int ParseIntOrZero(std::string_view text) {
    auto v = eng::ParseInt(text);
    // Checked before the cast, so "3000000000" gives 0 and not a wrapped negative number.
    if (!v || *v < INT_MIN || *v > INT_MAX) return 0;
    return static_cast<int>(*v);
}
}  // namespace

const std::string& AndroidBridge::BridgeClassName() {
    // Read once and cached: a later change of the setting has no effect until a reset or
    // SetBridgeClassName.
    if (!ClassNameSlot()) ClassNameSlot() = eng::Settings::GetString(kClassNameSetting, kDefaultClassName);
    return *ClassNameSlot();
}

// Takes precedence over the setting until the next reset, since BridgeClassName() reads the
// setting only while the slot is empty.
void AndroidBridge::SetBridgeClassName(std::string name) { ClassNameSlot() = std::move(name); }

std::string AndroidBridge::ReceiverObjectName() {
    return eng::Settings::GetString(kReceiverObjectSetting, kDefaultReceiverObject);
}

// Asks for the layer on each call, so a change of Enabled or of the installed layer takes effect
// with the next call.
eng::NativeLayer* AndroidBridge::_native() { return Enabled ? eng::NativeCalls::Layer() : nullptr; }

// ---- call primitives

void AndroidBridge::CallVoid(std::string_view method) { CallVoidArgs(method, kNoArgs); }

void AndroidBridge::CallVoidArgs(std::string_view method, const eng::NativeArgs& args) {
    if (auto* n = _native()) n->CallStatic(BridgeClassName(), method, args);
}

int AndroidBridge::CallInt(std::string_view method) { return CallIntArgs(method, kNoArgs); }

int AndroidBridge::CallIntArgs(std::string_view method, const eng::NativeArgs& args) {
    auto* n = _native();
    return n ? n->CallStaticInt(BridgeClassName(), method, args) : 0;
}

std::string AndroidBridge::CallString(std::string_view method) { return CallStringArgs(method, kNoArgs); }

std::string AndroidBridge::CallStringArgs(std::string_view method, const eng::NativeArgs& args) {
    auto* n = _native();
    if (!n) return {};
    // A text the native side leaves missing counts as empty.
    return n->CallStaticString(BridgeClassName(), method, args).value_or(std::string());
}

// ---- operations

void AndroidBridge::InitSDK() { CallVoid("InitSDK"); }

void AndroidBridge::LoadAds() {
    CallVoid("LoadAds");
    SelfAdSDK::Instance().LoadAll();
}

void AndroidBridge::HideSplashImageView() { CallVoid("HideSplashImageView"); }

// Sent as the int 1 or 0: native arguments are matched by type, and this method is declared with
// one int.
void AndroidBridge::SetPolicyResult(bool accepted) { CallVoidArgs("SetPolicyResult", {accepted ? 1 : 0}); }

void AndroidBridge::ShowFullScreen() {
    if (IsAdFree()) return;
    CallVoid("ShowFullScreen");
}

void AndroidBridge::HideSwitchInInterstitial() { CallVoid("HideSwitchInInterstitial"); }

int AndroidBridge::GetMemorySize() { return CallInt("GetMemorySize"); }

int AndroidBridge::GetAvaliableMemorySize() { return CallInt("GetAvaliableMemorySize"); }

// Any fraction of the height is cut off, not rounded.
int AndroidBridge::GetBannerHeight() { return static_cast<int>(SelfAdSDK::Instance().GetBannerHeight()); }

bool AndroidBridge::CanShowBanner() {
    if (IsAdFree()) return false;
    return SelfAdSDK::Instance().CanShowBanner();
}

void AndroidBridge::ShowBanner() {
    if (IsAdFree()) return;
    // Set only after the ad-free test, so a refused request leaves the flag as it was.
    IsBannerShown = true;
    SelfAdSDK::Instance().ShowBanner();
}

// No ad-free test here: a player who becomes ad-free while a banner is up must still be able to
// lose it.
void AndroidBridge::HideBanner() {
    IsBannerShown = false;
    SelfAdSDK::Instance().HideBanner();
}

void AndroidBridge::ShowPauseInterstitial() {
    if (!IsAdFree()) SelfAdSDK::Instance().ShowInterstitial("pause");
}

void AndroidBridge::ShowWinInterstitial() {
    if (!IsAdFree()) SelfAdSDK::Instance().ShowInterstitial("win");
}

void AndroidBridge::ShowFailInterstitial() {
    if (!IsAdFree()) SelfAdSDK::Instance().ShowInterstitial("fail");
}

// Rewarded ads are not bound to IsAdFree, so paying players can still watch them.
bool AndroidBridge::IsRewardedReady(std::string_view placement) {
    return SelfAdSDK::Instance().IsRewardedReady(placement);
}

void AndroidBridge::ShowRewarded(std::string_view placement) { SelfAdSDK::Instance().ShowRewarded(placement); }

bool AndroidBridge::IsAdFree() {
    auto& pd = PlayerDataMgr::Instance();
    // Strictly more than 1.0: a total of 1.99 is ad-free, while exactly 1.0 still depends on
    // HasRemoveAds().
    if (pd.GetTotalPay() > 1.0f) return true;
    return pd.HasRemoveAds();
}

void AndroidBridge::BuyCoins(std::string_view productId, std::string_view payload) {
    CallVoidArgs("BuyCoins", {std::string(productId), std::string(payload)});
}

std::string AndroidBridge::GetIapJson() { return CallString("GetIapJson"); }

void AndroidBridge::OnExit() { CallVoid("OnExit"); }

void AndroidBridge::OnRate() { CallVoid("OnRate"); }

void AndroidBridge::OnSendMail() { CallVoid("OnSendMail"); }

std::string AndroidBridge::GetPackageName() {
    // Desktop builds have no installed package to ask.
    if (!eng::IsMobilePlatform()) return eng::Settings::GetString(kPackageNameSetting, kDefaultPackageName);
    return CallString("GetPackageName");
}

std::string AndroidBridge::GetCountry() {
    std::string country = CallString("GetCountry");
    std::transform(country.begin(), country.end(), country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return country;
}

std::string AndroidBridge::GetOnlineParam(std::string_view key) {
    return CallStringArgs("GetOnlineParam", {std::string(key)});
}

void AndroidBridge::SetLevel(int level) { CallVoidArgs("SetLevel", {level}); }

void AndroidBridge::RunGameStart(int level, int restart) { CallVoidArgs("RunGameStart", {level, restart}); }

void AndroidBridge::SetUmengWin(int level, int result) { CallVoidArgs("SetUmengWin", {level, result}); }

int AndroidBridge::GetAbTestConfigType() { return CallInt("GetAbTestConfigType"); }

void AndroidBridge::SetAbTestConfigType(int value) { CallVoidArgs("SetAbTestConfigType", {value}); }

// Expects the token, not the event name; AdjustTable::GetAdjustId translates one into the other.
void AndroidBridge::SetAdjustEvent(std::string_view token) { CallVoidArgs("SetAdjustEvent", {std::string(token)}); }

std::string AndroidBridge::GetDeviceID() { return CallString("GetDeviceID"); }

// The native side answers with text, so "12" gives 12, and a missing answer passes through as
// empty text and gives 0.
int AndroidBridge::GetOldDataUnlockLevel() { return ParseIntOrZero(CallString("GetOldData_UnlockLevel")); }

int AndroidBridge::GetOldDataGoldCount() { return ParseIntOrZero(CallString("GetOldData_GoldCount")); }
