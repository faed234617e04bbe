#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

// The platform the engine runs on. This build is the desktop one; a phone build reports its own.
enum class RuntimePlatform { Desktop, Android, IPhone };

constexpr RuntimePlatform CurrentPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return RuntimePlatform::IPhone;
#else
    return RuntimePlatform::Desktop;
#endif
}
constexpr bool IsMobilePlatform() { return CurrentPlatform() != RuntimePlatform::Desktop; }

// Arguments of a native static call: 32-bit integers and texts.
using NativeArg = std::variant<int, std::string>;
using NativeArgs = std::vector<NativeArg>;

// The device's native layer as the engine reaches it: static methods of classes named by text.
// A phone build installs the real one; on desktop a stand-in may take its place. A layer that
// cannot resolve a class or method logs it and answers the neutral value.
class NativeLayer {
public:
    virtual ~NativeLayer() = default;
    virtual void CallStatic(std::string_view className, std::string_view method, const NativeArgs& args) = 0;
    virtual int CallStaticInt(std::string_view className, std::string_view method, const NativeArgs& args) = 0;
    // Nothing when the native side answers no text at all.
    virtual std::optional<std::string> CallStaticString(std::string_view className, std::string_view method,
                                                        const NativeArgs& args) = 0;
};

// The installed native layer, if any. Reset between tests.
class NativeCalls {
public:
    static void Install(std::unique_ptr<NativeLayer> layer);
    static void Uninstall();
    static NativeLayer* Layer();
};

}  // namespace eng
