#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/NativeCalls.h"
#include "platform/StoreStandIn.h"

// What a native call answers: nothing (a void call, or a text left missing), an int or a text.
using NativeAnswer = std::variant<std::monostate, int, std::string>;

// One call that reached the stand-in, as the game made it.
struct NativeCallRecord {
    std::string ClassName;
    std::string Method;
    eng::NativeArgs Args;
    int64_t Frame = 0;
};

// The desktop stand-in of the app's native layer: installed as the engine's native layer, it
// answers the bridge's calls like a device and sends native messages back through the engine's
// queue, so they reach the game in a later Messages phase, never inside the call.
//
// It answers from settings: "DeviceCountry" (default "us"), "DeviceOnlineParam.<key>" (remote
// parameters), "DeviceOldUnlockLevel" and "DeviceOldGoldCount" (data of an older version, empty
// by default), "DeviceAbTestGroup", "DeviceId"; memory figures from /proc/meminfo (MB). Rate,
// mail, privacy, level reports and attribution events are written to the engine log; OnExit
// quits the game. It serves only the class named by "BridgeClassName" when it was installed,
// checks each method's argument types, and logs a call it cannot serve (neutral answer).
// "BuyCoins" goes to its store (Store(), StoreStandIn.h), which shows a purchase sheet.
//
// Enabled by the setting "DeviceStandIn" (off unless set; the desktop game sets it on). Tests
// script it:
//   auto& device = DeviceStandIn::Install();
//   device.Answer("GetOldData_UnlockLevel", std::string("abc"));            // answer now
//   device.PostOnCall("BuyCoins", "OnPayOver", "tk_...coins1500.199", 2);  // answer later
//   device.Store().ScriptNext(StoreStandIn::Answer::Cancel);                 // the store's answer
//   device.CallsOf("SetUmengWin");                                         // recorded calls
class DeviceStandIn final : public eng::NativeLayer {
public:
    static constexpr const char* kEnableSetting = "DeviceStandIn";

    using Handler = std::function<NativeAnswer(const NativeCallRecord& call)>;

    // Installs a fresh stand-in as the engine's native layer.
    static DeviceStandIn& Install();
    // Installs one when the setting is on; true when one is installed.
    static bool InstallIfEnabled();
    // The installed stand-in, or null.
    static DeviceStandIn* Instance();

    DeviceStandIn();
    ~DeviceStandIn() override;

    void CallStatic(std::string_view className, std::string_view method, const eng::NativeArgs& args) override;
    int CallStaticInt(std::string_view className, std::string_view method, const eng::NativeArgs& args) override;
    std::optional<std::string> CallStaticString(std::string_view className, std::string_view method,
                                                const eng::NativeArgs& args) override;

    // ---- scripting
    // Takes a method over from the device's own behaviour (the store's purchase sheet hooks
    // "BuyCoins" here). The handler's answer must be of the kind the call asks for.
    void SetHandler(std::string method, Handler handler);
    void ClearHandler(std::string_view method);
    // A fixed answer to every later call of method.
    void Answer(std::string method, NativeAnswer answer);
    // Sends a native message to the game's receiver object. delayFrames 0 queues it at once
    // (delivered in the next Messages phase); n > 0 queues it at the start of the Messages
    // phase n frames from now, which delivers it in that frame.
    void Post(std::string method, std::string text, int delayFrames = 0);
    // After every later call of call, sends the message as Post does.
    void PostOnCall(std::string call, std::string method, std::string text, int delayFrames = 0);
    size_t PendingPosts() const { return _pending.size(); }

    // The device's store: its purchase sheet and scripting.
    StoreStandIn& Store() { return *_store; }

    const std::vector<NativeCallRecord>& Calls() const { return _calls; }
    std::vector<NativeCallRecord> CallsOf(std::string_view method) const;
    void ClearCalls() { _calls.clear(); }

private:
    enum class Kind { Void, Int, Text };
    struct Method {
        Kind result;
        std::vector<Kind> args;  // Int or Text
        std::function<NativeAnswer(DeviceStandIn&, const NativeCallRecord&)> run;
    };
    struct PendingPost {
        int64_t dueFrame;
        std::string method, text;
    };
    struct CallReaction {
        std::string method, text;
        int delayFrames;
    };

    NativeAnswer _call(Kind want, std::string_view className, std::string_view method, const eng::NativeArgs& args);
    void _tick();
    static const std::map<std::string, Method, std::less<>>& _methods();

    std::string _className;
    int _abTestGroup = 0;
    int _systemId = 0;
    std::map<std::string, Handler, std::less<>> _handlers;
    std::multimap<std::string, CallReaction, std::less<>> _reactions;
    std::vector<PendingPost> _pending;
    std::vector<NativeCallRecord> _calls;
    std::unique_ptr<StoreStandIn> _store;
};
