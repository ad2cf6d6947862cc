// WebScriptPrint: the snapshot. Its capture hides `objects`, shows `bottomLogo`, reads the rendered
// screen at the end of that frame, flashes (`flashEffect` trigger "Run", `flashSFX`), waits a
// second, brings everything back and hands the screen as a Base64 PNG with its name
// ("Crellune-yyyy-MM-dd_HH-mm-ss", ImageName.h) to the platform's "PrintImage" (PrintImageHost.h).
// While it runs, `isRunning` is set and the game manager passes no input to the drawing features.
//
// The print button (the hub's PrintClickEvent) calls PrintScreen, which starts the capture.
// Sound rules the capture keeps:
// - One at a time: a start while one runs is ignored.
// - It never hides its own object or an ancestor of it (that would end the routine halfway); such
//   an entry is skipped with a warning. It brings back only what it hid.
// - Cut short (this behaviour disabled or destroyed, the scene ending during the wait), it brings
//   everything back, clears `isRunning` and still hands over a screen it has already read.
// - No screen (nothing renders) or a failed PNG: nothing is handed over (one error line); the
//   rest runs as usual. Missing `flashEffect`, `flashSFX`, `bottomLogo` or entries are skipped.
// The PNG is encoded on a worker thread during the second's wait (it takes tens of milliseconds,
// hundreds on a large screen); the worker reads only the captured picture, and the hand-over
// itself stays on the main thread at the end of the wait.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class Animator;
class AudioClip;
class GameObject;
class Texture2D;
} // namespace Korvane::Engine

namespace Korvane::Crellune::Logic {

class WebScriptPrint final : public Engine::Behaviour {
    KORVANE_COMPONENT(WebScriptPrint)
public:
    static inline bool isRunning = false;

    Engine::Ref<Engine::Animator> flashEffect;
    std::shared_ptr<Engine::AudioClip> flashSFX;
    std::vector<Engine::Ref<Engine::GameObject>> objects;
    Engine::Ref<Engine::GameObject> bottomLogo;

    // The print button: starts the capture (ignored while one runs).
    void PrintScreen();
    // The capture, to be run with StartCoroutine.
    Engine::Routine PrintScreenRoutine();
    void HideObjects();
    void ShowObjects();

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Steps 10 to 14: bring back, hand over what was read, clear the flag.
    void EndCapture();

    struct Png {
        std::vector<uint8_t> bytes; // empty on failure
        std::string error;
    };
    // The PNG being made from `texture`; a copy of the behaviour starts without one.
    struct Encoding {
        std::future<Png> result;
        Encoding() = default;
        Encoding(const Encoding&) {}
        Encoding& operator=(const Encoding&) { return *this; }
    };
    static Png Encode(const Engine::Texture2D& shot);

    std::string imageName;
    std::shared_ptr<Engine::Texture2D> texture;
    Encoding encoding;
    bool capturing = false;                              // this object's capture runs
    std::vector<Engine::Ref<Engine::GameObject>> hidden; // what HideObjects deactivated
};

} // namespace Korvane::Crellune::Logic
