/*
 * Drives an Animator through a Runtime in fixed 0.1 s frames and checks the state, clock,
 * parameters and posed objects that result. A test builds a controller in code, gives it to an
 * animator on a new object, then alternates parameter writes with steps; a write changes the state
 * in the step that follows it. The step that enters a state poses it at time 0, so n further steps
 * at speed 1 put its clip at n * 0.1 s. The step counts in the tests depend on that extra first
 * step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Runtime.h"
#include "engine/animation/AlphaTarget.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

using namespace Korvane::Engine;
using Mode = AnimatorConditionMode;
using Type = AnimatorControllerParameterType;

namespace {

// Stands in for a sprite renderer or a UI graphic.
class FakeGraphic : public Behaviour, public IAlphaTarget {
    KORVANE_COMPONENT(FakeGraphic)
public:
    float alpha = 1;
    int writes = 0;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override {
        alpha = a;
        ++writes;
    }
};

// Gives a clip a length of 1 s but no curves, so a state can play it without posing anything.
// Tests that look only at transitions use it.
std::shared_ptr<AnimationClip> Hold(const char* name) {
    auto c = std::make_shared<AnimationClip>(name);
    c->SetLength(1);
    return c;
}

// The dialog controller as content authors it: "On" shows, "Off" hides.
std::shared_ptr<AnimatorController> DialogController() {
    auto c = std::make_shared<AnimatorController>("Dialog");
    c->AddParameter("On", Type::Trigger);
    c->AddParameter("Off", Type::Trigger);
    // No start state is named: the tests rely on a controller starting in the state that was added
    // first, here Hidden.
    c->AddState("Hidden", Hold("hidden"));
    c->AddState("Shown", Hold("shown"));
    c->AddTransition("Hidden", "Shown").When(Mode::If, "On");
    c->AddTransition("Shown", "Hidden").When(Mode::If, "Off");
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Must be declared before engine, whose initialiser takes its address; members are built in
    // declaration order.
    ScriptedInput input;
    Runtime engine{&input};
    static constexpr float dt = 0.1f;

    // Assigns the controller after AddComponent, so the animator exists for a moment without one.
    // A null controller is accepted too. The tests use the returned pointer but do not own it.
    Animator* MakeAnimator(std::shared_ptr<AnimatorController> controller, const char* name = "animated") {
        auto* a = GameObject::Create(name)->AddComponent<Animator>();
        a->runtimeAnimatorController = std::move(controller);
        return a;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

} // namespace

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionAndWithdrawnBySettingItFalse) {
    Animator* a = MakeAnimator(DialogController());
    Steps(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Hidden");

    a->SetTrigger("On");
    // A trigger can be read through GetBool while it waits; it stays true until a transition takes
    // it.
    EXPECT_TRUE(a->GetBool("On"));
    Steps(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Shown");
    EXPECT_FALSE(a->GetBool("On")) << "the transition consumes its trigger";

    // Show then Hide within one frame: "On" withdrawn, "Off" fired.
    a->SetTrigger("Off");
    Steps(1);
    // The rest of the test needs Hidden as its starting point, so a failure here ends it.
    ASSERT_EQ(a->GetCurrentStateName(), "Hidden");
    a->SetBool("Off", false);
    a->SetTrigger("On");
    a->SetBool("On", false);
    // Hidden has no transition on "Off", so nothing consumes this trigger during the next three
    // steps. If the withdrawn "On" still fired, the animator would reach Shown and "Off" would
    // then be used up.
    a->SetTrigger("Off");
    Steps(3);
    EXPECT_EQ(a->GetCurrentStateName(), "Hidden") << "a withdrawn trigger must not fire";
    EXPECT_TRUE(a->GetBool("Off")) << "an unused trigger stays set until consumed";

    a->ResetTrigger("Off");
    EXPECT_FALSE(a->GetBool("Off"));
}

TEST_F(AnimatorTest, UnknownOrMismatchedParametersWarnOncePerNameAndChangeNothing) {
    Animator* a = MakeAnimator(DialogController());
    // Declared after the animator is set up, so the counts below cover just the calls that follow.
    LogCapture log;
    a->SetBool("Missing", true);
    a->SetTrigger("Missing");
    EXPECT_FALSE(a->GetBool("Missing"));
    a->SetFloat("On", 2.0f); // a trigger is not a float
    a->SetFloat("On", 3.0f);
    // Five calls leave two lines: three calls on "Missing" share one warning, and the two SetFloat
    // calls on "On" share the other.
    EXPECT_EQ(log.Lines().size(), 2u);
    for (auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing"));
    // The refused float writes must not leak into the trigger's value; a nonzero 2 or 3 stored
    // there could read as set.
    EXPECT_FALSE(a->GetBool("On"));

    Animator* bare = MakeAnimator(nullptr, "bare");
    bare->SetBool("RunScale", true); // no controller at all: still just a warning
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(AnimatorTest, ConditionsOnEachParameterKind) {
    auto c = std::make_shared<AnimatorController>("Kinds");
    c->AddParameter("RunScale", Type::Bool);
    c->AddParameter("Speed", Type::Float);
    c->AddParameter("Page", Type::Int);
    c->AddState("Idle", Hold("idle"));
    c->AddState("Selected", Hold("selected"));
    c->AddState("Fast", Hold("fast"));
    c->AddState("PageTwo", Hold("page"));
    c->AddTransition("Idle", "Selected").When(Mode::If, "RunScale");
    c->AddTransition("Selected", "Idle").When(Mode::IfNot, "RunScale");
    // Chained conditions must hold together: a Speed of 3 passes both, while 2 fails Greater
    // because the comparison is strict.
    c->AddTransition("Idle", "Fast").When(Mode::Greater, "Speed", 2).When(Mode::Less, "Speed", 5);
    c->AddTransition("Fast", "Idle").When(Mode::Less, "Speed", 2);
    // Can fire from whichever state is current, but not into PageTwo while already there. Without
    // that exception, Page staying at 2 would restart the state on each step.
    c->AddAnyStateTransition("PageTwo").When(Mode::Equals, "Page", 2);
    c->AddTransition("PageTwo", "Idle").When(Mode::NotEqual, "Page", 2);
    Animator* a = MakeAnimator(c);

    // The rows form one sequence on one animator: each starts from the state and parameter values
    // the previous row left, so they cannot be reordered freely. For example, Speed stays at 1
    // after "float below", which keeps Idle from moving to Fast in the Page rows.
    struct Step {
        const char* what;
        void (*set)(Animator*);
        const char* state;
    } steps[] = {
        {"bool on", [](Animator* x) { x->SetBool("RunScale", true); }, "Selected"},
        {"bool stays", [](Animator*) {}, "Selected"},
        {"bool off", [](Animator* x) { x->SetBool("RunScale", false); }, "Idle"},
        {"float at threshold is not greater", [](Animator* x) { x->SetFloat("Speed", 2); }, "Idle"},
        {"float in range", [](Animator* x) { x->SetFloat("Speed", 3); }, "Fast"},
        {"float below", [](Animator* x) { x->SetFloat("Speed", 1); }, "Idle"},
        {"int other value", [](Animator* x) { x->SetInteger("Page", 3); }, "Idle"},
        {"int equals, from any state", [](Animator* x) { x->SetInteger("Page", 2); }, "PageTwo"},
        {"any state does not re-enter itself", [](Animator*) {}, "PageTwo"},
        {"int not equal", [](Animator* x) { x->SetInteger("Page", 0); }, "Idle"},
    };
    // Enters Idle before the first row changes a parameter.
    Steps(1);
    for (auto& s : steps) {
        s.set(a);
        Steps(1);
        EXPECT_EQ(a->GetCurrentStateName(), s.state) << s.what;
    }
    EXPECT_EQ(a->GetInteger("Page"), 0);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1);
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheClip) {
    auto c = std::make_shared<AnimatorController>("Flash");
    c->AddParameter("Run", Type::Trigger);
    c->AddState("Idle");
    auto flash = std::make_shared<AnimationClip>("flash");
    // No SetLength here: the last key, at 0.5 s, gives the clip its length. The empty path means
    // the animator's own object, which has nothing with an alpha in this test, so the clip matters
    // for its duration alone.
    flash->AnimateAlpha("", {{0, 1}, {0.5f, 0}});
    c->AddState("Flash", flash);
    c->AddTransition("Idle", "Flash").When(Mode::If, "Run");
    // Exit time is in clip lengths, not seconds: 1 means one full pass, which is 0.5 s for this
    // clip.
    c->AddTransition("Flash", "Idle").ExitTime(1);
    c->AddTransition("Idle", "Flash"); // neither condition nor exit time: never fires
    Animator* a = MakeAnimator(c);
    // Two steps in Idle give the unconditional transition a chance to fire wrongly before "Run" is
    // set.
    Steps(2);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    a->SetTrigger("Run");
    Steps(1); // enters Flash at 0
    Steps(4); // 0.4 s
    EXPECT_EQ(a->GetCurrentStateName(), "Flash");
    Steps(1); // 0.5 s: normalized 1
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ScaleTweenOnAChildPathAtMidTimeAndWithSpeed) {
    auto grow = std::make_shared<AnimationClip>("grow");
    // The path is relative to the animator's object and names one child per segment. X grows from
    // 0 to 1 and y from 0 to 2, so a mix-up of the axes would show.
    grow->AnimateScale("Panel/Icon", {{0, {0, 0, 1}}, {1, {1, 2, 1}}});
    auto c = std::make_shared<AnimatorController>("Grow");
    c->AddParameter("On", Type::Trigger);
    c->AddState("Idle");
    c->AddState("Grow", grow);
    c->AddTransition("Idle", "Grow").When(Mode::If, "On");
    Animator* a = MakeAnimator(c);
    // The children are added after the controller is assigned, yet the clip must still find them
    // once it plays.
    GameObject* panel = GameObject::Create("Panel", a->transform());
    GameObject* icon = GameObject::Create("Icon", panel->transform());
    Transform* t = icon->transform();

    Steps(1);
    EXPECT_EQ(t->localScale, Vector3::one()) << "the idle state poses nothing";
    a->SetTrigger("On");
    Steps(1);
    // The entering step already applies the first key, so the icon does not show one frame at its
    // old scale.
    EXPECT_EQ(t->localScale, Vector3(0, 0, 1));
    Steps(5);
    // Five steps after entry the clip is at 0.5 s, halfway: x = 0.5 and y = 1.
    EXPECT_NEAR(t->localScale->x, 0.5f, 1e-4f);
    EXPECT_NEAR(t->localScale->y, 1.0f, 1e-4f);
    a->speed = 2;
    Steps(1); // +0.2 s of clip time
    // At speed 2 a 0.1 s frame adds 0.2 s, so the clip moves from 0.5 to 0.7.
    EXPECT_NEAR(t->localScale->x, 0.7f, 1e-4f);
    // Ten more steps at double speed add 2 s, well past the 1 s end.
    Steps(10);
    EXPECT_EQ(t->localScale, Vector3(1, 2, 1)) << "a finished clip holds its last key";
    // The scale is changed from outside after the last key has been applied. An animator that kept
    // writing its final pose would put it back to (1, 2, 1).
    t->localScale = {5, 5, 5};
    Steps(1);
    EXPECT_EQ(t->localScale, Vector3(5, 5, 5)) << "a settled clip leaves the object alone";
}

TEST_F(AnimatorTest, ActivityAtATimeAndLoopingAlpha) {
    auto blink = std::make_shared<AnimationClip>("blink", true);
    // The keys are given out of time order, and the clip must still apply them by time.
    blink->SetActiveAt("Badge", 0.3f, false).SetActiveAt("Badge", 0.0f, true);
    blink->AnimateAlpha("", {{0, 1}, {0.5f, 0}, {1, 1}});
    auto c = std::make_shared<AnimatorController>("Blink");
    c->AddState("Blink", blink);
    Animator* a = MakeAnimator(c);
    auto* graphic = a->gameObject()->AddComponent<FakeGraphic>();
    GameObject* badge = GameObject::Create("Badge", a->transform());

    Steps(1); // t = 0
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_FLOAT_EQ(graphic->alpha, 1);
    Steps(2); // 0.2
    EXPECT_TRUE(badge->activeSelf());
    // Alpha falls from 1 to 0 over 0.5 s, so at 0.2 s it is 1 - 0.2 / 0.5 = 0.6.
    EXPECT_NEAR(graphic->alpha, 0.6f, 1e-4f);
    Steps(1); // 0.3
    EXPECT_FALSE(badge->activeSelf()) << "found by path although it is now inactive";
    Steps(2); // 0.5
    EXPECT_NEAR(graphic->alpha, 0.0f, 1e-4f);
    Steps(6); // 1.1: looped
    // 1.1 s wraps to 0.1 s: the key at 0 has switched the badge on again, and alpha is 1 - 0.1 /
    // 0.5 = 0.8.
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_NEAR(graphic->alpha, 0.8f, 1e-4f);
}

TEST_F(AnimatorTest, PausedWhileInactiveAndRebindsOnANewController) {
    auto grow = std::make_shared<AnimationClip>("grow");
    grow->AnimateScale("", {{0, {0, 0, 0}}, {1, {1, 1, 1}}});
    auto c = std::make_shared<AnimatorController>("Grow");
    c->AddParameter("RunScale", Type::Bool);
    c->AddState("Grow", grow);
    Animator* a = MakeAnimator(c);
    Steps(4); // 0.3 s in
    a->gameObject()->SetActive(false);
    Steps(5);
    // Parameters can be written while the object is inactive, and the value is still there after
    // it wakes.
    a->SetBool("RunScale", true);
    a->gameObject()->SetActive(true);
    Steps(1);
    // The five inactive steps add nothing: the clock goes on from 0.3 s and gains one frame.
    EXPECT_NEAR(a->GetCurrentStateTime(), 0.4f, 1e-4f);
    EXPECT_TRUE(a->GetBool("RunScale")) << "parameters survive deactivation";

    a->runtimeAnimatorController = DialogController();
    // Read without a step in between: assigning a controller switches state and parameters at
    // once.
    EXPECT_EQ(a->GetCurrentStateName(), "Hidden");
    EXPECT_FALSE(a->HasParameter("RunScale"));
    EXPECT_TRUE(a->HasParameter("On"));
}

// The dimming overlay's "Running" is fired and later set false; authored as a bool it is a state
// the overlay holds until the dialog hides.
TEST_F(AnimatorTest, SetTriggerOnABoolHoldsItUntilSetFalse) {
    auto c = std::make_shared<AnimatorController>("Overlay");
    c->AddParameter("Running", Type::Bool);
    c->AddState("Clear", Hold("clear"));
    c->AddState("Dimmed", Hold("dimmed"));
    c->AddTransition("Clear", "Dimmed").When(Mode::If, "Running");
    c->AddTransition("Dimmed", "Clear").When(Mode::IfNot, "Running");
    Animator* a = MakeAnimator(c);
    LogCapture log;

    a->SetTrigger("Running");
    // Three steps, not one: had the first transition cleared the bool, IfNot would have led back
    // to Clear in the next step.
    Steps(3);
    EXPECT_EQ(a->GetCurrentStateName(), "Dimmed");
    EXPECT_TRUE(a->GetBool("Running")) << "no transition consumes a bool";
    a->SetBool("Running", false);
    Steps(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Clear");
    EXPECT_TRUE(log.Lines().empty());
}
