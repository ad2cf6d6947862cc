// Zoom, pan and magnifier frames in the real drawing scene on the software backend at 1280 x 800;
// each figure is one engine frame (update and render).
// - BM_CameraZoomFrame/<heavy>: the wheel turns a notch every frame, up and down in turn, so the drawing
//   camera eases every frame. heavy = 0: the first picture as it comes; 1: the same picture under
//   500 strokes of 200 points and 200 stickers.
// - BM_CameraPanFrame/<heavy>: a right-button drag sweeping 10 px a frame to and fro, zoomed in.
// - BM_DrawFrame/<lens>: a crayon stroke growing by a point every frame, with the magnifier lens
//   shown (1, as while drawing) or hidden (0).
// - BM_StrokeStartAfterPause/<heavy>: the first frame of a crayon stroke (the lens appears) after
//   400 frames of moving the pointer without drawing, longer than the lens's sharp picture level
//   is kept up to date unused; heavy as for BM_CameraZoomFrame.
// Counters: the frame time's min, median (p50), p99 and max over the run, in milliseconds; the pieces drawn
// and the pixels redrawn (thousands) per frame, on average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchSupport.h"
#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/album/ShapesManager.h"
#include "game/camera/CameraScriptZoom.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "tests/e2e/HeadlessApp.h"

using namespace Korvane;
using namespace Korvane::Engine;
using namespace Korvane::Crellune::Logic;

namespace {

struct GameScreen : HeadlessApp {
    LogCapture quiet;
    Camera* middle = nullptr;

    explicit GameScreen(bool heavy) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ResetSingletons();
        Boot(false);
        Open(kGameSceneName, 3);
        middle = GameObject::Find("MiddleCamera")->GetComponent<Camera>();
        if (heavy) AddDrawing();
        Frames(2);
    }

    // Strokes and stickers on the picture shown, as a long drawing session leaves them.
    void AddDrawing() {
        Transform* contents = AreaScript::Current()->transform();
        std::mt19937 rng(7);
        auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        int order = 100;
        for (int s = 0; s < 500; ++s) {
            std::vector<Vector3> points = Bench::WanderingStroke(uni, 4.5f, 3.5f);
            GameObject* o = GameObject::Create("Line", contents);
            auto* line = o->AddComponent<LineRenderer>();
            line->startWidth = line->endWidth = uni(0.05f, 0.2f);
            line->colorGradient = Gradient::Solid({uni(0, 1), uni(0, 1), uni(0, 1), 1});
            line->numCapVertices = 4;
            line->numCornerVertices = 2;
            line->sortingOrder = ++order;
            line->SetPositions(points);
        }
        auto sticker = Sprite::Create(Bench::SoftDiscTexture(), {0.5f, 0.5f}, 100);
        for (int s = 0; s < 200; ++s) {
            GameObject* o = GameObject::Create("Stamp", contents);
            o->transform()->localPosition = {uni(-4.5f, 4.5f), uni(-3.5f, 3.5f), 0};
            o->transform()->SetLocalEulerAngles({0, 0, uni(-15, 15)});
            auto* renderer = o->AddComponent<SpriteRenderer>();
            renderer->sprite = sticker;
            renderer->color = {uni(0, 1), uni(0, 1), uni(0, 1), 1};
            renderer->sortingOrder = ++order;
        }
    }

    Vector2 CentreOf(const char* name) const {
        Vector3 corners[4];
        GameObject::Find(name)->GetComponent<UI::RectTransform>()->GetWorldCorners(corners);
        Vector3 s = Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
        return {s.x, s.y};
    }

    void ZoomTo(float size) {
        CameraScriptZoom::currentOrthographicSize = size;
        for (int i = 0; i < 600 && middle->orthographicSize != size; ++i)
            Frames(1);
    }
};

