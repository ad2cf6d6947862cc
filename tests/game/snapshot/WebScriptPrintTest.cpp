// The snapshot's capture, headless: an offscreen screen of 320 x 480 with a red "tool bar" that
// the capture hides, a blue logo that only the capture shows, a flash animator, and the test
// host that keeps what is handed over.
#include "game/snapshot/WebScriptPrint.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>

#include "RecordingPrintHost.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTestScene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/shell/UIScriptEvents.h"
#include "game/snapshot/ImageName.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;
using Testing::RecordingPrintHost;

// Presses the print button in a small rendered scene and follows the capture frame by frame. The
// click hides the listed objects and shows the logo at once; the next frames read the screen and
// start the flash, and about a second later the picture goes to the recording host and the scene
// is restored. The static isRunning flag blocks a second start, and since it outlives scenes and
// tests, the fixture clears it before and after each one. Build fills the fixture's references
// each time the scene loads, so a test sets its extra building step before calling Load.
constexpr int kWidth = 320, kHeight = 480; // 48 pixels per world unit
// The camera's clear colour in Build times 255: 0.2, 0.4 and 0.6 give 51, 102 and 153, so pixels
// can be compared exactly.
const Color32 kBackground{51, 102, 153, 255};
const Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// No transition leads out of Flash, so once Run has fired, a test can still find the animator
// there some frames later.
std::shared_ptr<AnimatorController> FlashController() {
    auto c = std::make_shared<AnimatorController>("Flash");
    c->AddParameter("Run", AnimatorControllerParameterType::Trigger);
    c->AddState("Idle");
    c->AddState("Flash");
    c->AddTransition("Idle", "Flash").When(AnimatorConditionMode::If, "Run");
    return c;
}

class WebScriptPrintTest : public ::testing::Test {
public:
    // Declared first and so destroyed last, after the host, the log and the references below it.
    RenderTest::Scene screen{kWidth, kHeight};
    RecordingPrintHost host;
    LogCapture log;

    Ref<GameObject> toolBar, dialog, logo, survivor, holder;
    Ref<Animator> flash;
    Ref<WebScriptPrint> print;
    Ref<UIScriptEvents> hub;
    std::function<void()> extra; // more building, per test

    void SetUp() override {
        ASSERT_TRUE(screen.device) << "no offscreen device (SDL_VIDEODRIVER=dummy?)";
        WebScriptPrint::isRunning = false;
        SceneManager::RegisterScene("Snap", [this] { Build(); });
        SceneManager::RegisterScene("Elsewhere", [] { RenderTest::MakeCamera(5, {0, 0, 0, 1}); });
    }
    void TearDown() override { WebScriptPrint::isRunning = false; }

    void Build() {
        RenderTest::MakeCamera(5, {0.2f, 0.4f, 0.6f, 1});
        auto square = RenderTest::WhiteSquare(10);
        // World (-2, 3) at 48 pixels per unit from the centre (160, 240) is pixel (64, 96), with y
        // counted downwards; the logo at (2, -3) lands on (256, 384). The pixel checks use these
        // two points.
        toolBar = RenderTest::MakeSprite(square, {-2, 3, 0}, {1, 0, 0, 1}, 0, 10, "ToolBar")->gameObject();
        dialog = RenderTest::MakeSprite(square, {0, 0, 0}, {0, 1, 0, 1}, 0, 10, "Dialog")->gameObject();
        // Listed for hiding although it is already inactive, so that a restore that simply
        // activated the whole list would be caught.
        dialog->SetActive(false);
        logo = RenderTest::MakeSprite(square, {2, -3, 0}, {0, 0, 1, 1}, 0, 10, "Logo")->gameObject();
        logo->SetActive(false);
        flash = GameObject::Create("Flash")->AddComponent<Animator>();
        flash->runtimeAnimatorController = FlashController();
        hub = GameObject::Create("UIEvents")->AddComponent<UIScriptEvents>();
        holder = GameObject::Create("SnapshotHolder");
        print = GameObject::Create("Snapshot", holder->transform())->AddComponent<WebScriptPrint>();
        // The null entry stands before the dialog, so the capture has to step over it and carry
        // on.
        print->objects = {toolBar, nullptr, dialog};
        print->bottomLogo = logo;
        print->flashEffect = flash;
        // Runs last, when print and its list exist, so a test can add entries or clear a field.
        if (extra) extra();
    }

