/*
 * Turns each frame's batch of input events into state that the static queries can read. BeginFrame
 * polls a backend, clears what lasts a single frame, ages the touch list and then applies the
 * events in arrival order. The constructor publishes the object through one shared pointer, and
 * the getters read through it, answering with zero, false or empty when no Input exists.
 * ScriptedInput is a backend that holds queued events until the next poll. The flag behind
 * Application is separate from the quit member that a Quit event sets.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Korvane::Engine {

namespace {
// Returned by reference so the constructor and destructor can reassign the one pointer. Being a
// function-local static, it is initialised on first use, whatever the order of static
// initialisation across files.
Input*& CurrentInput() {
    static Input* input = nullptr;
    return input;
}
bool& QuitFlag() {
    static bool q = false;
    return q;
}
} // namespace

void Application::Quit() {
    QuitFlag() = true;
}
bool Application::QuitRequested() {
    return QuitFlag();
}
void Application::CancelQuit() {
    QuitFlag() = false;
}

void ScriptedInput::Poll(std::vector<InputEvent>& out) {
    // Appends, leaving what out already holds; clearing the queue afterwards means an event is
    // delivered once.
    out.insert(out.end(), queue.begin(), queue.end());
    queue.clear();
}
void ScriptedInput::MouseMove(float x, float y) {
    Push({InputEvent::Type::MouseMove, {x, y}});
}
void ScriptedInput::MouseDown(float x, float y, int button) {
    // The move is queued first, so a reader of the raw events sees the pointer arrive before the
    // press.
    MouseMove(x, y);
    Push({InputEvent::Type::MouseDown, {x, y}, button});
}
void ScriptedInput::MouseUp(float x, float y, int button) {
    MouseMove(x, y);
    Push({InputEvent::Type::MouseUp, {x, y}, button});
}
void ScriptedInput::Wheel(float amount) {
    InputEvent e;
    e.type = InputEvent::Type::Wheel;
    e.wheel = amount;
    Push(e);
}
// Press and release land in the same batch: after BeginFrame, GetKeyDown is true for that frame
// while GetKey is already false. To script a held key, push a KeyDown event alone.
void ScriptedInput::Key(KeyCode key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    Push(e);
    e.type = InputEvent::Type::KeyUp;
    Push(e);
}
void ScriptedInput::TouchDown(int id, float x, float y) {
    InputEvent e{InputEvent::Type::TouchDown, {x, y}};
    e.fingerId = id;
    Push(e);
}
void ScriptedInput::TouchMove(int id, float x, float y) {
    InputEvent e{InputEvent::Type::TouchMove, {x, y}};
    e.fingerId = id;
    Push(e);
}
void ScriptedInput::TouchUp(int id, float x, float y) {
    InputEvent e{InputEvent::Type::TouchUp, {x, y}};
    e.fingerId = id;
    Push(e);
}

Input* Input::Current() {
    return CurrentInput();
}
Input::Input() {
    // The most recently constructed Input becomes the current one.
    CurrentInput() = this;
}
Input::~Input() {
    // Clears the pointer only if it still refers to this object, so destroying an older Input does
    // not unpublish a newer one.
    if (CurrentInput() == this) CurrentInput() = nullptr;
}

void Input::BeginFrame(InputBackend* backend) {
    events.clear();
    // Without a backend the frame simply has no events: held buttons and keys stay held, and the
    // one-frame state below is still cleared.
    if (backend) backend->Poll(events);
    std::fill(std::begin(down), std::end(down), false);
    std::fill(std::begin(up), std::end(up), false);
    keysDown.clear();
    wheel = 0;

    // Touches that ended last frame are gone; the rest are stationary until they move.
    touchList.erase(std::remove_if(touchList.begin(), touchList.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    touchList.end());
    // Must come after the erase. Resetting the phases first would overwrite Ended and Canceled,
    // and finished touches would never leave the list.
    for (auto& t : touchList) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Applied after the reset so Stationary cannot overwrite the end. A tap that goes down and up
    // in frame 1 reads Began in frame 1, Ended in frame 2, and is gone in frame 3.
    for (const PendingEnd& p : pendingEnd)
        for (auto& t : touchList)
            if (t.fingerId == p.fingerId) t.phase = p.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    // Emptied before the event loop, which refills it with ends to report next frame.
    pendingEnd.clear();
    // The pointer refers into touchList, so it must not be kept across a push_back.
    auto findTouch = [this](int id) -> Touch* {
        for (auto& t : touchList)
            if (t.fingerId == id) return &t;
        return nullptr;
    };

    for (const InputEvent& e : events) {
        // Keeps the index inside the three-element arrays: button 7 is treated as 2, and -1 as 0.
        int b = std::clamp(e.button, 0, 2);
        switch (e.type) {
        case InputEvent::Type::MouseMove:
            mouse = e.position;
            break;
        case InputEvent::Type::MouseDown:
            mouse = e.position;
            down[b] = true;
            held[b] = true;
            break;
        case InputEvent::Type::MouseUp:
            mouse = e.position;
            up[b] = true;
            held[b] = false;
            break;
        case InputEvent::Type::Wheel:
            // Wheel events in one frame add up: amounts 1 and 2 give 0.3.
            wheel += e.wheel * 0.1f;
            break;
        case InputEvent::Type::KeyDown:
            keysDown.push_back(e.key);
            // A repeated KeyDown is listed again in keysDown but adds no second entry to keysHeld.
            if (std::find(keysHeld.begin(), keysHeld.end(), e.key) == keysHeld.end())
                keysHeld.push_back(e.key);
            break;
        case InputEvent::Type::KeyUp:
            keysHeld.erase(std::remove(keysHeld.begin(), keysHeld.end(), e.key), keysHeld.end());
            break;
        case InputEvent::Type::TouchDown: {
            // A finger takes over the mouse only when no other finger drives it and button 0 is
            // not already held, so a touch cannot interrupt a mouse drag.
            if (simulateMouseWithTouches && primaryFinger < 0 && !held[0]) {
                primaryFinger = e.fingerId;
                mouse = e.position;
                down[0] = true;
                held[0] = true;
            }
            // A second down for a known finger restarts its entry, which keeps one entry per
            // fingerId.
            Touch* t = findTouch(e.fingerId);
            if (!t) {
                touchList.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
            } else {
                t->position = e.position;
                t->phase = TouchPhase::Began;
            }
            break;
        }
        case InputEvent::Type::TouchMove:
            if (e.fingerId == primaryFinger) mouse = e.position;
            if (Touch* t = findTouch(e.fingerId)) {
                // The step is measured before position is overwritten, and steps accumulate: moves
                // from x 10 to 14 to 20 give a delta of 4 + 6 = 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case InputEvent::Type::TouchUp:
        case InputEvent::Type::TouchCancel:
            // Releasing the primary finger frees the role for a later TouchDown; fingers already
            // on the screen do not inherit it.
            if (e.fingerId == primaryFinger) {
                mouse = e.position;
                up[0] = true;
                held[0] = false;
                primaryFinger = -1;
            }
            if (Touch* t = findTouch(e.fingerId)) {
                t->position = e.position;
                // A touch that began this frame keeps Began so the press is seen; it ends next frame.
                if (t->phase == TouchPhase::Began)
                    pendingEnd.push_back({e.fingerId, e.type == InputEvent::Type::TouchCancel});
                else
                    t->phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        case InputEvent::Type::Quit:
            quit = true;
            break;
        }
    }
}

Vector3 Input::mousePosition() {
    Input* in = Current();
    return in ? Vector3(in->mouse.x, in->mouse.y, 0) : Vector3();
}
bool Input::GetMouseButtonDown(int b) {
    Input* in = Current();
    return in && b >= 0 && b < 3 && in->down[b];
}
bool Input::GetMouseButton(int b) {
    Input* in = Current();
    // A click that starts and ends in one frame leaves held false, so down is included to make the
    // button read as pressed for that frame.
    return in && b >= 0 && b < 3 && (in->held[b] || in->down[b]);
}
bool Input::GetMouseButtonUp(int b) {
    Input* in = Current();
    return in && b >= 0 && b < 3 && in->up[b];
}
int Input::touchCount() {
    Input* in = Current();
    return in ? static_cast<int>(in->touchList.size()) : 0;
}
Touch Input::GetTouch(int index) {
    Input* in = Current();
    // The default Touch has finger 0 and phase Began, so check the index against touchCount rather
    // than judging by the result.
    if (!in || index < 0 || index >= static_cast<int>(in->touchList.size())) return {};
    return in->touchList[static_cast<size_t>(index)];
}
// Refers to the live list, which the next BeginFrame changes; the static empty vector keeps the
// reference valid when there is no Input.
const std::vector<Touch>& Input::touches() {
    static const std::vector<Touch> none;
    Input* in = Current();
    return in ? in->touchList : none;
}
bool Input::GetKeyDown(KeyCode key) {
    Input* in = Current();
    return in && std::find(in->keysDown.begin(), in->keysDown.end(), key) != in->keysDown.end();
}
bool Input::GetKey(KeyCode key) {
    Input* in = Current();
    return in && std::find(in->keysHeld.begin(), in->keysHeld.end(), key) != in->keysHeld.end();
}
float Input::GetAxis(const std::string& axis) {
    Input* in = Current();
    if (!in) return 0;
    if (axis == "Mouse ScrollWheel") return in->wheel;
    return 0;
}
void Input::SetMobilePlatform(bool value) {
    mobile = value;
}
bool Input::isMobilePlatform() {
    return mobile;
}

} // namespace Korvane::Engine
