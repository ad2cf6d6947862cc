// Frame cost of a UI the size of the drawing screen (a tool row, contents, thickness choices,
// buttons with labels and shadows: about 200 graphics) on the software backend at 1280 x 800:
// a still UI (layout pass, raycast of the resting mouse, draw items collected and hashed, nothing
// drawn), a hover that re-tints one button, and the same screen redrawn in full every frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/Runtime.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

using namespace Korvane::Engine;
using namespace Korvane::Engine::UI;

namespace {

struct UiScreen {
    ScriptedInput input;
    Runtime engine{&input};
    EventSystem events;
    std::unique_ptr<OffscreenDevice> device;
    std::unique_ptr<RenderSystem> renderer;

    UiScreen() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        device = OffscreenDevice::Create(1280, 800);
        renderer = std::make_unique<RenderSystem>(device.get());
        engine.AddSystem(&events);
        engine.AddSystem(renderer.get());

        RectTransform* root = CreateUIObject("Canvas");
        root->gameObject()->AddComponent<Canvas>();
        auto* bg = CreateUIObject("DrawArea", root->transform());
        bg->SetAnchors({0, 0}, {1, 1});
        bg->SetOffsetMin({0, 0});
        bg->SetOffsetMax({0, 0});
        bg->gameObject()->AddComponent<UI::Image>()->color = {0.95f, 0.95f, 0.95f, 1};
        // Rows of labelled, shadowed buttons laid out by grids.
        for (int row = 0; row < 5; ++row) {
            RectTransform* strip = CreateUIObject("Row", root->transform());
            strip->SetAnchors({0, 0}, {0, 0});
            strip->SetPivot({0, 0});
            strip->SetSizeDelta({1280, 90});
            strip->SetAnchoredPosition({0, 20 + row * 100.0f});
            auto* grid = strip->gameObject()->AddComponent<GridLayoutGroup>();
            grid->cellSize = {90, 80};
            grid->spacing = {10, 0};
            for (int i = 0; i < 12; ++i) {
                RectTransform* b = CreateUIObject("Button", strip->transform());
                auto* img = b->gameObject()->AddComponent<UI::Image>();
                img->color = {0.2f + 0.05f * i, 0.5f, 0.9f - 0.05f * row, 1};
                b->gameObject()->AddComponent<Shadow>();
                b->gameObject()->AddComponent<Button>()->colors.fadeDuration = 0;
                RectTransform* label = CreateUIObject("Label", b->transform());
                label->SetAnchors({0, 0}, {1, 1});
                label->SetOffsetMin({0, 0});
                label->SetOffsetMax({0, 0});
                auto* t = label->gameObject()->AddComponent<Text>();
                t->text = "Tool " + std::to_string(row * 12 + i);
                t->fontSize = 16;
                t->alignment = TextAnchor::MiddleCenter;
                t->raycastTarget = false;
            }
        }
        input.MouseMove(640, 780);
        for (int i = 0; i < 3; ++i) Step();
    }
    void Step() { engine.Step(1.0f / 60.0f); }
};

void BM_UiStillFrame(benchmark::State& state) {
    UiScreen s;
    for (auto _ : state) s.Step();
    state.counters["dirtyRects"] = s.renderer->LastFrameStats().dirtyRects;
}
BENCHMARK(BM_UiStillFrame)->Unit(benchmark::kMicrosecond);

void BM_UiHoverFrame(benchmark::State& state) {
    UiScreen s;
    bool left = false;
    for (auto _ : state) {
        left = !left;
        s.input.MouseMove(left ? 45 : 145, 60); // between two buttons of the lowest row
        s.Step();
    }
    state.counters["dirtyPixels"] = double(s.renderer->LastFrameStats().dirtyPixels);
}
BENCHMARK(BM_UiHoverFrame)->Unit(benchmark::kMicrosecond);

void BM_UiFullRedrawFrame(benchmark::State& state) {
    UiScreen s;
    s.renderer->SetForceFullRedraw(true);
    for (auto _ : state) s.Step();
}
BENCHMARK(BM_UiFullRedrawFrame)->Unit(benchmark::kMicrosecond);

} // namespace
