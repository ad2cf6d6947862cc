/*
 * Checks the static helpers of CommonScript and the named colours of ColorsScript against fixed
 * expectations. The conversion, text and colour tests call them directly, with tables of input and
 * expected result. The scene tests need live game objects, so they run in a fixture that owns a
 * Runtime, build a small hierarchy, call a helper and read the objects back. The sound test also
 * steps that Runtime, because what it checks depends on time passing.
 */
#include "game/utility/CommonScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/utility/ColorsScript.h"
#include "TestWav.h"

using namespace Korvane::Engine;
using Korvane::Crellune::Utility::ColorsScript;
using Korvane::Crellune::Utility::CommonScript;
using Stars = CommonScript::StarsNumber;

namespace {

// Turns objects into names so a failed comparison prints readable text; a null entry becomes
// "<null>" and shows up as a mismatch instead of crashing the test.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (auto* o : objects) out.push_back(o ? o->name : "<null>");
    return out;
}

// A silent mono 16-bit WAV of the given length.
std::string WriteSilentWav(const std::string& name, float seconds) {
    return TestWav::Write(name, seconds, 8000, true).string();
}

// GoogleTest builds a new fixture for each test, so each scene test starts with its own Runtime.
// The input must stay declared above the engine, which is given its address.
class CommonScriptScene : public ::testing::Test {
protected:
    ScriptedInput input;
    Runtime engine{&input};
};

} // namespace

TEST(CommonScriptConversions, BoolsNumbersAndStars) {
    EXPECT_EQ(CommonScript::TrueFalseBoolToZeroOne(true), 1);
    EXPECT_EQ(CommonScript::TrueFalseBoolToZeroOne(false), 0);
    EXPECT_TRUE(CommonScript::ZeroOneToTrueFalseBool(1));
    // Just 1 counts as true. Unlike the built-in conversion from int to bool, 2 and -1 give false.
    for (int notOne : {0, 2, -1}) EXPECT_FALSE(CommonScript::ZeroOneToTrueFalseBool(notOne)) << notOne;

    EXPECT_EQ(CommonScript::ShapeStarsNumberEnumToIntNumber(Stars::THREE), 3);
    EXPECT_EQ(CommonScript::ShapeStarsNumberEnumToIntNumber(Stars::ZERO), 0);
    // The cast makes a value that none of the tested names has; -1 is the answer for it, which no
    // real star count can be.
    EXPECT_EQ(CommonScript::ShapeStarsNumberEnumToIntNumber(static_cast<Stars>(7)), -1);

    // Numbers outside 0 to 3 fall back to ZERO on either side, so -1, the answer for an unknown
    // enum value, turns into ZERO when converted back.
    const std::pair<int, Stars> cases[] = {{0, Stars::ZERO}, {1, Stars::ONE}, {2, Stars::TWO},
                                           {3, Stars::THREE}, {-1, Stars::ZERO}, {4, Stars::ZERO}};
    for (auto [number, stars] : cases) EXPECT_EQ(CommonScript::IntNumberToShapeStarsNumberEnum(number), stars) << number;
}

TEST(CommonScriptText, IntToStringPadsToTwoDigits) {
    // Two digits is a minimum width, not a limit: 9 gains a zero, 123 keeps its three digits.
    const std::pair<int, const char*> cases[] = {{0, "00"}, {9, "09"}, {10, "10"}, {123, "123"}};
    for (auto [value, text] : cases) EXPECT_EQ(CommonScript::IntToString(value), text);
}

