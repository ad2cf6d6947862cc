// The app's scenes one after another, headless, the way a child meets them: the logo, then the
// album; tap the third picture's card and it opens; colour a part; home to the album, which is on
// that picture's page; tap the card again and the picture is shown with its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "AppRig.h"
#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/album/ScrollScriptSlider.h"
#include "game/album/ShapesManager.h"
#include "game/album/ShapesTable.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/features/SoShapeScriptPart.h"
#include "game/shell/AudioScriptSources.h"
#include "game/shell/DrawScriptCanvas.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;

constexpr int kWidth = 1280, kHeight = 800;

class AlbumChainTest : public AppRig {
  protected:
    AlbumChainTest() : AppRig(kFirstSceneName, 0) {}

    void BeforeStart() override {
        AudioScriptSources::audioSourcesInstance.Reset();
        DrawScriptCanvas::instance.Reset();
    }

    // A screen point well inside some fillable part of `picture`, and that part.
    static SoShapeScriptPart* PointOnAPart(GameObject* picture, Vector2& screen) {
        auto hits = [](Vector2 s, GameObject* part) {
            Vector3 w = Camera::main()->ScreenToWorldPoint({s.x, s.y, 0});
            Collider2D* c = Physics2D::OverlapPoint({w.x, w.y});
            return c && c->gameObject() == part;
        };
        for (Transform* t : picture->transform()->Find("Parts")->Children()) {
            GameObject* part = t->gameObject();
            Bounds b = part->GetComponent<SpriteRenderer>()->bounds();
            Vector2 lo = ScreenOf(b.min()), hi = ScreenOf(b.max());
            for (float y = lo.y + 10; y < hi.y - 10; y += 6)
                for (float x = lo.x + 10; x < hi.x - 10; x += 6)
                    if (hits({x, y}, part) && hits({x - 10, y}, part) && hits({x + 10, y}, part) &&
                        hits({x, y - 10}, part) && hits({x, y + 10}, part)) {
                        screen = {x, y};
                        return part->GetComponent<SoShapeScriptPart>();
                    }
        }
        return nullptr;
    }
    static std::string Scene() { return SceneManager::GetActiveSceneName(); }
};

TEST_F(AlbumChainTest, LogoAlbumPictureAndBackToTheAlbumOnItsPage) {
    Frames(1);
    EXPECT_EQ(Scene(), "Logo");
    EXPECT_TRUE(GameObject::Find("AppName"));
    Frames(60);
    EXPECT_EQ(Scene(), "Logo") << "the logo shows for a moment";
    ASSERT_TRUE(ShapesManager::instance) << "the catalogue is read while the logo shows";
    Frames(40);
    ASSERT_EQ(Scene(), "Album");
    Frames(2);

    const int pictures = ShapesManager::instance->Count();
    ASSERT_GE(pictures, 3);
    ASSERT_EQ(ShapesTable::shapes.size(), static_cast<size_t>(pictures)) << "every picture has a card";
    auto* slider = FindObjectOfType<ScrollScriptSlider>();
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->currentGroupIndex, 0);
    // Each card's picture ends up drawn from a raster at least as wide as it shows (not a smaller
    // one magnified into a blur); a sharper raster may take a few frames to arrive.
    auto blurred = [&] {
        std::string which;
        for (int k = 1; k <= pictures; ++k) {
            Transform* copy =
                GameObject::Find("Shape-" + std::to_string(k))->transform()->Find("Content")->GetChild(0);
            Transform* outline = copy->Find("Outline");
            auto* renderer = outline ? outline->GetComponent<SpriteRenderer>() : nullptr;
            if (!renderer || !renderer->sprite) return std::string("no outline");
            const Bounds b = renderer->bounds();
            const float shownWidth = ScreenOf(b.max()).x - ScreenOf(b.min()).x;
            if (shownWidth < 100 || renderer->sprite->rect().width < shownWidth * 0.95f)
                which += " " + std::to_string(k) + " (" +
                         std::to_string(int(renderer->sprite->rect().width)) + " px for " +
                         std::to_string(int(shownWidth)) + ")";
        }
        return which;
    };
    for (int i = 0; i < 120 && !blurred().empty(); ++i)
        Frames(1);
    EXPECT_EQ(blurred(), "") << "cards drawn from too small a raster";

    Tap(CentreOfUI("Shape-3"));
    Frames(2);
    ASSERT_EQ(Scene(), "Game");
    Frames(3);
    EXPECT_EQ(ShapesManager::instance->lastSelectedShape, 2);
    ASSERT_TRUE(ShapesCanvas::shapeOrder);
    EXPECT_EQ(ShapesCanvas::shapeOrder->text, "3/" + std::to_string(pictures));
    GameObject* third = ShapesManager::instance->shapes[2].gameTemplate.Get();
    ASSERT_TRUE(third && third->activeInHierarchy()) << "the third picture is on screen";

    Vector2 spot;
    SoShapeScriptPart* part = PointOnAPart(third, spot);
    ASSERT_TRUE(part);
    Tap(spot);
    const Color painted = part->targetColor;
    EXPECT_NE(painted, Color::white()) << "the tapped part takes the paint";
    Frames(120);

    Tap(CentreOfUI("HomeButton"));
    Frames(2);
    ASSERT_EQ(Scene(), "Album");
    Frames(2);
    EXPECT_FALSE(third->activeInHierarchy()) << "the drawing scene's picture does not show over the album";
    slider = FindObjectOfType<ScrollScriptSlider>();
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->currentGroupIndex, ShapesManager::instance->lastSelectedShape / 6)
        << "the third picture's page";
    EXPECT_EQ(ShapesManager::instance->lastSelectedShape, 2);

    Tap(CentreOfUI("Shape-3"));
    Frames(4);
    ASSERT_EQ(Scene(), "Game");
    EXPECT_TRUE(third->activeInHierarchy());
    const Color shown = part->GetComponent<SpriteRenderer>()->color;
    EXPECT_NEAR(shown.r, painted.r, 1e-3f) << "the picture kept its colour";
    EXPECT_NEAR(shown.g, painted.g, 1e-3f);
    EXPECT_NEAR(shown.b, painted.b, 1e-3f);
}

