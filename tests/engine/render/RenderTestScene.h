// Shared set-up for render tests: an engine, an offscreen software device and a render system,
// plus small builders for textures, sprites and lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/Runtime.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace RenderTest {
using namespace Korvane::Engine;

// The last argument 0 keeps a driver already set in the environment, so a run can still choose
// another one from outside.
inline void UseDummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

// Members are destroyed in reverse order: the renderer goes before the device it points to, and
// the engine before the input it was given. Keep this order when adding fields.
struct Scene {
    ScriptedInput input;
    Runtime engine{&input};
    std::unique_ptr<OffscreenDevice> device;
    std::unique_ptr<RenderSystem> renderer;

    explicit Scene(int width = 160, int height = 100) {
        UseDummyVideo();
        device = OffscreenDevice::Create(width, height);
        // Without a device the renderer stays null and is not added to the engine; Frame needs a
        // renderer.
        if (!device) return;
        renderer = std::make_unique<RenderSystem>(device.get());
        engine.AddSystem(renderer.get());
    }
    ~Scene() {
        // The engine was handed a raw pointer, so the system is taken out before the unique_ptr
        // frees it.
        if (renderer) engine.RemoveSystem(renderer.get());
    }
    void Step() { engine.Step(1.0f / 60.0f); }
    Image Frame() { return renderer->CaptureScreen(); }
};

// A camera on its own object tagged "MainCamera", at z = -10 looking at the origin.
inline Camera* MakeCamera(float size = 5, Color background = {0, 0, 0, 1}, const char* name = "Main Camera") {
    GameObject* go = GameObject::Create(name);
    go->tag = "MainCamera";
    go->transform()->localPosition = {0, 0, -10};
    Camera* cam = go->AddComponent<Camera>();
    // The size is half the visible height in units: 5 on a frame 100 pixels high gives 10 pixels
    // per unit.
    cam->orthographicSize = size;
    cam->backgroundColor = background;
    return cam;
}

inline std::shared_ptr<Texture2D> SolidTexture(int w, int h, Color32 c) {
    auto t = Texture2D::Create(w, h);
    t->image().Fill(c);
    t->Apply();
    return t;
}

// Opaque white except a transparent border of `border` pixels: tints show plainly.
inline std::shared_ptr<Texture2D> WhiteSquare(int size, int border = 0) {
    auto t = Texture2D::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A size of 10 with a border of 2 leaves pixels 2 to 7 opaque on both axes; the border
            // differs in alpha alone.
            bool in = x >= border && y >= border && x < size - border && y < size - border;
            t->SetPixel32(x, y, in ? Color32{255, 255, 255, 255} : Color32{255, 255, 255, 0});
        }
    t->Apply();
    return t;
}

inline SpriteRenderer* MakeSprite(const std::shared_ptr<Texture2D>& tex, Vector3 pos, Color color, int order = 0,
                                  float ppu = 10, const char* name = "Sprite") {
    GameObject* go = GameObject::Create(name);
    go->transform()->localPosition = pos;
    auto* sr = go->AddComponent<SpriteRenderer>();
    // The pivot is the centre, so pos is the middle of the sprite; at 10 pixels per unit a
    // 10-pixel texture is one unit wide.
    sr->sprite = Sprite::Create(tex, {0.5f, 0.5f}, ppu);
    sr->color = color;
    sr->sortingOrder = order;
    return sr;
}

inline LineRenderer* MakeLine(std::vector<Vector3> points, float width, Color color, int caps = 0, int order = 0) {
    GameObject* go = GameObject::Create("Line");
    auto* lr = go->AddComponent<LineRenderer>();
    lr->startWidth = lr->endWidth = width;
    lr->colorGradient = Gradient::Solid(color);
    lr->numCapVertices = caps;
    lr->sortingOrder = order;
    lr->SetPositions(points);
    return lr;
}

inline Color32 At(const Image& img, int x, int y) { return img.GetPixel(x, y); }

} // namespace RenderTest
