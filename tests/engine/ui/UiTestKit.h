// Small builders for UI tests: an overlay canvas on an 800 x 600 screen (canvas units are screen
// pixels, bottom-left origin), rectangles, images and buttons placed by their lower-left corner.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UiTestKit {

using namespace Korvane::Engine;
using namespace Korvane::Engine::UI;

inline Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    RectTransform* rt = CreateUIObject(name);
    auto* canvas = rt->gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->UpdateRootPlacement();
    return canvas;
}

// A child rectangle anchored at the parent's lower-left corner, pivot at its own lower-left.
inline RectTransform* MakeRect(const std::string& name, Transform* parent, float x, float y, float w, float h) {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
}

inline UI::Image* MakeImage(const std::string& name, Transform* parent, float x, float y, float w, float h,
                            Color color = Color::white()) {
    auto* img = MakeRect(name, parent, x, y, w, h)->gameObject()->AddComponent<UI::Image>();
    img->color = color;
    return img;
}

inline Button* MakeButton(const std::string& name, Transform* parent, float x, float y, float w, float h,
                          std::vector<std::string>* journal = nullptr) {
    UI::Image* img = MakeImage(name, parent, x, y, w, h);
    auto* b = img->gameObject()->AddComponent<Button>();
    if (journal) b->onClick.AddListener([journal, name] { journal->push_back(name + ".click"); });
    return b;
}

// Runtime with scripted input and an event system on an 800 x 600 screen.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Screen::SetSize(800, 600);
        engine.AddSystem(&events);
    }
    void Frame(float dt = 1.0f / 60.0f) { engine.Step(dt); }
    ScriptedInput input;
    Runtime engine{&input};
    EventSystem events;
};

inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace UiTestKit
