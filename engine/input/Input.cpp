/*
 * Collects input events in a queue and turns them into the button, key, text and wheel state that
 * the getters answer from. Push only appends; nothing the getters report changes until Update
 * drains the queue, which the system registered by Install runs in the Input phase. Update first
 * drops the previous frame's edges, then applies the events in order and hands each one to the
 * listeners before it looks at the next. The functions share one State, reached through S(). A
 * block is tested in the getters alone, so held buttons and keys stay tracked while it lasts.
 */
#include "engine/input/Input.h"

#include <array>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"

namespace eng {

namespace {
struct State {
    std::vector<InputEvent> queue;
    std::array<bool, 3> held{}, down{}, up{};
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{}, keyDown{}, keyUp{};
    Vec2 pos;
    std::string text;
    float wheel = 0;
    std::vector<std::pair<int, std::function<void(const InputEvent&)>>> listeners;
    // Grows with each AddListener and is not handed back on removal, so an old id cannot remove a
    // newer listener.
    int nextListener = 1;
    bool installed = false;
    int blocks = 0;
};

State& S() { return ResettableState<State>(); }

InputEvent KeyEvent(InputEvent::Type t, Key k) {
    InputEvent e;
    e.type = t;
    e.key = k;
    return e;
}

InputEvent Pointer(InputEvent::Type t, Vec2 p, MouseButton b = MouseButton::Left) {
    InputEvent e;
    e.type = t;
    e.position = p;
    e.button = b;
    return e;
}

// Used as an array index: a value outside the three buttons falls back to slot 0, the left button,
// instead of reading past the array. K does the same for keys, with Key::None as its fallback.
size_t Btn(MouseButton b) { return static_cast<size_t>(b) < 3 ? static_cast<size_t>(b) : 0; }
size_t K(Key k) { return static_cast<size_t>(k) < static_cast<size_t>(Key::Count) ? static_cast<size_t>(k) : 0; }
}  // namespace

bool Input::GetMouseButtonDown(MouseButton b) { return !blocked() && S().down[Btn(b)]; }
bool Input::GetMouseButton(MouseButton b) { return !blocked() && S().held[Btn(b)]; }
bool Input::GetMouseButtonUp(MouseButton b) { return !blocked() && S().up[Btn(b)]; }
Vec2 Input::mousePosition() { return S().pos; }
bool Input::GetKeyDown(Key k) { return !blocked() && S().keyDown[K(k)]; }
bool Input::GetKey(Key k) { return !blocked() && S().keyHeld[K(k)]; }
bool Input::GetKeyUp(Key k) { return !blocked() && S().keyUp[K(k)]; }
const std::string& Input::typedText() {
    // The function returns a reference, so the blocked answer needs a string that outlives the
    // call.
    static const std::string none;
    return blocked() ? none : S().text;
}
float Input::wheelDelta() { return blocked() ? 0.0f : S().wheel; }

void Input::PushBlock() { ++S().blocks; }
void Input::PopBlock() {
    // An unmatched PopBlock is ignored; a negative count would swallow the next PushBlock.
    if (S().blocks > 0) --S().blocks;
}
bool Input::blocked() { return S().blocks > 0; }

void Input::Push(InputEvent e) { S().queue.push_back(std::move(e)); }

void Input::InjectPress(Vec2 d, MouseButton b) {
    Install();
    Push(Pointer(InputEvent::Type::PointerDown, d, b));
}
void Input::InjectMove(Vec2 d) {
    Install();
    Push(Pointer(InputEvent::Type::PointerMove, d));
}
void Input::InjectRelease(Vec2 d, MouseButton b) {
    Install();
    Push(Pointer(InputEvent::Type::PointerUp, d, b));
}
void Input::InjectKeyDown(Key k) {
    Install();
    Push(KeyEvent(InputEvent::Type::KeyDown, k));
}
void Input::InjectKeyUp(Key k) {
    Install();
    Push(KeyEvent(InputEvent::Type::KeyUp, k));
}
void Input::InjectKey(Key k) {
    // Both events are applied in one Update, so GetKeyDown and GetKeyUp are true for that frame
    // while GetKey is already false.
    InjectKeyDown(k);
    InjectKeyUp(k);
}
void Input::InjectText(const std::string& utf8) {
    Install();
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = utf8;
    Push(e);
}

int Input::AddListener(std::function<void(const InputEvent&)> l) {
    int id = S().nextListener++;
    S().listeners.emplace_back(id, std::move(l));
    return id;
}

void Input::RemoveListener(int id) {
    auto& v = S().listeners;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == id) { v.erase(it); return; }
}

void Input::Update() {
    State& s = S();
    s.down = {};
    s.up = {};
    s.keyDown = {};
    s.keyUp = {};
    s.text.clear();
    s.wheel = 0;
    // The queue is emptied before any listener runs: an event pushed by a listener waits for the
    // next Update and cannot disturb this loop.
    auto events = std::move(s.queue);
    s.queue.clear();
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                s.pos = e.position;
                // Only a change from released to held is an edge, so a repeated down event does
                // not report a second press. The test must come before held is set.
                if (!s.held[Btn(e.button)]) s.down[Btn(e.button)] = true;
                s.held[Btn(e.button)] = true;
                break;
            case InputEvent::Type::PointerMove: s.pos = e.position; break;
            case InputEvent::Type::PointerUp:
                s.pos = e.position;
                if (s.held[Btn(e.button)]) s.up[Btn(e.button)] = true;
                s.held[Btn(e.button)] = false;
                break;
            case InputEvent::Type::KeyDown:
                if (!s.keyHeld[K(e.key)]) s.keyDown[K(e.key)] = true;
                s.keyHeld[K(e.key)] = true;
                break;
            case InputEvent::Type::KeyUp:
                if (s.keyHeld[K(e.key)]) s.keyUp[K(e.key)] = true;
                s.keyHeld[K(e.key)] = false;
                break;
            case InputEvent::Type::Text: s.text += e.text; break;
            case InputEvent::Type::Wheel: s.wheel += e.wheel; break;
        }
        // The copy is taken per event: a listener added now first sees the next event, and one
        // removed by an earlier listener still gets this one.
        auto listeners = s.listeners;  // a listener may remove itself
        for (auto& [id, l] : listeners) {
            try {
                l(e);
            } catch (const std::exception& ex) {
                // A listener that throws a std::exception is reported and the remaining listeners
                // still run.
                ReportException("Input.Listener", &ex);
            }
        }
    }
}

void Input::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    App::Get().AddSystem(Phase::Input, [] { Input::Update(); }, 0, "input");
}

}  // namespace eng
