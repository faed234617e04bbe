/*
 * Plays the native side of the bridge on desktop, answering calls by method name. The three
 * CallStatic functions pass through _call, which records and logs the call, then takes the answer
 * from a handler set at run time or else from the fixed method table. Messages back to the game go
 * out through Post, at once or from _pending, which _tick empties when their frame comes.
 * Reactions registered with PostOnCall tie such messages to calls. The device is owned by
 * NativeCalls once installed and needs the App for its per-frame system.
 */
#include "platform/DeviceStandIn.h"

#include <fstream>
#include <sstream>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/NativeMessages.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "platform/AndroidBridge.h"

namespace {
constexpr const char* kCountrySetting = "DeviceCountry";
constexpr const char* kDefaultCountry = "us";
// Joined with the requested key: the parameter "x" is read from the setting "DeviceOnlineParam.x".
constexpr const char* kOnlineParamPrefix = "DeviceOnlineParam.";
constexpr const char* kOldUnlockLevelSetting = "DeviceOldUnlockLevel";
constexpr const char* kOldGoldCountSetting = "DeviceOldGoldCount";
constexpr const char* kAbTestSetting = "DeviceAbTestGroup";
constexpr const char* kDeviceIdSetting = "DeviceId";
constexpr const char* kDefaultDeviceId = "desktop-stand-in";

// Lists the arguments for the log, with texts in quotes: the int 3 and the text a give 3, "a".
// Quotes inside a text are not escaped.
std::string ArgsText(const eng::NativeArgs& args) {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        if (auto* n = std::get_if<int>(&args[i])) out += std::to_string(*n);
        else out += '"' + std::get<std::string>(args[i]) + '"';
    }
    return out;
}

// Throws if the argument is missing from the variant as a text, so use it only where the signature
// check in _call has already run, as it has for the methods of the table.
const std::string& TextArg(const NativeCallRecord& c, size_t i) { return std::get<std::string>(c.Args[i]); }

// A setting as a device text: nothing when the setting is absent.
NativeAnswer SettingText(const std::string& key) {
    // Absent and empty differ here: absent becomes no answer at all, which CallStaticString passes
    // on as nullopt.
    if (!eng::Settings::Has(key)) return std::monostate{};
    return eng::Settings::GetString(key);
}

// A field of /proc/meminfo in MB, 0 when the machine does not tell.
int MemInfoMB(std::string_view field) {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        // The colon must follow the name directly, so a longer field that merely begins with the
        // same letters does not match. The size test keeps the index within the line.
        if (line.compare(0, field.size(), field) != 0 || line.size() <= field.size() || line[field.size()] != ':')
            continue;
        std::istringstream values(line.substr(field.size() + 1));
        long long kb = 0;
        // The file counts in kB: "MemTotal: 16384000 kB" gives 16384000 / 1024 = 16000.
        if (values >> kb) return static_cast<int>(kb / 1024);
    }
    // Also reached where /proc/meminfo does not exist: the stream fails to open and the loop does
    // not run.
    eng::Log::Warn(std::string("DeviceStandIn: no ") + std::string(field) + " in /proc/meminfo");
    return 0;
}

const char* KindName(int kind) {
    // Indexed by the numeric value of a Kind, so the order must match that enum, and a new kind
    // needs its name here.
    static const char* names[] = {"nothing", "int", "text"};
    return names[kind];
}

// Shared by the methods that have no effect beyond being recorded and logged.
NativeAnswer Nothing(DeviceStandIn&, const NativeCallRecord&) { return std::monostate{}; }
}  // namespace