// Times `frame` once per iteration; min, median and p99 of those times go into the counters.
// `between` runs first in each iteration, untimed; it returns true when it had work to do.
template <class F, class B> void TimeFrames(benchmark::State& state, F&& frame, B&& between) {
    std::vector<double> ms;
    double pieces = 0, pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        between();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (const RenderSystem* render = RenderSystem::Current()) {
            pieces += render->LastFrameStats().piecesDrawn;
            pixels += double(render->LastFrameStats().dirtyPixels);
        }
    }
    if (ms.empty()) return;
    state.counters["pieces"] = pieces / double(ms.size());
    state.counters["kpixels"] = pixels / double(ms.size()) / 1000;
    Bench::ReportFrameTimes(state, ms);
}
template <class F> void TimeFrames(benchmark::State& state, F&& frame) {
    TimeFrames(state, frame, [] {});
}

void BM_CameraZoomFrame(benchmark::State& state) {
    GameScreen screen(state.range(0) != 0);
    screen.ZoomTo(3.5f);
    const Vector2 centre = screen.CentreOf("DrawArea");
    screen.input.MouseMove(centre.x, centre.y);
    screen.Frames(2);
    int i = 0;
    TimeFrames(state, [&] {
        screen.input.Wheel(++i % 2 ? 1.0f : -1.0f);
        screen.engine->Step(1.0f / 60.0f);
    });
}

void BM_CameraPanFrame(benchmark::State& state) {
    GameScreen screen(state.range(0) != 0);
    screen.ZoomTo(3.5f);
    const Vector2 centre = screen.CentreOf("DrawArea");
    screen.input.MouseDown(centre.x, centre.y, 1);
    screen.Frames(1);
    int i = 0;
    TimeFrames(state, [&] {
        const int phase = ++i % 40;
        const float x = centre.x + 10.0f * float(phase < 20 ? phase : 40 - phase);
        screen.input.MouseMove(x, centre.y);
        screen.engine->Step(1.0f / 60.0f);
    });
}

void BM_DrawFrame(benchmark::State& state) {
    const bool lens = state.range(0) != 0;
    GameScreen screen(false);
    const Vector2 crayon = screen.CentreOf("Crayon");
    screen.input.Click(crayon.x, crayon.y);
    screen.Frames(10);
    const Vector2 centre = screen.CentreOf("DrawArea");
    UI::RawImage* output = FindObjectOfType<GameScriptManager>()->CursorZoomOutput.Get();
    int step = 0;
    auto press = [&] {
        screen.input.MouseDown(centre.x + 150, centre.y);
        screen.Frames(1);
        if (!lens) output->gameObject()->SetActive(false);
        screen.Frames(1);
        step = 0;
    };
    press();
    TimeFrames(
        state,
        [&] {
            const float angle = 0.02f * float(step);
            screen.input.MouseMove(centre.x + 150 * std::cos(angle), centre.y + 150 * std::sin(angle));
            screen.engine->Step(1.0f / 60.0f);
        },
        [&] {
            if (++step <= 300) return;
            // A new stroke, so the one being drawn keeps a steady length.
            Vector3 at = Input::mousePosition();
            screen.input.MouseUp(at.x, at.y);
            screen.Frames(2);
            press();
            ++step;
        });
    state.counters["lens_shown"] = output->gameObject()->activeSelf() ? 1 : 0;
}

void BM_StrokeStartAfterPause(benchmark::State& state) {
    GameScreen screen(state.range(0) != 0);
    const Vector2 crayon = screen.CentreOf("Crayon");
    screen.input.Click(crayon.x, crayon.y);
    screen.Frames(10);
    const Vector2 centre = screen.CentreOf("DrawArea");
    int stroke = 0;
    TimeFrames(
        state,
        [&] {
            screen.input.MouseDown(centre.x + 40.0f * float(stroke % 5), centre.y);
            screen.engine->Step(1.0f / 60.0f);
        },
        [&] {
            if (stroke++ > 0) {
                Vector3 at = Input::mousePosition();
                screen.input.MouseUp(at.x, at.y);
            }
            for (int i = 0; i < 400; ++i) {
                screen.input.MouseMove(centre.x + 100.0f * std::cos(0.05f * float(i)), centre.y - 80.0f);
                screen.engine->Step(1.0f / 60.0f);
            }
        });
}

} // namespace

BENCHMARK(BM_CameraZoomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CameraPanFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DrawFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StrokeStartAfterPause)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);
