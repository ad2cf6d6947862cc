// The animator drives UI scale (through the Transform) and alpha (through IAlphaTarget).
#include <gtest/gtest.h>

#include <memory>

#include "UiTestKit.h"
#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Raycaster.h"

using namespace UiTestKit;

namespace {

// Two states switched by a parameter: "Idle" with `idle`, "Active" with `active`.
std::shared_ptr<AnimatorController> Toggle(const std::string& parameter, AnimatorControllerParameterType type,
                                           std::shared_ptr<AnimationClip> idle, std::shared_ptr<AnimationClip> active) {
    auto c = std::make_shared<AnimatorController>("Toggle");
    c->AddParameter(parameter, type);
    c->AddState("Idle", idle);
    c->AddState("Active", active);
    // The parameter's type decides how the state ends. A Bool is tested again for the way back, so
    // clearing it returns to "Idle". A Trigger gets no way back here, so the controller stays in
    // "Active" once it has entered it.
    c->AddTransition("Idle", "Active").When(AnimatorConditionMode::If, parameter);
    if (type == AnimatorControllerParameterType::Bool)
        c->AddTransition("Active", "Idle").When(AnimatorConditionMode::IfNot, parameter);
    return c;
}

class UiAnimationTest : public UiFixture {
protected:
    void SetUp() override { canvas = MakeCanvas(); }
    Canvas* canvas = nullptr;
};

TEST_F(UiAnimationTest, RunScalePulsesAToolAndItsHitAreaFollows) {
    Button* tool = MakeButton("Tool", canvas->transform(), 100, 100, 100, 100);
    // With the pivot at the centre, the 100 x 100 box keeps its place when (150, 150) becomes its
    // position. Scaling by 1.3 then adds 15 pixels on both sides, which is what brings x = 210
    // inside.
    tool->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f}); // grows about its centre
    tool->GetComponent<RectTransform>()->SetAnchoredPosition({150, 150});
    auto idle = std::make_shared<AnimationClip>("Idle");
    idle->AnimateScale("", {{0, Vector3::one()}});
    auto pulse = std::make_shared<AnimationClip>("Pulse");
    pulse->AnimateScale("", {{0, Vector3::one()}, {0.5f, {1.3f, 1.3f, 1}}});
    auto* animator = tool->gameObject()->AddComponent<Animator>();
    animator->runtimeAnimatorController = Toggle("RunScale", AnimatorControllerParameterType::Bool, idle, pulse);

    Frame();
    EXPECT_FALSE(RaycastTopmost({210, 150}).IsValid()); // just right of the 100..200 box
    animator->SetBool("RunScale", true);
    // At 60 frames a second 40 frames last about 0.67 s, longer than the 0.5 s clip, so this also
    // checks that the last key's scale is held.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_NEAR(tool->transform()->localScale->x, 1.3f, 1e-4f);
    EXPECT_EQ(RaycastTopmost({210, 150}).gameObject.Get(), tool->gameObject()); // box now 85..215
    // "Idle" has a single key of scale one, so the scale is expected back at 1 within two frames
    // and not after another half second.
    animator->SetBool("RunScale", false);
    Frame();
    Frame();
    EXPECT_NEAR(tool->transform()->localScale->x, 1, 1e-4f);
}

TEST_F(UiAnimationTest, RunningFadesTheOverlayImage) {
    UI::Image* overlay = MakeImage("whiteArea", canvas->transform(), 0, 0, 800, 600, {1, 1, 1, 0});
    auto hidden = std::make_shared<AnimationClip>("Hidden");
    hidden->AnimateAlpha("", {{0, 0}});
    auto shown = std::make_shared<AnimationClip>("Shown");
    shown->AnimateAlpha("", {{0, 0}, {0.25f, 0.6f}});
    auto* animator = overlay->gameObject()->AddComponent<Animator>();
    animator->runtimeAnimatorController = Toggle("Running", AnimatorControllerParameterType::Trigger, hidden, shown);
    Frame();
    animator->SetTrigger("Running");
    // 30 frames are 0.5 s, twice the length of the fade, so alpha must hold at its last key.
    // Toggle gave the trigger no transition back to "Idle".
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(overlay->color.a, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(overlay->color.r, 1); // only the alpha is the animator's
}

TEST_F(UiAnimationTest, AGroupTakesTheFadeOfItsObjectOnce) {
    UI::Image* dialog = MakeImage("TrashConfirmDialog", canvas->transform(), 200, 150, 400, 300);
    UI::Image* yes = MakeImage("YesButton", dialog->transform(), 20, 20, 100, 50);
    auto* group = dialog->gameObject()->AddComponent<CanvasGroup>();
    auto fade = std::make_shared<AnimationClip>("Fade");
    fade->AnimateAlpha("", {{0, 0.5f}});
    // The clip is sampled directly at time 0, so neither an Animator nor a frame is involved. The
    // empty path addresses the dialog object itself, which holds two alpha targets, the image and
    // the group.
    fade->SampleAnimation(dialog->gameObject(), 0);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(dialog->color.a, 1); // not faded twice
    EXPECT_FLOAT_EQ(yes->color.a, 1);
    // The image's own colour still has alpha 1, so the 0.5 read here comes from the group. Writing
    // both would have multiplied to 0.25 on screen.
    EXPECT_FLOAT_EQ(dialog->GetAlpha(), 0.5f);
}

} // namespace