    void Load() {
        screen.engine.LoadSceneNow("Snap");
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            screen.Step();
    }
    // Steps until `seconds` of game time have passed.
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    void ExpectRestored() {
        EXPECT_FALSE(WebScriptPrint::isRunning);
        // Checks that the objects still exist before they are used, so this helper only suits a
        // scene that is still loaded.
        ASSERT_TRUE(toolBar && logo && dialog);
        EXPECT_TRUE(toolBar->activeSelf());
        EXPECT_FALSE(logo->activeSelf());
        EXPECT_FALSE(dialog->activeSelf()) << "what was hidden before stays hidden";
    }
};

TEST_F(WebScriptPrintTest, ThePrintButtonHandsOverOneScreenWithTheLogoAndWithoutTheHiddenObjects) {
    Load();
    EXPECT_EQ(screen.Frame().GetPixel(64, 96), kRed);

    hub->PrintClickEvent();
    // These checks come before any frame is run: the flag, the hiding and the logo are the work of
    // the click itself.
    EXPECT_TRUE(WebScriptPrint::isRunning);
    EXPECT_FALSE(toolBar->activeSelf());
    EXPECT_TRUE(logo->activeSelf());
    Frames(2); // drawn, read, flashed; the flash plays from the next frame
    EXPECT_TRUE(flash->IsInState("Flash"));
    hub->PrintClickEvent(); // a second start while it runs: ignored
    // Starting the routine directly goes round the button's handler, so the routine itself must
    // also refuse to run twice; a single hand-over is expected below.
    print->StartCoroutine(print->PrintScreenRoutine());

    Wait(0.9f);
    EXPECT_TRUE(host.calls.empty()) << "the hand-over waits a second after the flash";
    EXPECT_FALSE(toolBar->activeSelf());
    EXPECT_TRUE(WebScriptPrint::isRunning);
    // 2 and 54 frames have passed, short of the 60 that make a second; these 12 bring the total to
    // 68, past the hand-over.
    Wait(0.2f);

    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(Utility::IsImageName(host.calls[0].imageName)) << host.calls[0].imageName;
    Image picture = host.Picture(0);
    ASSERT_EQ(picture.Width(), kWidth);
    ASSERT_EQ(picture.Height(), kHeight);
    EXPECT_EQ(picture.GetPixel(64, 96), kBackground) << "the tool bar is not in the picture";
    EXPECT_EQ(picture.GetPixel(256, 384), kBlue) << "the logo is";
    ExpectRestored();
    // The objects are active again, but the screen shows it only once another frame is drawn.
    Frames(1);
    EXPECT_EQ(screen.Frame().GetPixel(64, 96), kRed);
    EXPECT_EQ(screen.Frame().GetPixel(256, 384), kBackground);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);

    hub->PrintClickEvent(); // and the next press takes the next picture
    Wait(1.1f);
    EXPECT_EQ(host.calls.size(), 2u);
}

TEST_F(WebScriptPrintTest, NeverHidesItsOwnObjectOrAnAncestorOfIt) {
    for (bool parent : {false, true}) {
        SCOPED_TRACE(parent ? "ancestor" : "own object");
        extra = [this, parent] {
            // Deactivating the snapshot's object or its parent would cut the capture short, as the
            // next test shows, so such an entry is skipped with a warning.
            print->objects.push_back(parent ? holder : Ref<GameObject>(print->gameObject()));
        };
        Load();
        host.calls.clear();
        hub->PrintClickEvent();
        EXPECT_TRUE(print->gameObject()->activeInHierarchy());
        EXPECT_FALSE(toolBar->activeSelf()) << "the other entries are hidden";
        Wait(1.1f);
        EXPECT_EQ(host.calls.size(), 1u);
        ExpectRestored();
        // The log is not cleared between the rounds, so the count is 1 after the first and 2 after
        // the second.
        EXPECT_EQ(log.Count(LogLevel::Warning, "holds the snapshot itself"), parent ? 2 : 1);
    }
}