TEST(CommonScriptText, StringRGBAToColor) {
    struct Case {
        const char* text;
        Color expected;
        bool logs;
    };
    // Text that can't be read gives the all-zero colour and one log line. Empty text gives the
    // same colour silently, so the log count is what tells the two apart. Commas alone separate
    // fields: "0,5;0,0,1" splits into 0, "5;0", 0 and 1, and the second is not a number.
    const Case cases[] = {
        {"", {0, 0, 0, 0}, false},
        {"1,0.5,0,1", {1, 0.5f, 0, 1}, false},
        {"255,0,0,255", {255, 0, 0, 255}, false}, // taken as they are, not scaled
        {"0.2,0.4,0.6,0.8,9", {0.2f, 0.4f, 0.6f, 0.8f}, false},
        {" 0.25, +0.5 ,1e-1,1 ", {0.25f, 0.5f, 0.1f, 1}, false},
        {"1,0,0", {0, 0, 0, 0}, true},
        {"1,x,0,1", {0, 0, 0, 0}, true}, // no partial colour
        {"1,0,,1", {0, 0, 0, 0}, true},
        {"1,0,0,1,", {1, 0, 0, 1}, false}, // an empty fifth field is ignored
        {"0,5;0,0,1", {0, 0, 0, 0}, true},
        {"nan,0,0,1", {0, 0, 0, 0}, true}, // non-finite channels are bad text too
        {"1,inf,0,1", {0, 0, 0, 0}, true},
        {"1,0,0,-infinity", {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the count below covers the lines of this one conversion.
        LogCapture log;
        EXPECT_EQ(CommonScript::StringRGBAToColor(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(log.Lines().size(), c.logs ? 1u : 0u) << '"' << c.text << '"';
    }
}

TEST(CommonScriptColors, NamedColours) {
    EXPECT_EQ(ColorsScript::greenColor, Color(0, 1, 0, 1));
    EXPECT_EQ(ColorsScript::whiteColor, Color(1, 1, 1, 1));
    // The odd fractions are bytes over 255: 235 / 255 is 0.92156863 and 4 / 255 is 0.015686275.
    EXPECT_EQ(ColorsScript::yellowColor, Color(1, 0.92156863f, 0.015686275f, 1));
    EXPECT_EQ(ColorsScript::redColor, Color(1, 95 / 255.0f, 64 / 255.0f, 1));
    EXPECT_EQ(ColorsScript::cyanColor, Color(0, 1, 1, 1));
}

TEST(CommonScriptColors, RandomColourIsOpaqueWithChannelsBelowOne) {
    // The colour is random, so the ranges are sampled many times; ASSERT ends the test at the
    // first bad draw rather than printing thousands of failures.
    for (int i = 0; i < 5000; ++i) {
        const Color c = CommonScript::GetRandomColor();
        ASSERT_EQ(c.a, 1.0f);
        for (float channel : {c.r, c.g, c.b}) {
            ASSERT_LT(channel, 1.0f);
            ASSERT_GE(channel, 0.0f);
            // A channel of n / 255 gives n back here, give or take float rounding, which the
            // tolerance absorbs. Together with the bound below 1 this makes 254 / 255 the largest
            // channel.
            const float steps = channel * 255;
            ASSERT_NEAR(steps, std::round(steps), 1e-3) << "not a multiple of 1/255";
        }
    }
}

TEST_F(CommonScriptScene, TagSearchSortsByNameAsText) {
    // Created out of order, so a result in creation order would fail. As text "Group-100" comes
    // before "Group-11", because the first difference is the eighth character, 0 against 1.
    for (const char* name : {"Group-10", "Group-02", "Group-100", "Group-01", "Group-11"})
        GameObject::Create(name)->tag = "Group";
    GameObject::Create("Other")->tag = "Pointer";
    // Its name would sort first, so its absence from the result shows that inactive objects are
    // left out.
    GameObject* hidden = GameObject::Create("Group-00");
    hidden->tag = "Group";
    hidden->SetActive(false);

    EXPECT_EQ(Names(CommonScript::FindSceneObjectsOfTag("Group")),
              (std::vector<std::string>{"Group-01", "Group-02", "Group-10", "Group-100", "Group-11"}));
    EXPECT_TRUE(CommonScript::FindSceneObjectsOfTag("Nothing").empty());
}

TEST_F(CommonScriptScene, ChildSearchLooksAtDirectChildrenOnly) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* a = GameObject::Create("a", parent->transform());
    GameObject* b = GameObject::Create("b", parent->transform());
    GameObject* c = GameObject::Create("c", parent->transform());
    GameObject* grandchild = GameObject::Create("grandchild", a->transform());
    b->tag = "Pointer";
    c->tag = "Pointer";
    grandchild->tag = "Deep";
    a->tag = "pointer"; // case matters

    // Both b and c carry the tag; the first child in order is the one returned. The grandchild's
    // tag is not found from the parent, and a null parent gives null.
    EXPECT_EQ(CommonScript::FindChildByTag(parent, "Pointer"), b);
    EXPECT_EQ(CommonScript::FindChildByTag(parent, "Deep"), nullptr);
    EXPECT_EQ(CommonScript::FindChildByTag(parent, ""), nullptr);
    EXPECT_EQ(CommonScript::FindChildByTag(nullptr, "Pointer"), nullptr);

    EXPECT_EQ(Names(CommonScript::FindChildrenByTag(parent, "Pointer")), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(CommonScript::FindChildrenByTag(nullptr, "Pointer").empty());
    EXPECT_TRUE(CommonScript::FindChildrenByTag(parent, "").empty());
}

TEST_F(CommonScriptScene, ChildSwitchesTouchDirectChildrenOnly) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* a = GameObject::Create("a", parent->transform());
    GameObject* b = GameObject::Create("b", parent->transform());
    GameObject* deep = GameObject::Create("deep", a->transform());
    // Switched off on its own, not through its parent, so an EnableChildern that went deeper than
    // one level would turn it on and fail the last check below.
    deep->SetActive(false);

    CommonScript::DisableChildern(parent);
    EXPECT_TRUE(parent->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());

    CommonScript::EnableChildern(parent);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(deep->activeSelf());

    // Nothing to compare here: the calls pass if a null parent is tolerated.
    CommonScript::EnableChildern(nullptr);
    CommonScript::DisableChildern(nullptr);
}

TEST_F(CommonScriptScene, SetSizeKeepsThePivotPoint) {
    GameObject* centred = GameObject::Create("centred");
    auto* rect = centred->AddComponent<UI::RectTransform>();
    rect->SetSizeDelta({100, 100});
    rect->SetAnchoredPosition({10, 20});
    CommonScript::SetSize(rect, {140, 60});
    EXPECT_EQ(rect->rect().size(), Vector2(140, 60));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 20)); // grew and shrank equally on both sides

    GameObject* corner = GameObject::Create("corner");
    auto* cornerRect = corner->AddComponent<UI::RectTransform>();
    // With the pivot in the lower-left corner, all the change must go to the right and the top:
    // the width drops from 100 to 30 and the height grows from 100 to 250 while corner 0 stays.
    cornerRect->SetPivot({0, 0});
    cornerRect->SetSizeDelta({100, 100});
    Vector3 before[4], after[4];
    cornerRect->GetWorldCorners(before);
    CommonScript::SetSize(cornerRect, {30, 250});
    cornerRect->GetWorldCorners(after);
    EXPECT_EQ(after[0], before[0]); // lower-left stays put
    EXPECT_EQ(cornerRect->rect().size(), Vector2(30, 250));
}

TEST_F(CommonScriptScene, LayoutRectToScreenSpaceMeasuresFromTheTop) {
    Screen::SetSize(800, 600);
    GameObject* element = GameObject::Create("element");
    auto* rect = element->AddComponent<UI::RectTransform>();
    rect->SetSizeDelta({50, 40});
    element->transform()->localScale = {2, 3, 1};
    element->transform()->SetPosition({100, 200, 0});
    const Rect screen = CommonScript::LayoutRectToScreenSpace(rect);
    // The size is scaled, 50 * 2 = 100 by 40 * 3 = 120. The vertical place is turned round to
    // count from the top, 600 - 200 = 400, while the horizontal one stays 100.
    EXPECT_EQ(screen, Rect(100, 400, 100, 120));
    // The screen size is set through a static call and not by the fixture, so the test puts in
    // another size before it ends.
    Screen::SetSize(1280, 800);
}

TEST_F(CommonScriptScene, OneShotSoundLivesAsLongAsItsClip) {
    auto clip = AudioClip::Load(WriteSilentWav("crellune-one-shot-2.5s", 2.5f));
    ASSERT_TRUE(clip);
    ASSERT_NEAR(clip->length(), 2.5f, 1e-3);

    // Neither a last argument of 0 nor a null clip may leave a sound object behind.
    CommonScript::PlayOneShotClipAt(clip, {0, 0, 0}, 0);
    CommonScript::PlayOneShotClipAt(nullptr, {0, 0, 0}, 1);
    EXPECT_EQ(GameObject::Find("one shot audio"), nullptr);

    CommonScript::PlayOneShotClipAt(clip, {1, 2, 0}, 1);
    GameObject* sound = GameObject::Find("one shot audio");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform()->position(), Vector3(1, 2, 0));
    // The clip lasts 2.5 s. After 2.4 s the object must still be there, and 0.3 s later, at 2.7 s,
    // it must be gone; the gaps leave room for the 0.1 s steps.
    engine.Run(2.4f, 0.1f);
    EXPECT_NE(GameObject::Find("one shot audio"), nullptr);
    engine.Run(0.3f, 0.1f);
    EXPECT_EQ(GameObject::Find("one shot audio"), nullptr);
}
