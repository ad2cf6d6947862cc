/*
 * Runs the whole application under a stream of random, seeded input and reports what broke. Each
 * frame the monkey queues input events, steps the engine, which reads them through a tracing
 * backend, and then checks rules that must hold in any state. At set intervals it also lets go of
 * everything, clears the pictures and compares live objects and heap with the first such check, to
 * catch leaks. Failures, action counts and log lines gather in one report, and the first failing
 * frame ends the run. The log sink and the print host are swapped in for the run and put back
 * afterwards.
 */
#include "tests/soak/Monkey.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/album/ShapesManager.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/history/History.h"
#include "game/snapshot/PrintImageHost.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature. The two tests are nested because a compiler
// without that macro can't parse the inner line.
#define CRELLUNE_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces it with a macro of its own. Defining the name twice with the same value is
// allowed.
#define CRELLUNE_SOAK_ASAN 1
#endif
#ifdef CRELLUNE_SOAK_ASAN
// From the sanitizer runtime (gcc ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_print_memory_profile(size_t top_percent, size_t max_number_of_contexts);
#else
#include <malloc.h>
#endif

namespace Korvane::Crellune::Soak {

using namespace Korvane::Engine;
using Logic::AreaScript;
using Logic::GameScriptManager;
using Logic::History;
using Logic::ShapesManager;

// Bytes the program holds allocated right now. The sanitizer replaces malloc with its own
// allocator, so glibc's figures would not describe the heap in that build.
size_t HeapInUse() {
#ifdef CRELLUNE_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

namespace {

// A window the monkey can resize at will: like the real window's, its size changes under the
// render system, which then composes the next frame at the new size.
class ResizableTarget final : public GraphicsDevice {
  public:
    // Also the upper bounds that the monkey's largest resize draws from.
    static constexpr int kMaxWidth = 2400, kMaxHeight = 1600;

    // The constructor is private, so make_unique can't reach it. Going through Resize sets the
    // Screen size before the rest of the engine is composed.
    static std::unique_ptr<ResizableTarget> Create(int width, int height) {
        std::unique_ptr<ResizableTarget> t(new ResizableTarget());
        t->Resize(width, height);
        return t;
    }
    // Keeps each side at 1 or more and passes the clamped size on to Screen, so the target and
    // Screen hold the same numbers.
    void Resize(int width, int height) {
        w = std::clamp(width, 1, kMaxWidth);
        h = std::clamp(height, 1, kMaxHeight);
        Screen::SetSize(w, h);
    }
    int width() const override { return w; }
    int height() const override { return h; }
    void Present(const Bitmap&, std::span<const RectInt>) override {}
    bool IsSoftware() const override { return true; }
    const char* Name() const override { return "soak target"; }

  private:
    ResizableTarget() = default;
    int w = 1, h = 1;
};

// Snapshots reach this host, counted and dropped: the soak writes nothing to disk.
class CountingPrintHost final : public Utility::PrintImageHost {
  public:
    // Installs itself and remembers the host it replaced; the destructor puts that one back, so no
    // pointer to this object stays installed after its life.
    CountingPrintHost() : previous(Install(this)) {}
    ~CountingPrintHost() override { Install(previous); }
    void PrintImage(const std::string& base64Png, const std::string& imageName) override {
        ++count;
        // A snapshot without a picture or a name is just counted here; CheckEveryFrame turns the
        // count into a failure.
        if (base64Png.empty() || imageName.empty()) ++empty;
    }
    long count = 0, empty = 0;

  private:
    PrintImageHost* previous;
};

// One finger or the mouse, moving along a straight line with some jitter until it lifts.
struct Contact {
    bool touch = false;
    int id = 0; // finger id, or mouse button
    Vector2 pos, step;
    // Advance lowers this before testing it, so 3 means two moves and then the lift, while 0 and 1
    // both lift at the next Advance.
    int framesLeft = 0;
    bool cancel = false; // a touch that ends as cancelled
};

// Every choice made here is drawn from one generator seeded by the options. A draw added, removed
// or moved shifts all later ones, so an old seed then no longer replays the same run.
class Monkey {
  public:
    explicit Monkey(const MonkeyOptions& o) : options(o), rng(o.seed) {}

    MonkeyReport Run() {
        const auto started = std::chrono::steady_clock::now();
        // Set before the engine is composed, so startup lines are collected too. The sink captures
        // this object and must be replaced before Run returns.
        LogSink previous = SetLogSink([this](LogLevel level, std::string_view text) { Logged(level, text); });
        RunFrames();
        SetLogSink(previous);
        if (printHost.count) report.actions["snapshot handed over"] = printHost.count;
        report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return report;
    }

  private:
    // ------------------------------------------------------------ composition

    bool Compose() {
        // The target comes first because the render system takes its address, and the systems must
        // exist before they are added to the engine. The first scene is loaded last, once all of
        // them are in place and the scenes are registered.
        target = ResizableTarget::Create(Scaled(options.width), Scaled(options.height));
        if (!target) {
            Fail("no offscreen target (set SDL_VIDEODRIVER=dummy)");
            return false;
        }
        engine = std::make_unique<Runtime>(&tracer);
        events = std::make_unique<UI::EventSystem>();
        audio = std::make_unique<AudioSystem>();
        render = std::make_unique<RenderSystem>(target.get());
        engine->AddSystem(events.get());
        engine->AddSystem(audio.get());
        engine->AddSystem(render.get());
        Logic::RegisterAllScenes();
        sceneNames = SceneManager::SceneNames();
        engine->LoadSceneNow(Logic::kFirstSceneName);
        return true;
    }

    void Decompose() {
        // The reverse of composing: the engine was given raw pointers to the systems, and the
        // render system one to the target, so each user goes before what it uses.
        engine.reset();
        render.reset();
        audio.reset();
        events.reset();
        target.reset();
    }

    void RunFrames() {
        if (!Compose()) return;
        // The loop counter and report.frames drift apart, because a check adds its own settling
        // frames to the report. With checkEvery at 1000, the check at frame 1000 settles for 153
        // frames, so the next one at 2000 comes after 847 turns of this loop.
        for (long frame = 0; frame < options.frames && report.ok(); ++frame) {
            Act();
            engine->Step(NextDt());
            ++report.frames;
            if (Application::QuitRequested()) {
                // A real run ends here; the soak notes it and carries on with the same state.
                Count("quit request");
                Application::CancelQuit();
            }
            CheckEveryFrame();
            if (options.checkEvery > 0 && report.frames % options.checkEvery == 0 && report.ok())
                CheckBounded();
            if (options.progress && options.progressEvery > 0 && report.frames % options.progressEvery == 0)
                options.progress(ProgressLine());
        }
        Decompose();
    }

    // ------------------------------------------------------------ randomness

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    template <class T, size_t N> const T& Pick(const std::array<T, N>& a) {
        // Int includes both ends, hence N - 1 as the highest index.
        return a[size_t(Int(0, int(N) - 1))];
    }

    // The rare cases are tried first; what falls through, about 94 frames in 100, gets the usual
    // 1/60 s.
    float NextDt() {
        if (Chance(0.005)) return 0;    // two events in one instant
        if (Chance(0.005)) return 0.1f; // the longest frame the app passes on
        if (Chance(0.05)) return Real(0.001f, 0.1f);
        return 1.0f / 60.0f;
    }

    // A point on screen, now and then a little outside it (a drag that leaves the window).
    Vector2 AnyPoint() {
        const float w = float(target->width()), h = float(target->height());
        if (Chance(0.03)) return {Real(-0.2f * w, 1.2f * w), Real(-0.2f * h, 1.2f * h)};
        return {Real(0, w), Real(0, h)};
    }

    // ------------------------------------------------------------ acting

    // Counts the action and keeps it among the last few, which a failure reports.
    void Count(const std::string& kind, const std::string& detail = "") {
        ++report.actions[kind];
        recent.push_back("frame " + std::to_string(report.frames) + " " + kind +
                         (detail.empty() ? "" : " " + detail));
        if (recent.size() > 6) recent.erase(recent.begin());
    }

    // Contacts stay in the list until they lift, so a mouse entry means a button is still held.
    bool MouseBusy() const {
        for (const Contact& c : contacts)
            if (!c.touch) return true;
        return false;
    }
    bool TouchBusy() const {
        for (const Contact& c : contacts)
            if (c.touch) return true;
        return false;
    }

    // The rolls are independent, so one frame can hold several actions or none; a new gesture
    // starts about once in 17 frames. Advance comes last, so a contact begun in this frame with 0
    // or 1 frames left is pressed and lifted before the engine steps.
    void Act() {
        if (Chance(0.06)) StartSomething();
        if (Chance(0.012)) {
            const float notches = float(Int(1, 6)) * (Chance(0.5) ? 1.0f : -1.0f);
            input.Wheel(notches);
            Count("wheel");
        }
        if (Chance(0.01)) PressKey();
        if (Chance(0.0015)) SwitchScene();
        if (Chance(0.001)) Resize();
        // Waits until nothing is held, so that a press never begins on one platform setting and
        // ends on the other.
        if (Chance(0.0005) && contacts.empty()) {
            Input::SetMobilePlatform(!Input::isMobilePlatform());
            Count("platform flip");
        }
        Advance();
    }

    void StartSomething() {
        // Out of 100: 35 control presses, 20 mouse gestures, 10 single touches, 13 pinches, 7
        // three-finger touches, 5 hammerings and 10 idle turns. A mouse, touch or pinch turn whose
        // device is busy is dropped, not postponed.
        const int roll = Int(0, 99);
        if (roll < 35) {
            PressControl();
        } else if (roll < 55) {
            if (!MouseBusy())
                MouseGesture(AnyPoint(), Chance(0.4) ? 0 : Int(1, 60), Chance(0.05) ? Int(1, 2) : 0, "mouse");
        } else if (roll < 65) {
            if (!TouchBusy()) TouchGesture(1);
        } else if (roll < 78) {
            if (!TouchBusy()) Pinch();
        } else if (roll < 85) {
            if (!TouchBusy()) TouchGesture(3);
        } else if (roll < 90) {
            // Many quick taps in a row where a child hammers one spot.
            Vector2 p = AnyPoint();
            // All the clicks are queued before the next engine step.
            for (int i = 0, n = Int(2, 8); i < n && !MouseBusy(); ++i)
                input.Click(p.x, p.y);
            Count("hammer");
        } else {
            Count("idle");
        }
    }

    // Press (and maybe drag from) a control of the running scene: a button, a trigger, a scroll
    // view, anything that takes a press, a click or a drag.
    void PressControl() {
        struct Control {
            Vector2 lo, hi;
            std::string name;
        };
        // Gathered anew for each press, since the scene may have changed. Entries hold copies of
        // the corners and the name, not pointers into the world.
        std::vector<Control> controls;
        engine->GetWorld().ForEachLive([&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            auto* rect = o->GetComponent<UI::RectTransform>();
            if (!rect) return;
            bool takesPointer = false;
            for (const auto& c : o->Components()) {
                if (!c->IsAlive()) continue;
                Component* p = c.get();
                // The handler interfaces are separate from Component, so this casts across the
                // object's bases; one match is enough.
                if (dynamic_cast<UI::IPointerDownHandler*>(p) || dynamic_cast<UI::IPointerClickHandler*>(p) ||
                    dynamic_cast<UI::IDragHandler*>(p) || dynamic_cast<UI::IBeginDragHandler*>(p))
                    takesPointer = true;
            }
            if (!takesPointer) return;
            Vector3 corners[4];
            rect->GetWorldCorners(corners);
            // Corners 0 and 2 lie on one diagonal. Taking the smaller and larger of each
            // coordinate keeps lo below hi even if scaling or rotation swaps them.
            Vector2 a = UI::RectTransformUtility::WorldToScreenPoint(rect, corners[0]);
            Vector2 b = UI::RectTransformUtility::WorldToScreenPoint(rect, corners[2]);
            Control c{
                {std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}, o->name};
            if (!std::isfinite(c.lo.x) || !std::isfinite(c.hi.y)) return;
            controls.push_back(c);
        });
        if (controls.empty()) {
            Count("control (none found)");
            return;
        }
        const Control& c = controls[size_t(Int(0, int(controls.size()) - 1))];
        // A random spot inside the box: from 100 to 300, a draw of 0.25 gives 150. The spot is not
        // tested for being on screen or uncovered, so the press may reach another control.
        Vector2 p{c.lo.x + Real(0, 1) * (c.hi.x - c.lo.x), c.lo.y + Real(0, 1) * (c.hi.y - c.lo.y)};
        const bool drag = Chance(0.25);
        if (Chance(0.7) ? !MouseBusy() : TouchBusy()) {
            MouseGesture(p, drag ? Int(2, 40) : Int(0, 2), 0, "control press", c.name);
        } else if (!TouchBusy()) {
            Contact f{true, nextFinger++, p, drag ? Vector2{Real(-20, 20), Real(-20, 20)} : Vector2{},
                      drag ? Int(2, 40) : Int(0, 2)};
            input.TouchDown(f.id, p.x, p.y);
            contacts.push_back(f);
            Count("control touch", c.name);
        }
    }

    // With 0 frames the button goes down and up before the same engine step, a plain click.
    // Otherwise the contact remembers the button as its id, and Advance moves it and later sends
    // the release.
    void MouseGesture(Vector2 at, int frames, int button, const std::string& kind,
                      const std::string& detail = "") {
        input.MouseDown(at.x, at.y, button);
        if (frames == 0) {
            input.MouseUp(at.x, at.y, button);
        } else {
            contacts.push_back({false, button, at, {Real(-25, 25), Real(-25, 25)}, frames});
        }
        Count(button == 0 ? kind : "mouse other button", detail);
    }

    void TouchGesture(int fingers) {
        for (int i = 0; i < fingers; ++i) {
            Vector2 p = AnyPoint();
            // The last value makes about one touch in ten end as cancelled instead of lifted.
            Contact f{true, nextFinger++, p, {Real(-30, 30), Real(-30, 30)}, Int(0, 50), Chance(0.1)};
            input.TouchDown(f.id, p.x, p.y);
            contacts.push_back(f);
        }
        Count(fingers == 1 ? "touch" : "touch x" + std::to_string(fingers));
    }

    // Two fingers about one centre, moving apart or together.
    void Pinch() {
        Vector2 centre = AnyPoint();
        float dx = Real(20, 200), dy = Real(-80, 80);
        float speed = Real(2, 15) * (Chance(0.5) ? 1.0f : -1.0f);
        // Can't be zero, since dx is at least 20, so the divisions below are sound.
        float len = std::sqrt(dx * dx + dy * dy);
        Vector2 dir{dx / len, dy / len};
        int frames = Int(3, 60);
        for (int side : {-1, 1}) {
            Vector2 p{centre.x + side * dx, centre.y + side * dy};
            // The side mirrors both place and step. With dx 30 and dy 40 the length is 50 and the
            // direction 0.6, 0.8; a speed of 10 moves the fingers by 6, 8 and by -6, -8, so they
            // part by 20 a frame. A negative speed closes them. The extra 0 to 3 frames let one
            // finger lift before the other.
            Contact f{
                true, nextFinger++, p, {side * dir.x * speed, side * dir.y * speed}, frames + Int(0, 3)};
            input.TouchDown(f.id, p.x, p.y);
            contacts.push_back(f);
        }
        Count("pinch");
    }

    void Advance() {
        // Erasing returns the next element, so the iterator moves on by hand only for contacts
        // that stay. The reference c must not be used after the erase.
        for (auto it = contacts.begin(); it != contacts.end();) {
            Contact& c = *it;
            // The position is not held inside the window, so a long drag can leave it. A lifting
            // contact takes this last step too, and its release is sent from there.
            c.pos.x += c.step.x + Real(-3, 3);
            c.pos.y += c.step.y + Real(-3, 3);
            if (--c.framesLeft > 0) {
                if (c.touch)
                    input.TouchMove(c.id, c.pos.x, c.pos.y);
                else
                    input.MouseMove(c.pos.x, c.pos.y);
                ++it;
                continue;
            }
            if (!c.touch) {
                input.MouseUp(c.pos.x, c.pos.y, c.id);
            } else if (c.cancel) {
                InputEvent e{InputEvent::Type::TouchCancel, c.pos};
                e.fingerId = c.id;
                input.Push(e);
            } else {
                input.TouchUp(c.id, c.pos.x, c.pos.y);
            }
            it = contacts.erase(it);
        }
        // Hovers only with no mouse contact held, so that the jump to a random point is never part
        // of a drag.
        if (!MouseBusy() && Chance(0.05)) {
            Vector2 p = AnyPoint();
            input.MouseMove(p.x, p.y); // hovering
        }
    }

    void ReleaseEverything() {
        // One frame left drops to zero in Advance, so a single pass lifts every contact and
        // empties the list. The events are only queued: the application sees them at its next
        // step.
        for (Contact& c : contacts)
            c.framesLeft = 1;
        Advance();
    }

    void PressKey() {
        static constexpr std::array<KeyCode, 12> keys{
            KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow,
            KeyCode::Escape,    KeyCode::Return,     KeyCode::Space,   KeyCode::Plus,
            KeyCode::Minus,     KeyCode::Z,          KeyCode::Y,       KeyCode::None};
        KeyCode key = Pick(keys);
        if (Chance(0.3)) {
            InputEvent e;
            e.type = InputEvent::Type::KeyDown; // held over some frames; the release comes later
            e.key = key;
            input.Push(e);
            heldKeys.push_back(key);
        } else {
            input.Key(key);
        }
        // Lets go of the key held longest, which may be the one pressed just above. This is tried
        // only when another key action comes up, so a hold lasts until then or until CheckBounded
        // releases all keys.
        if (!heldKeys.empty() && Chance(0.3)) {
            InputEvent e;
            e.type = InputEvent::Type::KeyUp;
            e.key = heldKeys.front();
            input.Push(e);
            heldKeys.erase(heldKeys.begin());
        }
        Count(key == KeyCode::Escape ? "key escape" : key == KeyCode::None ? "key letter" : "key");
    }

    void SwitchScene() {
        if (sceneNames.empty()) return;
        const std::string& name = sceneNames[size_t(Int(0, int(sceneNames.size()) - 1))];
        SceneManager::LoadScene(name);
        // One time in ten a second scene is asked for before the engine has stepped, to try two
        // requests in a row.
        if (Chance(0.1)) SceneManager::LoadScene(sceneNames[size_t(Int(0, int(sceneNames.size()) - 1))]);
        Count("scene switch");
    }

    // Shrinks or grows a window side by the option, but not below 64; sides of 64 or less stay as
    // they are, so tiny windows remain tiny. At a scale of 0.5, 1280 becomes 640, 100 becomes 64
    // and 40 stays 40.
    int Scaled(int side) const {
        return side <= 64 ? side : std::max(64, int(std::lround(side * options.windowScale)));
    }

    void Resize() {
        int w, h;
        // Out of ten: three tiny windows, four ordinary ones, two common screen sizes and one very
        // large one.
        const int roll = Int(0, 9);
        if (roll < 3) {
            w = Int(1, 64);
            h = Int(1, 64);
        } else if (roll < 7) {
            w = Int(200, 1400);
            h = Int(150, 900);
        } else if (roll < 9) {
            static constexpr std::array<std::pair<int, int>, 5> common{
                {{1024, 600}, {1280, 800}, {800, 1280}, {1920, 1080}, {320, 240}}};
            std::tie(w, h) = Pick(common);
        } else {
            w = Int(1400, ResizableTarget::kMaxWidth);
            h = Int(900, ResizableTarget::kMaxHeight);
        }
        target->Resize(Scaled(w), Scaled(h));
        render->InvalidateAll();
        Count("resize");
    }

    // ------------------------------------------------------------ checking

    void Fail(const std::string& what) {
        if (report.failures.empty()) report.failedAtFrame = report.frames;
        std::string last;
        for (const std::string& r : recent)
            last += (last.empty() ? "" : "; ") + r;
        report.failures.push_back("frame " + std::to_string(report.frames) + " in scene " +
                                  SceneManager::GetActiveSceneName() + ": " + what +
                                  " (last actions: " + last + ")");
    }

    void Logged(LogLevel level, std::string_view text) {
        if (level == LogLevel::Info) {
            ++infoLines;
            return;
        }
        // Cut to 160 characters, so long messages that differ only further on share one entry.
        std::string key = std::string(LogLevelName(level)) + ": " + std::string(text.substr(0, 160));
        // Holds at most 200 different lines, while those already known go on being counted. Asking
        // with count() avoids adding the key, which operator[] would do.
        if (!report.logLines.count(key) && report.logLines.size() >= 200) return;
        if (++report.logLines[key] == 1) report.logFirst[key] = report.frames;
    }

    static bool PointerDown() {
        for (int b = 0; b < 3; ++b)
            if (Input::GetMouseButton(b)) return true;
        // A touch in its ending phase can still be listed, but its finger is up, so it doesn't
        // count as down.
        for (const Touch& t : Input::touches())
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
        return false;
    }

    // Runs after each engine step, in the main loop and while settling, so the rules here must
    // hold in every scene and at every moment.
    void CheckEveryFrame() {
        World& world = engine->GetWorld();
        const bool inDrawing = SceneManager::GetActiveSceneName() == Logic::kGameSceneName;

        // Templates are left out; of the real pictures at most one may be active, and none outside
        // the drawing scene.
        if (ShapesManager::instance) {
            int shown = 0;
            for (const auto& shape : ShapesManager::instance->shapes)
                if (shape.gameTemplate && !shape.gameTemplate->IsTemplate() &&
                    shape.gameTemplate->activeInHierarchy())
                    ++shown;
            if (shown > 1) Fail(std::to_string(shown) + " pictures shown at once");
            if (!inDrawing && shown > 0) Fail("a picture is shown outside the drawing scene");
        }

        // The pointer may go from -1 to the last index. With three entries that is -1 to 2, and
        // with an empty pool only -1 is allowed.
        for (History* h : world.FindObjectsOfType<History>(true))
            if (h->GetPointer() < -1 || h->GetPointer() > h->GetPoolSize() - 1)
                Fail("history of " + h->gameObject()->name + " points at " + std::to_string(h->GetPointer()) +
                     " of " + std::to_string(h->GetPoolSize()));

        if (printHost.empty) Fail("a snapshot was handed over without a picture or a name");
        // The gate belongs to the drawing scene, whose start closes it: elsewhere nobody reads it,
        // and a scene loaded at the end of this frame has not started yet.
        const bool sceneJustLoaded = world.currentSceneId != lastSceneId;
        // Updated in every scene, not just the drawing one, or a later return would be compared
        // with an old id.
        lastSceneId = world.currentSceneId;
        if (inDrawing && !sceneJustLoaded && GameScriptManager::interactable && !PointerDown())
            Fail("the drawing gate is open with no pointer down");

        const int scene = world.currentSceneId;
        // Objects with scene id 0 are exempt and may live on through a scene change; any other id
        // must be that of the current scene.
        world.ForEachLive([&](GameObject* o) {
            if (o->SceneId() != 0 && o->SceneId() != scene)
                Fail("\"" + o->name + "\" of unloaded scene " + std::to_string(o->SceneId()) +
                     " is still alive");
        });

        auto& states = AreaScript::shapesDrawingContents;
        if (states.size() < drawingStates)
            Fail("drawing states went from " + std::to_string(drawingStates) + " to " +
                 std::to_string(states.size()));
        // The largest count seen so far. The list may grow, but a shorter one or an empty slot
        // means a child's drawing was lost.
        drawingStates = std::max(drawingStates, states.size());
        for (size_t i = 0; i < states.size(); ++i)
            if (!states[i]) Fail("the drawing of picture " + std::to_string(i + 1) + " is gone");

        report.peakObjects = std::max(report.peakObjects, detail::ObjectRegistry::LiveCount());
    }

    // Lets go of everything, clears every picture in the drawing scene, lets fades and delayed
    // destroys finish, then compares live objects and heap with the first such check.
    void CheckBounded() {
        ReleaseEverything();
        for (KeyCode k : heldKeys) {
            InputEvent e;
            e.type = InputEvent::Type::KeyUp;
            e.key = k;
            input.Push(e);
        }
        heldKeys.clear();
        // Each check is taken in the drawing scene, so that the numbers compare like with like.
        if (SceneManager::GetActiveSceneName() != Logic::kGameSceneName)
            SceneManager::LoadScene(Logic::kGameSceneName);
        // A few frames for the queued releases and the scene change to take effect before the
        // pictures are cleared.
        Settle(3);
        ClearAllPictures();
        Settle(150); // fades, sounds and delayed destroys run out
        // After a failure Settle stops early, so the numbers would describe an unsettled state and
        // could become a false baseline.
        if (!report.ok()) return;

        const size_t objects = detail::ObjectRegistry::LiveCount();
        const size_t heap = HeapInUse();
        ++report.checks;
        report.checkLog.push_back({report.frames, objects, heap, target->width(), target->height()});
        // The first check only sets the baseline that later ones are held against, with the names
        // kept so that growth can be traced to its objects.
        if (report.checks == 1) {
            baselineNames = NameCounts();
            report.baselineObjects = objects;
            report.baselineHeap = heap;
        }
        report.peakObjectsAfterClear = std::max(report.peakObjectsAfterClear, objects);
        report.peakHeapAfterClear = std::max(report.peakHeapAfterClear, heap);
        // Caches grow for a while and then stop: mip levels and their uploads appear the first
        // time a picture is drawn small, and the pictures' rasters follow the window size (a big
        // window holds sharper ones). A leak keeps going: past twice the first heap and 512 MiB,
        // or up at every one of ten checks in a row.
        const size_t objectLimit = report.baselineObjects + std::max<size_t>(200, report.baselineObjects / 5);
        // The larger of two bounds: a baseline of 100 MiB gives 264, so 512 MiB applies; one of
        // 300 MiB gives 664 MiB.
        const size_t heapLimit = std::max<size_t>(2 * report.baselineHeap + (64u << 20), size_t(512) << 20);
        // Counts checks in a row that each ended over 256 KiB above the one before; a smaller rise
        // or a fall starts again from zero. The first check never counts, since there is nothing
        // yet to compare it with.
        growingChecks = report.checks > 1 && heap > lastHeap + (256u << 10) ? growingChecks + 1 : 0;
        lastHeap = heap;
        if (objects > objectLimit)
            Fail("after a clear " + std::to_string(objects) + " objects live, the first clear left " +
                 std::to_string(report.baselineObjects) + "; grown most: " + GrowthByName());
#ifdef CRELLUNE_SOAK_ASAN
        // Where the heap went, by allocation stack: on failure, or at every check when asked.
        if (heap > heapLimit || growingChecks >= 10 || std::getenv("CRELLUNE_SOAK_HEAP_PROFILE"))
            __sanitizer_print_memory_profile(90, 12);
#endif
        if (heap > heapLimit)
            Fail("after a clear the heap holds " + std::to_string(heap >> 20) +
                 " MiB, the first clear left " + std::to_string(report.baselineHeap >> 20) + " MiB");
        if (growingChecks >= 10)
            Fail("the heap after a clear grew at ten checks in a row, to " + std::to_string(heap >> 20) +
                 " MiB");
    }

    // Game objects by name ("[template] name" for templates), components not counted.
    std::map<std::string, long> NameCounts() const {
        std::map<std::string, long> counts;
        engine->GetWorld().ForEachObject(
            [&](GameObject* o) { ++counts[(o->IsTemplate() ? "[template] " : "") + o->name]; });
        return counts;
    }

    std::string GrowthByName() const {
        std::vector<std::pair<long, std::string>> growth;
        for (const auto& [name, n] : NameCounts()) {
            auto it = baselineNames.find(name);
            // A name absent from the baseline counts from zero, so new kinds of object show up
            // with their full number.
            long before = it == baselineNames.end() ? 0 : it->second;
            if (n > before) growth.push_back({n - before, name});
        }
        // Sorting through reverse iterators puts the largest growth first; only the top eight are
        // listed.
        std::sort(growth.rbegin(), growth.rend());
        std::string out;
        for (size_t i = 0; i < growth.size() && i < 8; ++i)
            out += (i ? ", " : "") + growth[i].second + " +" + std::to_string(growth[i].first);
        // The live count covers more than game objects, so it can grow while no name here does.
        return out.empty() ? "no game object (components?)" : out;
    }

    // Steps at a steady 1/60 s without acting, so no new input is started; 150 frames make 2.5 s.
    // These frames count in the report and are checked like any other.
    void Settle(int frames) {
        for (int i = 0; i < frames && report.ok(); ++i) {
            engine->Step(1.0f / 60.0f);
            ++report.frames;
            CheckEveryFrame();
        }
    }

    // Every picture back to white with an empty history: its strokes and stamps destroyed.
    void ClearAllPictures() {
        for (auto& state : AreaScript::shapesDrawingContents) {
            if (!state) continue;
            // The history goes first, so its pool is already empty when the strokes and stamps are
            // destroyed.
            if (History* history = state->GetHistory()) history->CleanPool();
            for (Transform* child : state->transform()->Children())
                Destroy(child->gameObject());
        }
    }

    std::string ProgressLine() const {
        return "frame " + std::to_string(report.frames) + ", " +
               std::to_string(detail::ObjectRegistry::LiveCount()) + " objects, heap " +
               std::to_string(HeapInUse() >> 20) + " MiB, scene " + SceneManager::GetActiveSceneName();
    }

    MonkeyOptions options;
    MonkeyReport report;
    CountingPrintHost printHost;
    std::mt19937_64 rng;

    // Must stay above the tracer, which takes its address, and the tracer above the engine, which
    // reads input through it: members are destroyed in reverse order.
    ScriptedInput input;
    // CRELLUNE_SOAK_TRACE=<frame>: every input event from that frame on, for reading a failure.
    struct Tracer final : InputBackend {
        Tracer(ScriptedInput* s, const MonkeyReport* r) : source(s), report(r) {}
        ScriptedInput* source;
        const MonkeyReport* report;
        // Without the variable this is -1, which turns tracing off. Text that isn't a number reads
        // as 0 and traces from the start.
        long from = std::getenv("CRELLUNE_SOAK_TRACE") ? std::atol(std::getenv("CRELLUNE_SOAK_TRACE")) : -1;
        void Poll(std::vector<InputEvent>& out) override {
            // The list may already hold events, so only those added from here on are printed. They
            // are passed on whether or not tracing is active.
            const size_t first = out.size();
            source->Poll(out);
            if (from < 0 || report->frames < from) return;
            for (size_t i = first; i < out.size(); ++i)
                std::printf("trace frame %ld: event %d at %.0f,%.0f button %d finger %d key %d\n",
                            report->frames, int(out[i].type), out[i].position.x, out[i].position.y,
                            out[i].button, out[i].fingerId, int(out[i].key));
        }
    } tracer{&input, &report};
    std::unique_ptr<ResizableTarget> target;
    std::unique_ptr<Runtime> engine;
    std::unique_ptr<UI::EventSystem> events;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<RenderSystem> render;
    std::vector<std::string> sceneNames;

    std::vector<Contact> contacts;
    std::vector<std::string> recent;
    std::vector<KeyCode> heldKeys;
    // Goes up with each new touch, so the id of a lifted finger is not used again in the same run.
    int nextFinger = 1;
    size_t drawingStates = 0;
    int lastSceneId = -1;
    size_t lastHeap = 0;
    int growingChecks = 0;
    std::map<std::string, long> baselineNames;
    long infoLines = 0;
};

} // namespace

MonkeyReport RunMonkey(const MonkeyOptions& options) {
    // The Monkey is a temporary: its print host is installed when it is built and taken out again
    // once the report has been returned.
    return Monkey(options).Run();
}

} // namespace Korvane::Crellune::Soak
