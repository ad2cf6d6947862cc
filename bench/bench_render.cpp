// Frame cost on the software backend at 1280x800 with a heavy drawing: 500 strokes of 200 points,
// 3000 short two-point lines and 200 stamps, while one more stroke grows by a point every frame.
// BM_FrameFullRedraw redraws everything every frame; BM_FrameDamageTracked redraws only what the
// growing stroke changed. Each figure is one engine frame (update + render).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "engine/Runtime.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

using namespace Korvane::Engine;

namespace {

struct HeavyScene {
    ScriptedInput input;
    Runtime engine{&input};
    std::unique_ptr<OffscreenDevice> device;
    std::unique_ptr<RenderSystem> renderer;
    LineRenderer* growing = nullptr;
    Vector3 tip{0, 0, 0};
    float heading = 0;
    std::mt19937 rng{7};

    explicit HeavyScene(bool fullRedraw) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        device = OffscreenDevice::Create(1280, 800);
        renderer = std::make_unique<RenderSystem>(device.get());
        renderer->SetForceFullRedraw(fullRedraw);
        engine.AddSystem(renderer.get());

        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camObj->transform()->localPosition = {0, 0, -10};
        Camera* cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 5; // 80 pixels per unit; the view is 16 x 10 units
        cam->backgroundColor = Color::white();

        auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        auto color = [&] { return Color(uni(0, 1), uni(0, 1), uni(0, 1), 1); };
        int order = 0;
        for (int s = 0; s < 500; ++s) {
            std::vector<Vector3> pts;
            Vector3 p{uni(-7, 7), uni(-4.5f, 4.5f), 0};
            float h = uni(0, 6.28f);
            for (int i = 0; i < 200; ++i) {
                pts.push_back(p);
                h += uni(-0.3f, 0.3f);
                p += Vector3(std::cos(h), std::sin(h), 0) * 0.03f;
            }
            MakeLine(pts, uni(0.05f, 0.25f), color(), ++order);
        }
        for (int s = 0; s < 3000; ++s) {
            Vector3 a{uni(-7.5f, 7.5f), uni(-4.8f, 4.8f), 0};
            MakeLine({a, a + Vector3(uni(-0.3f, 0.3f), uni(-0.3f, 0.3f), 0)}, uni(0.03f, 0.1f), color(), ++order);
        }
        auto stampTex = Texture2D::Create(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float d = std::hypot(x - 31.5f, y - 31.5f) / 31.5f;
                stampTex->SetPixel(x, y, {1, 1, 1, Mathf::Clamp01((1 - d) * 4)});
            }
        stampTex->Apply();
        auto stamp = Sprite::Create(stampTex, {0.5f, 0.5f}, 100);
        for (int s = 0; s < 200; ++s) {
            GameObject* go = GameObject::Create("Stamp");
            go->transform()->localPosition = {uni(-7.5f, 7.5f), uni(-4.5f, 4.5f), 0};
            go->transform()->SetLocalEulerAngles({0, 0, float(int(uni(-15, 15)))});
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = stamp;
            sr->color = color();
            sr->sortingOrder = ++order;
        }
        growing = MakeLine({tip, tip + Vector3(0.03f, 0, 0)}, 0.2f, {0.1f, 0.2f, 0.8f, 1}, ++order);
        tip = tip + Vector3(0.03f, 0, 0);
        engine.Step(1.0f / 60.0f); // first frame draws everything either way
    }

    LineRenderer* MakeLine(std::vector<Vector3> pts, float width, Color c, int order) {
        GameObject* go = GameObject::Create("Line");
        auto* lr = go->AddComponent<LineRenderer>();
        lr->startWidth = lr->endWidth = width;
        lr->colorGradient = Gradient::Solid(c);
        lr->numCapVertices = 4;
        lr->numCornerVertices = 2;
        lr->sortingOrder = order;
        lr->SetPositions(pts);
        return lr;
    }

    // One more point on the growing stroke; after 300 points it starts again (returns true then).
    bool Grow() {
        if (growing->positionCount() >= 300) {
            tip = {0, 0, 0};
            growing->SetPositions(std::vector<Vector3>{tip, tip + Vector3(0.03f, 0, 0)});
            return true;
        }
        heading += std::uniform_real_distribution<float>(-0.25f, 0.25f)(rng);
        tip += Vector3(std::cos(heading), std::sin(heading), 0) * 0.04f;
        growing->AddPosition(tip);
        return false;
    }
};

void RunFrames(benchmark::State& state, bool full) {
    HeavyScene scene(full);
    int64_t dirty = 0, frames = 0;
    for (auto _ : state) {
        if (scene.Grow()) { // the restart redraws the old stroke's area: not the steady state
            state.PauseTiming();
            scene.engine.Step(1.0f / 60.0f);
            state.ResumeTiming();
            continue;
        }
        scene.engine.Step(1.0f / 60.0f);
        dirty += scene.renderer->LastFrameStats().dirtyPixels;
        ++frames;
    }
    state.counters["dirty_px_per_frame"] = frames ? double(dirty) / double(frames) : 0.0;
}

void BM_FrameFullRedraw(benchmark::State& state) { RunFrames(state, true); }
void BM_FrameDamageTracked(benchmark::State& state) { RunFrames(state, false); }

} // namespace

BENCHMARK(BM_FrameFullRedraw)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_FrameDamageTracked)->Unit(benchmark::kMillisecond)->MinTime(1.0);