// Each card shows its picture at the card's size: the outlines are drawn from a raster made for
// that size from the album's first frame on, so their strokes reach near-black on screen instead of
// a magnified grey smudge.
TEST_F(AlbumChainTest, EveryCardOfThePageShowsCrispOutlines) {
    input.MouseMove(4, 4); // the cursor away from the cards
    for (int i = 0; i < 200 && Scene() != "Album"; ++i)
        Frames(1);
    ASSERT_EQ(Scene(), "Album");
    Frames(1); // the album's first frame: its pictures must be sharp from the start
    const Image shot = render->CaptureScreen();
    ASSERT_FALSE(shot.Empty());
    const int cards = std::min<int>(6, ShapesManager::instance->Count());
    ASSERT_GE(cards, 1);
    for (int k = 1; k <= cards; ++k) {
        const std::string card = "Shape-" + std::to_string(k);
        GameObject* content = GameObject::Find(card)->transform()->Find("Content")->gameObject();
        Vector3 corners[4];
        content->GetComponent<UI::RectTransform>()->GetWorldCorners(corners);
        const Vector2 lo = ScreenOf(corners[0]), hi = ScreenOf(corners[2]);
        // Darkest pixel and near-black pixels in the card's white middle (screen rows run down).
        int darkest = 255, inky = 0;
        for (int y = int(lo.y) + 1; y < int(hi.y) - 1; ++y)
            for (int x = int(lo.x) + 1; x < int(hi.x) - 1; ++x) {
                const Color32 c = shot.GetPixel(x, kHeight - 1 - y);
                const int v = std::max({int(c.r), int(c.g), int(c.b)});
                darkest = std::min(darkest, v);
                inky += v <= 60 ? 1 : 0;
            }
        EXPECT_LE(darkest, 40) << card << ": the outline is a grey blur";
        EXPECT_GE(inky, 200) << card << ": too few near-black outline pixels";
    }
}

TEST_F(AlbumChainTest, TheBackKeyInTheAlbumAsksAndTheTickLeaves) {
    Frames(100);
    ASSERT_EQ(Scene(), "Album");
    input.Key(KeyCode::Escape);
    Frames(30); // the question pops in
    GameObject* no = GameObject::Find("NoButton");
    ASSERT_TRUE(no) << "the leave question is on screen";
    Tap(CentreOfUI("NoButton"));
    Frames(30);
    EXPECT_FALSE(GameObject::Find("NoButton")) << "the cross puts the question away";
    EXPECT_FALSE(Application::QuitRequested());

    input.Key(KeyCode::Escape);
    Frames(30);
    Tap(CentreOfUI("YesButton"));
    EXPECT_TRUE(Application::QuitRequested()) << "the tick ends the app's frame loop";
}

} // namespace
} // namespace Korvane::Crellune::Logic