TEST_F(WebScriptPrintTest, ACaptureCutShortBringsEverythingBackAndClearsTheFlag) {
    struct Case {
        const char* name;
        std::function<void(WebScriptPrintTest&)> cut;
        bool sceneEnds;
    };
    const Case cases[] = {
        {"behaviour disabled", [](WebScriptPrintTest& t) { t.print->SetEnabled(false); }, false},
        {"object deactivated", [](WebScriptPrintTest& t) { t.holder->SetActive(false); }, false},
        {"object destroyed", [](WebScriptPrintTest& t) { Destroy(t.holder.Get()); }, false},
        {"scene ends", [](WebScriptPrintTest&) { SceneManager::LoadScene("Elsewhere"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hidden object that outlives the scene must come back in the next one too.
        extra = [this] {
            survivor = GameObject::Create("Pictures");
            DontDestroyOnLoad(survivor.Get());
            print->objects.push_back(survivor);
        };
        Load();
        // The host outlives the scene and still holds the picture of the previous case.
        host.calls.clear();
        hub->PrintClickEvent();
        // Ten frames are enough for the screen to be read and the flash started, but far fewer
        // than the 60 before the normal hand-over.
        Frames(10);
        ASSERT_FALSE(survivor->activeSelf());
        c.cut(*this);
        Frames(2);
        EXPECT_FALSE(WebScriptPrint::isRunning);
        EXPECT_TRUE(survivor->activeSelf());
        // When the scene ends, its tool bar, logo and dialog go with it, so only the flag and the
        // surviving object can be checked.
        if (!c.sceneEnds) ExpectRestored();
        EXPECT_EQ(host.calls.size(), 1u) << "the screen read before the flash is still kept";
        // Waits past the time of the normal hand-over, to show that the picture kept at the cut is
        // not delivered a second time.
        Wait(1.1f);
        EXPECT_EQ(host.calls.size(), 1u);
        // It is not removed with the scene, so it has to be destroyed by hand before the next case
        // creates another.
        Destroy(survivor.Get());
    }
}

TEST_F(WebScriptPrintTest, WithoutARenderedScreenNothingIsHandedOverAndAllIsRestored) {
    // Clearing the animator also shows that the capture runs to its end without a flash.
    extra = [this] { print->flashEffect.Reset(); };
    Load();
    // The engine is given a raw pointer, so the renderer is taken out of it before being
    // destroyed.
    screen.engine.RemoveSystem(screen.renderer.get()); // nothing renders any more
    screen.renderer.reset();
    hub->PrintClickEvent();
    Wait(1.1f);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ScreenCapture: nothing is being rendered"));
    ExpectRestored();
}

TEST_F(WebScriptPrintTest, StartingClearsAStaleFlagAndTheHandlerNeedsASnapshot) {
    WebScriptPrint::isRunning = true; // left over, e.g. from another scene
    Load();
    EXPECT_FALSE(WebScriptPrint::isRunning);

    // The snapshot is a child of the holder and is destroyed with it, while the hub stays to
    // receive the click.
    Destroy(holder.Get());
    Frames(1);
    hub->PrintClickEvent(); // no snapshot in the scene: nothing happens
    Wait(1.1f);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(WebScriptPrint::isRunning);
    EXPECT_TRUE(toolBar->activeSelf());
}

TEST(ImageName, IsThePrefixAndTheLocalTimeZeroPadded) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is written as 03; the day, minute and
    // second are single digits to show the padding.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    EXPECT_EQ(Utility::ImageName(t), "Crellune-2024-03-03_14-05-09");
    EXPECT_TRUE(Utility::IsImageName(Utility::ImageNameNow()));
}

TEST(ImageName, OnlyTheAppsOwnPatternPasses) {
    // Only the first name passes. The others each break the pattern in some way: an extension, a
    // missing digit, a small first letter, a space or slashes as separators, dots or a letter in
    // place of digits, a trailing newline, and no text at all. The whole string has to match, not
    // just its beginning.
    const std::pair<const char*, bool> names[] = {
        {"Crellune-2024-03-03_14-05-09", true},    {"Crellune-2024-03-03_14-05-09.png", false},
        {"Crellune-2024-03-03_14-05-0", false},    {"crellune-2024-03-03_14-05-09", false},
        {"Crellune-2024-03-03 14-05-09", false},   {"Crellune-2024/03/03_14-05-09", false},
        {"Crellune-../../.._14-05-09", false},     {"Crellune-2024-03-03_14-05-0x", false},
        {"Crellune-2024-03-03_14-05-09\n", false}, {"", false},
    };
    for (auto [name, ok] : names)
        EXPECT_EQ(Utility::IsImageName(name), ok) << name;
}

} // namespace
} // namespace Korvane::Crellune::Logic
