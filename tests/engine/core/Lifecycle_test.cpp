/*
 * Pins down the order in which the engine calls behaviours and what happens to objects as they are
 * created, copied, switched off, destroyed or carried across scenes. Small behaviours append a
 * line to one shared journal from their callbacks, and a test steps the engine and compares the
 * journal with the exact sequence it expects. The journal is global, so the fixture clears it
 * before each test, and tests clear it again to look at a single frame. Frame numbers in the
 * entries count from 1 for the first step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/PreRender.h"

using namespace Korvane::Engine;

namespace {
std::vector<std::string> journal;

// Writes its label and the callback's name to the journal; Start and Update add the frame number.
// The label is read at the moment of the call, so entries made before a test renames the recorder
// carry the default "r".
class Recorder : public Behaviour {
    KORVANE_COMPONENT(Recorder)
  public:
    std::string label = "r";
    bool spawnInUpdate = false;
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start@" + std::to_string(Time::frameCount())); }
    void Update() override {
        journal.push_back(label + ".Update@" + std::to_string(Time::frameCount()));
        if (spawnInUpdate) {
            // Cleared before spawning, so the recorder spawns one object and not one per frame.
            spawnInUpdate = false;
            auto* child = GameObject::Create("spawned")->AddComponent<Recorder>();
            child->label = "s";
        }
    }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

// A behaviour that refers to a renderer-like sibling and to a child: copies must follow.
class Holder : public Behaviour {
    KORVANE_COMPONENT(Holder)
  public:
    Ref<Recorder> sibling;
    Ref<GameObject> child;
    Ref<GameObject> outside;
    int value = 0;
};

// Registered while enabled; records its pre-render call (and may switch another one off).
class PreRenderRecorder : public Behaviour, public PreRenderListener {
    KORVANE_COMPONENT(PreRenderRecorder)
  public:
    std::string label = "p";
    Ref<Behaviour> switchOff;
    // Covers destruction without a prior OnDisable. After a normal disable this is a second
    // removal, so Remove has to accept a listener that is no longer registered.
    ~PreRenderRecorder() override { PreRender::Remove(this); }
    void OnEnable() override { PreRender::Add(this); }
    void OnDisable() override { PreRender::Remove(this); }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnPreRender() override {
        journal.push_back(label + ".OnPreRender");
        // Disabling the target runs its OnDisable, which takes it off the listener list while that
        // list is being walked.
        if (switchOff) switchOff->SetEnabled(false);
    }
};

// Only an Update: switches its targets when it runs.
class Switcher : public Behaviour {
    KORVANE_COMPONENT(Switcher)
  public:
    // Either may be empty. If both are set, enabling comes first, so naming the same behaviour in
    // both would leave it disabled.
    Ref<Behaviour> enable, disable;
    void Update() override {
        journal.push_back("switch.Update");
        if (enable) enable->SetEnabled(true);
        if (disable) disable->SetEnabled(false);
    }
};

// Marks in the journal the point in the frame where the systems draw.
class JournalSystem : public EngineSystem {
  public:
    void Render() override { journal.push_back("Render"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    // Entries from an earlier test, including any written while its engine was torn down, would
    // otherwise appear in this one.
    void SetUp() override { journal.clear(); }
    ScriptedInput input;
    Runtime engine{&input};
};

TEST_F(LifecycleTest, OrderAcrossFramesAndSpawnedObjectsStartNextFrame) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    r->spawnInUpdate = true;
    // AddComponent on a live object awakens at once, with the default label.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    journal.clear();
    engine.Step(0.016f);
    // The spawned behaviour awakens inside AddComponent, before its label is set.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"r.Start@1", "r.Update@1", "r.Awake", "r.OnEnable", "r.LateUpdate"}));
    journal.clear();
    engine.Step(0.016f);
    // The spawned recorder has its label by now. Both phases finish for one kind of callback
    // before the next begins: its Start comes before r's Update, and the two Updates come before
    // either LateUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.Start@2", "r.Update@2", "s.Update@2", "r.LateUpdate",
                                                 "s.LateUpdate"}));
}

TEST_F(LifecycleTest, OnlyBehavioursWithSomethingToRunAreVisitedAndTheOrderHolds) {
    GameObject* holders = GameObject::Create("holders");
    for (int i = 0; i < 50; ++i)
        holders->AddComponent<Holder>(); // no Start, Update or LateUpdate
    auto* a = GameObject::Create("a")->AddComponent<Recorder>();
    auto* sw = GameObject::Create("switch")->AddComponent<Switcher>();
    auto* b = GameObject::Create("b")->AddComponent<Recorder>();
    auto* c = GameObject::Create("c")->AddComponent<Recorder>();
    // Labels are set after AddComponent, so the Awake and OnEnable entries still say "r"; the test
    // clears those before comparing.
    a->label = "a", b->label = "b", c->label = "c";
    World& world = engine.GetWorld();
    EXPECT_EQ(world.ListedCount(), 4u) << "waiting for Start: a, switch, b, c";
    engine.Step(0.016f);
    // The Start entries are gone after the first step. What remains is four for Update and three
    // for LateUpdate, as Switcher has no LateUpdate: 4 + 3 = 7.
    EXPECT_EQ(world.ListedCount(), 7u) << "Update: a, switch, b, c; LateUpdate: a, b, c";

    // Disabled in the pass before its turn: skipped; enabled again before its turn: it runs, in
    // its place, not at the end.
    sw->disable = b;
    journal.clear();
    engine.Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update@2", "switch.Update", "b.OnDisable", "c.Update@2",
                                                 "a.LateUpdate", "c.LateUpdate"}));
    // Must be emptied before enable is set to b, because Switcher disables after it enables and
    // would switch b straight off again.
    sw->disable = nullptr;
    sw->enable = b;
    journal.clear();
    engine.Step(0.016f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Update@3", "switch.Update", "b.OnEnable", "b.Update@3",
                                        "c.Update@3", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));

    // A behaviour enabled for the first time during Update starts in the next frame.
    auto* d = GameObject::Create("d")->AddComponent<Recorder>();
    d->label = "d";
    // Disabled before any step, so d has not had its Start when the switch enables it in frame 4.
    d->SetEnabled(false);
    sw->enable = d;
    engine.Step(0.016f);
    journal.clear();
    engine.Step(0.016f);
    // Frame 4 was cleared from the journal; the first entry of frame 5 is d's Start, ahead of the
    // Updates.
    EXPECT_EQ(journal.front(), "d.Start@5");

    // Switching the holders off and on again must not put them on a list, since they have no
    // callback to run.
    holders->SetActive(false);
    holders->SetActive(true);
    a->gameObject()->SetActive(false);
    // Removes c from both lists at once, without waiting for the end of a frame.
    DestroyImmediate(c->gameObject());
    sw->SetEnabled(false);
    // a is inactive, c destroyed and the switch disabled, which leaves b and d with two entries
    // each.
    EXPECT_EQ(world.ListedCount(), 4u) << "b and d: Update and LateUpdate";
}

TEST_F(LifecycleTest, PreRenderRunsAfterEveryLateUpdateAndBeforeTheSystemsDraw) {
    JournalSystem system;
    engine.AddSystem(&system);
    auto* a = GameObject::Create("a")->AddComponent<PreRenderRecorder>();
    auto* b = GameObject::Create("b")->AddComponent<PreRenderRecorder>();
    a->label = "a";
    b->label = "b";
    a->switchOff = b; // removed during the pass: not called
    journal.clear();
    engine.Step(0.016f);
    // Both LateUpdates come before the first OnPreRender. b was registered when the pass began,
    // but a switches it off before its turn.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.LateUpdate", "b.LateUpdate", "a.OnPreRender", "Render"}));
    journal.clear();
    // The object was active all along; b's component is what is disabled, and activating the
    // object must not enable it.
    b->gameObject()->SetActive(true);
    DestroyImmediate(a->gameObject());
    engine.Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Render"})) << "a is destroyed, b is disabled";
    // The system is a local and dies before the fixture's engine, so it has to be taken out of the
    // engine first.
    engine.RemoveSystem(&system);
}

TEST_F(LifecycleTest, DeactivationPropagatesAndAwakeWaitsForFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    r->label = "c";
    // AddComponent calls neither Awake nor OnEnable here, because the parent's inactive state
    // applies to the child as well.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    EXPECT_EQ(GameObject::Find("child"), child);
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "c.OnDisable");
    // The component's own flag was on all the time. Setting it again must not trigger OnEnable
    // under an inactive parent.
    r->SetEnabled(true);
    engine.Step(0.016f);
    EXPECT_EQ(journal.back(), "c.OnDisable") << "an inactive object is not updated";
}

TEST_F(LifecycleTest, DestroyDeferredDelayedAndImmediate) {
    GameObject* a = GameObject::Create("a");
    GameObject* aChild = GameObject::Create("aChild", a->transform());
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    aChild->AddComponent<Recorder>()->label = "ac";
    // The handles empty themselves when their objects go, so they can be checked after destruction
    // where the raw pointers cannot.
    Ref<GameObject> ra(a), rac(aChild), rb(b), rc(c);

    Destroy(a);
    EXPECT_TRUE(ra) << "deferred destroy waits for the end of the frame";
    Destroy(b, 0.5f);
    DestroyImmediate(c);
    EXPECT_FALSE(rc);
    EXPECT_EQ(rc, nullptr);
    // The end of this frame removes a and its child. b has used 0.1 s of its 0.5 s delay and must
    // still be there.
    engine.Step(0.1f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rac) << "children go with their parent";
    EXPECT_NE(std::find(journal.begin(), journal.end(), "ac.OnDestroy"), journal.end());
    EXPECT_TRUE(rb);
    engine.Run(0.5f, 0.1f);
    EXPECT_FALSE(rb);
}

TEST_F(LifecycleTest, HandleOfReusedSlotStaysEmpty) {
    // The handle is the sole thing kept; Get fetches the raw pointer for the call that destroys
    // the object.
    Ref<GameObject> old(GameObject::Create("x"));
    DestroyImmediate(old.Get());
    engine.Step(0.016f);
    // New objects may reuse the slot; the old handle must not see them.
    for (int i = 0; i < 10; ++i)
        GameObject::Create("y");
    EXPECT_FALSE(old);
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject* outsideObject = GameObject::Create("outside");
    // A template is built like a normal object but stays out of the running scene: its components
    // do not awaken and Find does not return it.
    GameObject* tpl = GameObject::CreateTemplate("Line");
    GameObject* tplChild = GameObject::CreateTemplate("Cap", tpl->transform());
    auto* rec = tpl->AddComponent<Recorder>();
    rec->label = "t";
    auto* holder = tpl->AddComponent<Holder>();
    // These three references cover the cases a copy must tell apart: a component on the same
    // object, a child object, and an object outside the copied tree.
    holder->sibling = rec;
    holder->child = tplChild;
    holder->outside = outsideObject;
    holder->value = 7;
    tpl->transform()->localScale = {2, 2, 1};
    EXPECT_TRUE(journal.empty()) << "templates never awaken";
    EXPECT_EQ(GameObject::Find("Line"), nullptr) << "templates are not found";

    // The position and rotation passed here replace the template's own, while its local scale of
    // (2, 2, 1) is kept.
    GameObject* copy = Instantiate(tpl, Vector3(3, 4, 0), Quaternion::Euler(0, 0, 90));
    ASSERT_NE(copy, nullptr);
    auto* h = copy->GetComponent<Holder>();
    EXPECT_EQ(h->value, 7);
    EXPECT_EQ(h->sibling.Get(), copy->GetComponent<Recorder>());
    // Without remapping, the copy's holder would still point at the template's recorder and act on
    // the wrong object.
    EXPECT_NE(h->sibling.Get(), rec);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(h->child.Get(), copy->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(h->outside.Get(), outsideObject) << "references outside the copy stay";
    EXPECT_EQ(copy->transform()->position(), Vector3(3, 4, 0));
    EXPECT_NEAR(copy->transform()->eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(copy->transform()->localScale, Vector3(2, 2, 1));
    // The entries say "t", so the fields are copied before Awake runs, unlike with AddComponent,
    // where a label can be set only afterwards.
    EXPECT_EQ(journal, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));

    // Copying a live copy works the same way.
    GameObject* second = Instantiate(copy);
    EXPECT_EQ(second->GetComponent<Holder>()->sibling.Get(), second->GetComponent<Recorder>());
}

TEST_F(LifecycleTest, TransformWorldValuesAndReparenting) {
    GameObject* p = GameObject::Create("p");
    p->transform()->localPosition = {10, 0, 0};
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->localScale = {2, 2, 1};
    GameObject* c = GameObject::Create("c", p->transform());
    c->transform()->localPosition = {1, 0, 0};
    // The local point (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by the
    // parent to (10, 2).
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_EQ(c->transform()->lossyScale(), Vector3(2, 2, 1));
    // True keeps the world values: with no parent left, the local scale has to take over the
    // factor 2 that came from p.
    c->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform()->position().y, 2, 1e-5);
    EXPECT_NEAR(c->transform()->localScale->x, 2, 1e-5);
    // False keeps the local values, now (10, 2), and the object moves in the world instead.
    c->transform()->SetParent(p->transform(), false);
    EXPECT_NEAR(c->transform()->localPosition->y, 2, 1e-5)
        << "local values kept when world position does not stay";
}

TEST_F(LifecycleTest, FindingByNameTagAndType) {
    GameObject* a = GameObject::Create("Group-01");
    a->tag = "Group";
    GameObject* b = GameObject::Create("Group-02");
    b->tag = "Group";
    b->SetActive(false);
    auto* r = GameObject::Create("holder")->AddComponent<Recorder>();
    // Both objects carry the tag, but the second is inactive and is not counted.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Group").size(), 1u);
    EXPECT_EQ(FindObjectOfType<Recorder>(), r);
    r->SetEnabled(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr) << "only enabled behaviours are found";
    GameObject* kid = GameObject::Create("kid", a->transform());
    auto* kr = kid->AddComponent<Recorder>();
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), kr);
    // The search upwards begins at the component's own object, so it returns the kid's transform
    // and not its parent's.
    EXPECT_EQ(kr->GetComponentInParent<Transform>(), kid->transform());
    EXPECT_EQ(a->transform()->Find("kid"), kid->transform());
}

// Reuses the lifecycle fixture under its own suite name, so the scene tests also start with an
// empty journal.
class SceneTest : public LifecycleTest {};

TEST_F(SceneTest, LoadReplacesSceneAtEndOfFrameAndSurvivorsKeepState) {
    int builtGame = 0;
    // Registering only stores the builder; it runs when the scene is loaded.
    SceneManager::RegisterScene("Album", [] {
        auto* r = GameObject::Create("albumThing")->AddComponent<Recorder>();
        r->label = "album"; // set after AddComponent: Awake must still see it
    });
    SceneManager::RegisterScene("Game", [&] {
        ++builtGame;
        GameObject::Create("gameThing");
    });
    engine.LoadSceneNow("Album");
    // The label was set after AddComponent and Awake still saw it, so objects made by a scene
    // builder awaken after the builder has finished.
    EXPECT_EQ(journal.front(), "album.Awake");
    GameObject* keeper = GameObject::Create("keeper");
    auto* kr = keeper->AddComponent<Holder>();
    kr->value = 42;
    DontDestroyOnLoad(keeper);
    Ref<GameObject> albumThing(GameObject::Find("albumThing"));

    SceneManager::LoadScene("Game");
    // LoadScene only records the request. The old scene stays active and its objects alive until
    // the end of the next step, so code after the call can still use them.
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Album");
    EXPECT_TRUE(albumThing);
    engine.Step(0.016f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Game");
    EXPECT_FALSE(albumThing);
    // The builder ran once: the request is used up by the switch and not repeated.
    EXPECT_EQ(builtGame, 1);
    ASSERT_NE(GameObject::Find("keeper"), nullptr);
    // The keeper is the same object with its value intact, not a fresh one.
    EXPECT_EQ(GameObject::Find("keeper")->GetComponent<Holder>()->value, 42);

    LogCapture log;
    // An unregistered name must be reported as an error and leave the current scene in place,
    // rather than unload it with nothing to follow.
    SceneManager::LoadScene("Nowhere");
    engine.Step(0.016f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Game");
}

} // namespace
