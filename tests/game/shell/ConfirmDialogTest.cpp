// The confirm dialog and the dimming overlay: the animator parameters they set, how they find
// their animators, and the shared overlay animator across scenes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/shell/ConfirmScriptDialog.h"
#include "game/shell/WhiteScriptArea.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;
using Type = AnimatorControllerParameterType;

// Parameters only, no states: nothing consumes a trigger, so the tests read what was set.
std::shared_ptr<AnimatorController> DialogParameters() {
    auto c = std::make_shared<AnimatorController>("Dialog");
    c->AddParameter("On", Type::Trigger);
    c->AddParameter("Off", Type::Trigger);
    return c;
}
std::shared_ptr<AnimatorController> OverlayParameters() {
    auto c = std::make_shared<AnimatorController>("Overlay");
    c->AddParameter("Running", Type::Bool);
    return c;
}

class ConfirmDialogTest : public ::testing::Test {
  protected:
    ScriptedInput input;
    Runtime engine{&input};

    static Animator* AnimatorOn(GameObject* o, std::shared_ptr<AnimatorController> c) {
        auto* a = o->AddComponent<Animator>();
        a->runtimeAnimatorController = std::move(c);
        return a;
    }
    static Animator* MakeOverlay(const std::string& name = "whiteArea") {
        GameObject* o = GameObject::Create(name);
        Animator* a = AnimatorOn(o, OverlayParameters());
        o->AddComponent<WhiteScriptArea>();
        return a;
    }
    static ConfirmScriptDialog* MakeDialog(Animator** own = nullptr) {
        GameObject* o = GameObject::Create("TrashConfirmDialog");
        Animator* a = AnimatorOn(o, DialogParameters());
        if (own) *own = a;
        return o->AddComponent<ConfirmScriptDialog>();
    }
    void Step() { engine.Step(1 / 60.f); }
};

TEST_F(ConfirmDialogTest, ShowAndHideSetTheDialogAndOverlayParameters) {
    Animator* overlay = MakeOverlay();
    Animator* own = nullptr;
    ConfirmScriptDialog* dialog = MakeDialog(&own);
    Step();
    ASSERT_EQ(dialog->animator.Get(), own);
    ASSERT_EQ(dialog->whiteAreaAnimator.Get(), overlay);
    EXPECT_FALSE(dialog->visible);

    own->SetTrigger("Off"); // left over from an earlier Hide
    dialog->Show();
    EXPECT_TRUE(dialog->visible);
    EXPECT_TRUE(overlay->GetBool("Running"));
    EXPECT_TRUE(own->GetBool("On"));
    EXPECT_FALSE(own->GetBool("Off")) << "Show withdraws a pending Off";

    dialog->Hide();
    EXPECT_FALSE(dialog->visible);
    EXPECT_FALSE(overlay->GetBool("Running"));
    EXPECT_FALSE(own->GetBool("On"));
    EXPECT_TRUE(own->GetBool("Off"));
}

TEST_F(ConfirmDialogTest, AnimatorsSetByContentAreKeptAndMissingOnesMakeCallsDoNothing) {
    MakeOverlay();
    Animator* other = MakeOverlay("otherOverlay");
    Animator* own = nullptr;
    ConfirmScriptDialog* preset = MakeDialog(&own);
    preset->whiteAreaAnimator = other;
    GameObject* bare = GameObject::Create("Bare");
    ConfirmScriptDialog* lonely = bare->AddComponent<ConfirmScriptDialog>();
    Step();
    EXPECT_EQ(preset->whiteAreaAnimator.Get(), other) << "no look-up of \"whiteArea\" when content set one";

    // No animator of its own and, once the overlay is gone, none for the overlay either.
    Destroy(GameObject::Find("whiteArea"));
    Step();
    EXPECT_FALSE(lonely->animator);
    EXPECT_FALSE(lonely->whiteAreaAnimator);
    lonely->Show();
    EXPECT_TRUE(lonely->visible);
    lonely->Hide();
    EXPECT_FALSE(lonely->visible);
}

TEST_F(ConfirmDialogTest, TheSharedOverlayAnimatorIsTheFirstOneAndGoesWithItsObject) {
    Animator* first = MakeOverlay();
    Animator* second = MakeOverlay("secondOverlay");
    EXPECT_EQ(WhiteScriptArea::SharedAnimator(), first);

    WhiteScriptArea::Show();
    EXPECT_TRUE(first->GetBool("Running"));
    EXPECT_FALSE(second->GetBool("Running")) << "every overlay drives the first one's animator";

    // Enabling an overlay object hides the overlay at once.
    second->gameObject()->SetActive(false);
    second->gameObject()->SetActive(true);
    EXPECT_FALSE(first->GetBool("Running"));

    // The scene ends: the handle reads empty, calls do nothing, and the next overlay registers.
    Destroy(first->gameObject());
    Destroy(second->gameObject());
    Step();
    EXPECT_EQ(WhiteScriptArea::SharedAnimator(), nullptr);
    WhiteScriptArea::Show();
    Animator* next = MakeOverlay();
    EXPECT_EQ(WhiteScriptArea::SharedAnimator(), next);
    WhiteScriptArea::Show();
    EXPECT_TRUE(next->GetBool("Running"));
}

} // namespace
} // namespace Korvane::Crellune::Logic
