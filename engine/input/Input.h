// Input: what the pointer, touches, keys and wheel did this frame, behind one interface.
// The first finger down also drives the mouse state (button 0 and its position), as a touch
// screen's primary pointer; the backends drop their platforms' own synthesised copies, so a
// touch is never counted twice. The raw events (FrameEvents) carry touches only as touches.
// A backend (SDL events, or a script in tests) turns platform events into InputEvent values;
// Input folds them once per frame into the state behaviours read. Positions are screen pixels
// with the origin at the bottom left. A press and release inside one frame is still seen as a
// press (down) and a release (up) in that frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Korvane::Engine {

enum class KeyCode {
    None,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Escape,
    Return,
    Space,
    Plus,
    Minus,
    Z,
    Y
};
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Type {
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,
        KeyDown,
        KeyUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Quit
    };
    Type type = Type::MouseMove;
    Vector2 position; // screen pixels, bottom-left origin
    int button = 0;   // 0 left, 1 right, 2 middle
    float wheel = 0;  // positive away from the user
    KeyCode key = KeyCode::None;
    int fingerId = 0;
};

class InputBackend {
  public:
    virtual ~InputBackend() = default;
    // Appends the events that arrived since the last call.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

// Events queued by tests, delivered on the next frame.
class ScriptedInput final : public InputBackend {
  public:
    void Poll(std::vector<InputEvent>& out) override;
    void Push(const InputEvent& e) { queue.push_back(e); }
    void MouseMove(float x, float y);
    void MouseDown(float x, float y, int button = 0);
    void MouseUp(float x, float y, int button = 0);
    void Click(float x, float y, int button = 0) {
        MouseDown(x, y, button);
        MouseUp(x, y, button);
    }
    void Wheel(float amount);
    void Key(KeyCode key);
    void TouchDown(int id, float x, float y);
    void TouchMove(int id, float x, float y);
    void TouchUp(int id, float x, float y);

  private:
    std::vector<InputEvent> queue;
};

class Input {
  public:
    static Input* Current();
    Input();
    ~Input();

    // Engine only: folds this frame's events into the state.
    void BeginFrame(InputBackend* backend);
    bool QuitRequested() const { return quit; }
    // Events of this frame as they came (the UI event system reads the pointer stream).
    const std::vector<InputEvent>& FrameEvents() const { return events; }

    static Vector3 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    // "Mouse ScrollWheel": wheel movement this frame (one notch = 0.1). Unknown axes read 0.
    static float GetAxis(const std::string& axis);
    static bool mousePresent() { return true; }

    // Tests and the composition root set these.
    static void SetMobilePlatform(bool mobile);
    static bool isMobilePlatform();
    // Whether the first finger drives the mouse state (default true).
    static inline bool simulateMouseWithTouches = true;

  private:
    std::vector<InputEvent> events;
    Vector2 mouse;
    bool held[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    std::vector<KeyCode> keysDown;
    std::vector<KeyCode> keysHeld;
    std::vector<Touch> touchList;
    struct PendingEnd {
        int fingerId;
        bool canceled;
    };
    std::vector<PendingEnd> pendingEnd; // touches that began and ended in one frame
    int primaryFinger = -1;             // the finger driving the mouse state, -1 for none
    float wheel = 0;
    bool quit = false;
    static inline bool mobile = false;
};

namespace Application {
inline bool isMobilePlatform() {
    return Input::isMobilePlatform();
}
void Quit();
bool QuitRequested();
// Forgets a quit request (a headless run that goes on after the app asked to end).
void CancelQuit();
} // namespace Application

} // namespace Korvane::Engine