const std::map<std::string, DeviceStandIn::Method, std::less<>>& DeviceStandIn::_methods() {
    using K = Kind;
    static const std::map<std::string, Method, std::less<>> methods = {
        {"InitSDK", {K::Void, {}, Nothing}},
        {"LoadAds", {K::Void, {}, Nothing}},
        {"HideSplashImageView", {K::Void, {}, Nothing}},
        {"SetPolicyResult", {K::Void, {K::Int}, Nothing}},
        {"ShowFullScreen", {K::Void, {}, Nothing}},
        {"HideSwitchInInterstitial", {K::Void, {}, Nothing}},
        {"GetMemorySize", {K::Int, {}, [](DeviceStandIn&, const NativeCallRecord&) -> NativeAnswer {
             return MemInfoMB("MemTotal");
         }}},
        {"GetAvaliableMemorySize", {K::Int, {}, [](DeviceStandIn&, const NativeCallRecord&) -> NativeAnswer {
             return MemInfoMB("MemAvailable");
         }}},
        {"BuyCoins", {K::Void, {K::Text, K::Text}, [](DeviceStandIn& d, const NativeCallRecord& c) -> NativeAnswer {
             d._store->BuyCoins(TextArg(c, 0), TextArg(c, 1));
             return std::monostate{};
         }}},
        {"GetIapJson", {K::Text, {}, [](DeviceStandIn&, const NativeCallRecord&) -> NativeAnswer {
             return std::string();
         }}},
        {"OnExit", {K::Void, {}, [](DeviceStandIn&, const NativeCallRecord&) -> NativeAnswer {
             eng::App::Get().RequestQuit();
             return std::monostate{};
         }}},
        {"OnRate", {K::Void, {}, Nothing}},
        {"OnSendMail", {K::Void, {}, Nothing}},
        {"GetPackageName", {K::Text, {}, [](DeviceStandIn&, const NativeCallRecord&) -> NativeAnswer {
             // The same setting and default that AndroidBridge uses on desktop without a call, so
             // both ways give one name.
             return eng::Settings::GetString(AndroidBridge::kPackageNameSetting, AndroidBridge::kDefaultPackageName);
         }}},
        {"GetCountry", {K::Text, {}, [](DeviceStandIn&, const NativeCallRecord&) -> NativeAnswer {
             return eng::Settings::GetString(kCountrySetting, kDefaultCountry);
         }}},
        {"GetOnlineParam", {K::Text, {K::Text}, [](DeviceStandIn&, const NativeCallRecord& c) -> NativeAnswer {
             return eng::Settings::GetString(kOnlineParamPrefix + TextArg(c, 0));
         }}},
        {"SetLevel", {K::Void, {K::Int}, Nothing}},
        {"RunGameStart", {K::Void, {K::Int, K::Int}, Nothing}},
        {"SetUmengWin", {K::Void, {K::Int, K::Int}, Nothing}},
        {"GetAbTestConfigType", {K::Int, {}, [](DeviceStandIn& d, const NativeCallRecord&) -> NativeAnswer {
             return d._abTestGroup;
         }}},
        {"SetAbTestConfigType", {K::Void, {K::Int}, [](DeviceStandIn& d, const NativeCallRecord& c) -> NativeAnswer {
             // Kept in the device only: GetAbTestConfigType returns it from now on, but the
             // setting is not written, and a new device starts from the setting again.
             d._abTestGroup = std::get<int>(c.Args[0]);
             return std::monostate{};
         }}},
        {"SetAdjustEvent", {K::Void, {K::Text}, Nothing}},
        {"GetDeviceID", {K::Text, {}, [](DeviceStandIn&, const NativeCallRecord&) -> NativeAnswer {
             return eng::Settings::GetString(kDeviceIdSetting, kDefaultDeviceId);
         }}},
        {"GetOldData_UnlockLevel", {K::Text, {}, [](DeviceStandIn&, const NativeCallRecord&) -> NativeAnswer {
             return SettingText(kOldUnlockLevelSetting);
         }}},
        {"GetOldData_GoldCount", {K::Text, {}, [](DeviceStandIn&, const NativeCallRecord&) -> NativeAnswer {
             return SettingText(kOldGoldCountSetting);
         }}},
    };
    return methods;
}

DeviceStandIn& DeviceStandIn::Install() {
    auto device = std::make_unique<DeviceStandIn>();
    // Taken before the move. The object itself stays where it is, so the reference holds as long
    // as the layer remains installed.
    DeviceStandIn& ref = *device;
    eng::NativeCalls::Install(std::move(device));
    return ref;
}

bool DeviceStandIn::InstallIfEnabled() {
    if (!eng::Settings::GetBool(kEnableSetting, false)) return false;
    Install();
    return true;
}

// Null when no layer is installed or when the layer is of another type.
DeviceStandIn* DeviceStandIn::Instance() { return dynamic_cast<DeviceStandIn*>(eng::NativeCalls::Layer()); }

DeviceStandIn::DeviceStandIn()
    : _className(eng::Settings::GetString(AndroidBridge::kClassNameSetting, AndroidBridge::kDefaultClassName)),
      _abTestGroup(eng::Settings::GetInt(kAbTestSetting, 0)),
      _store(std::make_unique<StoreStandIn>(*this)) {
    // Before the delivery of the Messages phase, so a message due this frame arrives this frame.
    _systemId = eng::App::Get().AddSystem(eng::Phase::Messages, [this] { _tick(); }, -10, "device-stand-in");
}

// The system's callback holds this, so it has to go before the object does.
DeviceStandIn::~DeviceStandIn() { eng::App::Get().RemoveSystem(_systemId); }

void DeviceStandIn::CallStatic(std::string_view className, std::string_view method, const eng::NativeArgs& args) {
    _call(Kind::Void, className, method, args);
}

int DeviceStandIn::CallStaticInt(std::string_view className, std::string_view method, const eng::NativeArgs& args) {
    NativeAnswer a = _call(Kind::Int, className, method, args);
    auto* n = std::get_if<int>(&a);
    // An answer of another kind, such as a text set with Answer(), counts as 0.
    return n ? *n : 0;
}

std::optional<std::string> DeviceStandIn::CallStaticString(std::string_view className, std::string_view method,
                                                           const eng::NativeArgs& args) {
    NativeAnswer a = _call(Kind::Text, className, method, args);
    if (auto* s = std::get_if<std::string>(&a)) return std::move(*s);
    return std::nullopt;
}

