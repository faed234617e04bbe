#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// One message from the native layer: a scene object by name, a method name, one text.
struct NativeMessage {
    std::string object;
    std::string method;
    std::string text;
};

// Base of the components that take native messages. A receiver lists the methods it answers
// once, when it is attached; delivery calls the handler of the message's method on every
// receiver of the target object.
//
//   class Listener : public eng::NativeMessageReceiver {
//       void OnAttach() override { AddMessageHandler("OnPayOver", [](std::string_view id) { ... }); }
//   };
class NativeMessageReceiver : public Component {
public:
    using Handler = std::function<void(std::string_view text)>;

    // Calls the handler of method; false when this receiver has none.
    bool Receive(std::string_view method, std::string_view text);
    bool Answers(std::string_view method) const;

protected:
    // A second handler for the same method replaces the first.
    void AddMessageHandler(std::string method, Handler handler);

private:
    std::vector<std::pair<std::string, Handler>> handlers_;
};

// The queue of native messages. The native layer may post at any time; the frame loop delivers
// in its Messages phase, so a message never reaches the game inside the call that posted it.
// A message for an unknown object, or a method no receiver answers, is logged and dropped.
class NativeMessages {
public:
    static void Post(std::string object, std::string method, std::string text);
    static size_t PendingCount();
    // Delivers what was queued before this call; messages posted meanwhile wait for the next
    // frame. Run by the Messages phase.
    static void Deliver();
    static void Clear();
};

}  // namespace eng
