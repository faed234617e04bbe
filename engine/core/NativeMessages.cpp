/*
 * Queues messages addressed by object and method name and hands them to scene components when
 * Deliver runs. Posting only stores the texts; the node is looked up at delivery, so it need not
 * exist earlier. The static queue has no lock, so posting and delivering must not overlap between
 * threads. A reset hook empties it.
 */
#include "engine/core/NativeMessages.h"

#include <deque>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {
std::deque<NativeMessage>& Queue() {
    static std::deque<NativeMessage> q;
    return q;
}

const bool kResetRegistered = [] {
    RegisterResetHook([] { Queue().clear(); });
    return true;
}();

void DeliverOne(const NativeMessage& m) {
    Node* node = SceneManager::FindNode(m.object);
    if (!node || node->isDestroyed()) {
        Log::Warn("NativeMessages.Deliver failed, no object " + m.object + " for " + m.method);
        return;
    }
    // A handler may add or remove components: walk a copy of the list.
    auto components = node->components();
    bool handled = false;
    for (auto& c : components) {
        auto* r = dynamic_cast<NativeMessageReceiver*>(c.get());
        if (!r || !r->Answers(m.method)) continue;
        // Set before the call, so a handler that throws still counts as found. Its exception is
        // reported and the remaining components still get the message.
        handled = true;
        try {
            r->Receive(m.method, m.text);
        } catch (const std::exception& e) {
            ReportException("NativeMessages.Deliver " + m.method, &e);
        } catch (...) {
            ReportException("NativeMessages.Deliver " + m.method, nullptr);
        }
    }
    if (!handled) Log::Warn("NativeMessages.Deliver failed, " + m.object + " has no method " + m.method);
}
}  // namespace

bool NativeMessageReceiver::Answers(std::string_view method) const {
    for (auto& h : handlers_)
        if (h.first == method) return true;
    return false;
}

bool NativeMessageReceiver::Receive(std::string_view method, std::string_view text) {
    for (auto& h : handlers_) {
        if (h.first != method) continue;
        Handler fn = h.second;  // the handler may replace itself
        fn(text);
        return true;
    }
    return false;
}

// Keeps one handler per name: adding the same name again replaces the old handler in its place.
void NativeMessageReceiver::AddMessageHandler(std::string method, Handler handler) {
    for (auto& h : handlers_) {
        if (h.first == method) {
            h.second = std::move(handler);
            return;
        }
    }
    handlers_.emplace_back(std::move(method), std::move(handler));
}

void NativeMessages::Post(std::string object, std::string method, std::string text) {
    Queue().push_back({std::move(object), std::move(method), std::move(text)});
}

size_t NativeMessages::PendingCount() { return Queue().size(); }

void NativeMessages::Deliver() {
    // The count is taken once, so messages posted by handlers wait for the next Deliver and cannot
    // keep this loop running. The empty test covers a handler that calls Clear.
    for (size_t n = Queue().size(); n > 0 && !Queue().empty(); --n) {
        // Taken off the queue before delivery, so the handler can change the queue without
        // touching the message in hand.
        NativeMessage m = std::move(Queue().front());
        Queue().pop_front();
        DeliverOne(m);
    }
}

void NativeMessages::Clear() { Queue().clear(); }

}  // namespace eng