// Order matters here: the call is recorded and logged first, then checked, then answered, and only
// then do its reactions post. A call refused for its class, name, result kind or arguments returns
// early and sets off no reaction.
NativeAnswer DeviceStandIn::_call(Kind want, std::string_view className, std::string_view method,
                                  const eng::NativeArgs& args) {
    NativeCallRecord call{std::string(className), std::string(method), args, eng::Time::frameCount()};
    // Recorded before the checks, so CallsOf also reports calls that were refused.
    _calls.push_back(call);
    eng::Log::Info("DeviceStandIn " + call.Method + "(" + ArgsText(args) + ")");
    if (className != _className) {
        eng::Log::Warn("DeviceStandIn: no class " + call.ClassName + " for " + call.Method);
        return std::monostate{};
    }

    NativeAnswer answer;
    // A handler comes before the table and skips its checks: it can serve names the table lacks
    // and must look at the arguments itself.
    if (auto h = _handlers.find(method); h != _handlers.end()) {
        Handler handler = h->second;  // it may replace itself
        answer = handler(call);
    } else {
        auto m = _methods().find(method);
        if (m == _methods().end()) {
            eng::Log::Warn("DeviceStandIn: no method " + call.Method);
            return std::monostate{};
        }
        const Method& spec = m->second;
        // The caller's wish must fit the declared result: GetCountry asked for through
        // CallStaticInt ends here with "answers no int".
        if (spec.result != want) {
            eng::Log::Warn("DeviceStandIn: " + call.Method + " answers no " + KindName(static_cast<int>(want)));
            return std::monostate{};
        }
        // Sizes are compared first, and the loop stops as soon as argsMatch is false, so
        // spec.args[i] stays in range. SetLevel with a text, or with two ints, is refused.
        bool argsMatch = spec.args.size() == args.size();
        for (size_t i = 0; argsMatch && i < args.size(); ++i)
            argsMatch = (spec.args[i] == Kind::Int) == std::holds_alternative<int>(args[i]);
        if (!argsMatch) {
            eng::Log::Warn("DeviceStandIn: " + call.Method + " has no such signature (" + ArgsText(args) + ")");
            return std::monostate{};
        }
        answer = spec.run(*this, call);
    }

    auto [from, to] = _reactions.equal_range(method);
    // Copied out first, so that no iterator into _reactions is held while messages are posted. The
    // entries stay registered and fire again on the next call.
    std::vector<CallReaction> fire;
    for (auto it = from; it != to; ++it) fire.push_back(it->second);
    for (auto& r : fire) Post(r.method, r.text, r.delayFrames);
    return answer;
}

void DeviceStandIn::_tick() {
    int64_t frame = eng::Time::frameCount();
    // Due messages leave _pending before the first one is posted, so anything added to it
    // meanwhile cannot disturb the loop. They keep the order in which they were queued.
    std::vector<PendingPost> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        // "<=" and not "==", so a message whose exact frame was missed still goes out on the next
        // tick.
        if (it->dueFrame <= frame) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) eng::NativeMessages::Post(AndroidBridge::ReceiverObjectName(), p.method, p.text);
}

// Replaces an earlier handler of the same name.
void DeviceStandIn::SetHandler(std::string method, Handler handler) { _handlers[std::move(method)] = std::move(handler); }

void DeviceStandIn::ClearHandler(std::string_view method) {
    // With the handler gone, the built-in method of that name answers again. A name without a
    // handler is ignored.
    if (auto it = _handlers.find(method); it != _handlers.end()) _handlers.erase(it);
}

void DeviceStandIn::Answer(std::string method, NativeAnswer answer) {
    // The lambda keeps its own copy, so the same answer is given on each call until it is replaced
    // or cleared.
    SetHandler(std::move(method), [answer](const NativeCallRecord&) { return answer; });
}

void DeviceStandIn::Post(std::string method, std::string text, int delayFrames) {
    // Zero or a negative delay posts right away. With a delay of 3 at frame 100 the message is due
    // at frame 103 and is sent by that frame's _tick.
    if (delayFrames <= 0) {
        eng::NativeMessages::Post(AndroidBridge::ReceiverObjectName(), std::move(method), std::move(text));
        return;
    }
    _pending.push_back({eng::Time::frameCount() + delayFrames, std::move(method), std::move(text)});
}

void DeviceStandIn::PostOnCall(std::string call, std::string method, std::string text, int delayFrames) {
    // Adds to the reactions of this call instead of replacing them, so one call can post several
    // messages. The name is not checked against the method table.
    _reactions.emplace(std::move(call), CallReaction{std::move(method), std::move(text), delayFrames});
}

// Returns copies in call order, so the result stays valid while further calls are recorded.
std::vector<NativeCallRecord> DeviceStandIn::CallsOf(std::string_view method) const {
    std::vector<NativeCallRecord> out;
    for (const auto& c : _calls)
        if (c.Method == method) out.push_back(c);
    return out;
}
