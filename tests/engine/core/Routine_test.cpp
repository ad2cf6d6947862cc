/*
 * Drives a Runtime by hand with fixed time steps, so frame numbers and elapsed seconds are exact
 * and nothing waits on a real clock. Coroutines and named calls on a small component write
 * frame-stamped strings to a shared list, which the tests compare with the expected order. The
 * input tests queue scripted events first and then Step, since a Step is what turns queued events
 * into the state that Input reports. The last test covers nested log capture and needs no engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace Korvane::Engine;

namespace {
// Shared by every Runner in the tests below, so the fixture empties it before each test; otherwise
// entries would carry over.
std::vector<std::string> events;

class Runner : public Behaviour {
    KORVANE_COMPONENT(Runner)
public:
    // StartCoroutine runs the body at once up to the first co_await, so "begin" carries the frame
    // number current at the call. Each later entry shows the frame in which its wait ended.
    Routine Steps() {
        events.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        events.push_back("next@" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(0.25f);
        events.push_back("seconds@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        // The suffix appears only if the routine resumes after Render and before AfterFrame, which
        // is how the test tells end of frame from any other point in the same frame.
        events.push_back("endOfFrame@" + std::to_string(Time::frameCount()) + (rendered ? "+rendered" : ""));
    }
    // Receives both SendMessage and calls scheduled by name through Invoke. "Page" needs an int
    // argument: std::any_cast throws on any other type. Names not handled here return false.
    bool OnMessage(const std::string& name, const std::any& arg) override {
        if (name == "Ping") {
            events.push_back("ping@" + std::to_string(Time::frameCount()));
            return true;
        }
        if (name == "Page") {
            events.push_back("page " + std::to_string(std::any_cast<int>(arg)));
            return true;
        }
        return false;
    }
    bool rendered = false;
};

// Raises the runner's flag during Render and lowers it in AfterFrame, so the flag marks just the
// span between the two. It does not own the runner, and with a null one it does nothing.
class RenderProbe : public EngineSystem {
public:
    Runner* runner = nullptr;
    void Render() override {
        if (runner) runner->rendered = true;
    }
    void AfterFrame() override {
        if (runner) runner->rendered = false;
    }
};

// The input is declared before the engine because the engine is built with its address; members
// are destroyed in reverse, so the input also outlives the engine.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    ScriptedInput input;
    Runtime engine{&input};
};

TEST_F(RoutineTest, WaitsFollowTheInjectedClock) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    RenderProbe probe;
    probe.runner = r;
    engine.AddSystem(&probe);
    engine.Step(0.1f); // frame 1
    r->StartCoroutine(r->Steps());
    EXPECT_EQ(events, (std::vector<std::string>{"begin@1"}));
    engine.Step(0.1f); // frame 2: next frame
    engine.Step(0.1f); // frame 3: 0.1 of 0.25 s
    engine.Step(0.1f); // frame 4: 0.2
    // Still "begin" and "next": the quarter-second wait started in frame 2 and has counted only
    // 0.2 s.
    EXPECT_EQ(events.size(), 2u);
    engine.Step(0.1f); // frame 5: 0.3 >= 0.25
    // The end-of-frame wait begins in frame 5 and also finishes there, so the last two entries
    // share a number.
    EXPECT_EQ(events, (std::vector<std::string>{"begin@1", "next@2", "seconds@5", "endOfFrame@5+rendered"}));
    // The probe is local to this test while the engine belongs to the fixture and outlives it, so
    // the pointer must be taken out before the body ends.
    engine.RemoveSystem(&probe);
}

TEST_F(RoutineTest, RoutineEndsWithItsObject) {
    GameObject* go = GameObject::Create("r");
    auto* r = go->AddComponent<Runner>();
    r->StartCoroutine(r->Steps());
    // Deactivation ends the routine for good. After reactivation a full second of frames goes by,
    // ample for all its waits, yet "begin" stays the only entry.
    go->SetActive(false);
    engine.Step(0.1f);
    go->SetActive(true);
    engine.Run(1.0f, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"begin@0"}));
    auto* again = GameObject::Create("q")->AddComponent<Runner>();
    again->StartCoroutine(again->Steps());
    // The list still holds the first routine's "begin", so the second start makes two; a third
    // entry would mean that a routine outlived its destroyed object.
    DestroyImmediate(again->gameObject());
    engine.Run(1.0f, 0.1f);
    EXPECT_EQ(events.size(), 2u) << "only the start ran";
}

TEST_F(RoutineTest, InvokeByNameAndMessages) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->Invoke("Ping", 0.3f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    // Two frames bring the clock to 0.2 s, short of the 0.3 s delay; the single Step after them is
    // frame 3, where the call falls due.
    engine.Run(0.2f, 0.1f);
    EXPECT_TRUE(events.empty());
    engine.Step(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"ping@3"}));
    r->Invoke("Ping", 0.1f);
    r->CancelInvoke("Ping");
    // Half a second is well past the 0.1 s delay, so an unchanged count shows that the cancelled
    // call was dropped rather than postponed.
    engine.Run(0.5f, 0.1f);
    EXPECT_EQ(events.size(), 1u);
    // Delivery is immediate: the entry is checked with no Step in between.
    r->gameObject()->SendMessage("Page", 3);
    EXPECT_EQ(events.back(), "page 3");
}

// What an idle app loop may sleep for: the first timer due, never a timer already past.
TEST_F(RoutineTest, SecondsToTheNextTimer) {
    // Infinity stands for "no timer", so taking a minimum with another limit needs no special
    // case.
    EXPECT_TRUE(std::isinf(engine.SecondsToNextTimer())) << "nothing scheduled";
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->Invoke("Ping", 1.5f);
    EXPECT_NEAR(engine.SecondsToNextTimer(), 1.5f, 1e-5f);
    r->StartCoroutine(r->Steps()); // waits a frame first: no timer yet
    EXPECT_NEAR(engine.SecondsToNextTimer(), 1.5f, 1e-5f);
    engine.Step(0.1f); // now waiting 0.25 s
    EXPECT_NEAR(engine.SecondsToNextTimer(), 0.25f, 1e-5f);
    // Three frames of 0.1 s outlast the 0.25 s wait. With the earlier Step, 0.4 s of the call's
    // 1.5 s are used up, which leaves 1.1 s.
    engine.Run(0.3f, 0.1f); // the routine's wait is over; the call is 1.1 s away
    EXPECT_NEAR(engine.SecondsToNextTimer(), 1.1f, 1e-4f);
    r->CancelInvoke("Ping");
    EXPECT_TRUE(std::isinf(engine.SecondsToNextTimer()));
}

// The frame that switches scenes says so: the new scene's first frame is still to come.
TEST_F(RoutineTest, AStepThatSwitchesScenesSaysSo) {
    SceneManager::RegisterScene("Next", [] { GameObject::Create("n"); });
    engine.Step(0.1f);
    EXPECT_FALSE(engine.SwitchedScene());
    // The flag describes the latest Step only: it is set by the one that follows this request and
    // is false again after the next.
    SceneManager::LoadScene("Next");
    engine.Step(0.1f);
    EXPECT_TRUE(engine.SwitchedScene());
    engine.Step(0.1f);
    EXPECT_FALSE(engine.SwitchedScene());
}

TEST(InputTest, EdgesTouchesWheelAndKeys) {
    ScriptedInput script;
    Runtime engine{&script};
    script.MouseDown(10, 20);
    script.MouseUp(12, 22);
    script.Wheel(1);
    script.Key(KeyCode::LeftArrow);
    engine.Step(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "press and release in one frame is still a press";
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Press and release fall in one frame, so the position is that of the later event, not the
    // press at (10, 20).
    EXPECT_EQ(Input::mousePosition(), Vector3(12, 22, 0));
    // One wheel unit reads as 0.1 on the axis, and an unknown axis name reads as zero.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Nothing"), 0.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
    // A Step with nothing queued clears the press and key edges and the wheel value, so each lasts
    // a single frame.
    engine.Step(0.016f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

    // Touches are read by index, not by finger id: finger 7 is touch 0 while it is the only one.
    script.TouchDown(7, 100, 100);
    engine.Step(0.016f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    engine.Step(0.016f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    script.TouchMove(7, 110, 100);
    engine.Step(0.016f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    script.TouchUp(7, 110, 100);
    engine.Step(0.016f);
    // A lifted finger stays listed for one frame as Ended, so that polling code can see it, and is
    // gone after the next Step.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine.Step(0.016f);
    EXPECT_EQ(Input::touchCount(), 0);

    // A tap inside one frame: began this frame, ended the next.
    script.TouchDown(1, 5, 5);
    script.TouchUp(1, 5, 5);
    engine.Step(0.016f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    engine.Step(0.016f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(InputTest, FirstFingerDrivesTheMouseStateOnce) {
    ScriptedInput script;
    Runtime engine{&script};
    script.TouchDown(4, 30, 40);
    script.TouchDown(5, 300, 400); // a second finger does not press again
    engine.Step(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
    EXPECT_EQ(Input::touchCount(), 2);
    script.TouchMove(4, 35, 45);
    script.TouchUp(5, 300, 400);
    engine.Step(0.016f);
    // Finger 5 has lifted, but finger 4 made the press and still holds the button; its own lift
    // below releases it.
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "only the first finger's lift releases";
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(35, 45, 0));
    script.TouchUp(4, 36, 46);
    engine.Step(0.016f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Looks at the frame of finger 4's lift, where the button was released in the polled state.
    // That release must not also show up as a mouse event, or a reader of the stream would handle
    // one tap twice.
    int pointerEvents = 0;
    for (const InputEvent& e : engine.GetInput().FrameEvents())
        if (e.type == InputEvent::Type::MouseDown || e.type == InputEvent::Type::MouseUp) ++pointerEvents;
    EXPECT_EQ(pointerEvents, 0) << "the raw stream keeps touches as touches, for the UI";
}

TEST(LogTest, CaptureSeesLevelsAndRestoresSink) {
    {
        LogCapture log;
        Debug::Log("There are no Shapes found");
        Debug::LogWarning("No groups found");
        Debug::LogError("Shapes Container is undefined");
        EXPECT_TRUE(log.Contains(LogLevel::Info, "There are no Shapes found"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "No groups found"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Shapes Container is undefined"));
        EXPECT_FALSE(log.Contains(LogLevel::Error, "No groups found"));
        {
            // While the inner capture lives it takes the lines alone; its destructor gives the
            // sink back to the outer one.
            LogCapture inner;
            Debug::Log("inner");
            EXPECT_EQ(inner.Lines().size(), 1u);
        }
        Debug::Log("outer again");
        // Three lines from before the inner scope plus "outer again"; "inner" would have made it
        // five.
        EXPECT_EQ(log.Lines().size(), 4u);
    }
}

} // namespace
