#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace eng {

enum class Key {
    None, Escape, Enter, Space, Backspace, Tab, Delete, Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Count
};
enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// One input event, positions in design points (Camera.h).
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Wheel };
    Type type = Type::PointerMove;
    Vec2 position;
    MouseButton button = MouseButton::Left;
    Key key = Key::None;
    std::string text;   // Text: UTF-8 typed characters
    float wheel = 0;    // Wheel: notches, positive away from the user
};

// The input device. Real events (from the window) and injected ones go into one queue that the
// Input phase applies in order; per-frame flags (down / up this frame) then hold until the next
// Input phase. The mouse is the single touch: its left button is the finger. Escape is the back
// key. Positions are design points.
class Input {
public:
    // --- state for this frame
    static bool GetMouseButtonDown(MouseButton b);
    static bool GetMouseButton(MouseButton b);
    static bool GetMouseButtonUp(MouseButton b);
    static Vec2 mousePosition();
    static bool touchDown() { return GetMouseButtonDown(MouseButton::Left); }
    static bool touchHeld() { return GetMouseButton(MouseButton::Left); }
    static bool touchUp() { return GetMouseButtonUp(MouseButton::Left); }
    static Vec2 touchPosition() { return mousePosition(); }
    static bool GetKeyDown(Key k);
    static bool GetKey(Key k);
    static bool GetKeyUp(Key k);
    static bool backPressed() { return GetKeyDown(Key::Escape); }
    static const std::string& typedText();
    static float wheelDelta();

    // --- modal blocks: while one is held (a stand-in's ad or store sheet covers the screen) the
    // per-frame state above answers nothing (no buttons, keys, text or wheel; the position still
    // follows). Listeners, and so the UI's pointer dispatch, still see every event. Blocks nest.
    static void PushBlock();
    static void PopBlock();
    static bool blocked();

    // --- injection (tests, tools): the same queue as real events, applied at the next Input phase
    static void InjectPress(Vec2 design, MouseButton b = MouseButton::Left);
    static void InjectMove(Vec2 design);
    static void InjectRelease(Vec2 design, MouseButton b = MouseButton::Left);
    // A key pressed and released within one frame.
    static void InjectKey(Key k);
    static void InjectKeyDown(Key k);
    static void InjectKeyUp(Key k);
    static void InjectText(const std::string& utf8);

    // --- plumbing
    static void Push(InputEvent e);
    // Listeners see every event as it is applied, in order (pointer dispatch of the UI).
    static int AddListener(std::function<void(const InputEvent&)> listener);
    static void RemoveListener(int id);
    // Applies the queued events; the Input phase runs it.
    static void Update();
    // Adds the Input phase system (idempotent; again after an engine reset).
    static void Install();
};

}  // namespace eng
