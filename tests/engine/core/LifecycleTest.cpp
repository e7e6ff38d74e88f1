/*
 * Pins down when component hooks run and when objects, scenes and references come and go.
 * HookRecorder components write "name.Hook" entries into one shared journal, and the tests compare
 * it with an exact list, so order counts as much as content. Creation, activation and scene loads
 * made outside a frame act at once, while destruction and loads asked for inside a frame wait for
 * the end of Step. Tests clear the journal after their setup to leave only the entries they are
 * about.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/HookRecorder.h"

using namespace tarn;
using tarn::testing::HookRecorder;
using Journal = std::vector<std::string>;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Starts with the scene "empty" loaded, so that objects created by a test have an active scene to
// live in.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.RegisterScene("empty", [](Scene&, std::string&) { return true; });
        runtime.LoadScene("empty");
    }
    // Creates an object whose hooks are written to the fixture's journal, as a root or below the
    // given parent.
    GameObject* Recorded(const std::string& name, Transform* parent = nullptr) {
        GameObject* object = runtime.CreateGameObject(name, parent);
        object->AddComponent<HookRecorder>(&journal);
        return object;
    }
    Journal journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
};

// Builds the template counterpart of Recorded. The factory captures the journal pointer and makes
// a new recorder when it is called, so the journal must outlive the template's use.
TemplateNode RecordedNode(const std::string& name, Journal* journal, bool active = true) {
    TemplateNode node;
    node.name = name;
    node.active = active;
    node.components.push_back({[journal] { return std::make_unique<HookRecorder>(journal); }, nullptr});
    return node;
}

}  // namespace

// Awake and OnEnable run for one object before the next, parent first, and before Instantiate
// returns. Start waits for the next frame. The inactive "sleeper" gets no hook in either part.
TEST_F(LifecycleTest, InstantiateRunsAwakeAndOnEnableInsideTheCall) {
    ObjectTemplate prefab;
    prefab.root = RecordedNode("root", &journal);
    prefab.root.children.push_back(RecordedNode("child", &journal));
    prefab.root.children.push_back(RecordedNode("sleeper", &journal, false));

    runtime.Instantiate(prefab);
    EXPECT_EQ(journal, (Journal{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));

    journal.clear();
    runtime.Step(kFrame);
    // A frame goes phase by phase over the objects: both Starts, then both Updates, then both
    // LateUpdates.
    EXPECT_EQ(journal, (Journal{"root.Start", "child.Start", "root.Update", "child.Update", "root.LateUpdate",
                                "child.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenOnFirstActivation) {
    GameObject* object = Recorded("late");
    object->SetActive(false);
    journal.clear();
    ObjectTemplate prefab;
    prefab.root = RecordedNode("sleeper", &journal, false);
    GameObject* sleeper = runtime.Instantiate(prefab);
    runtime.Step(kFrame);
    EXPECT_TRUE(journal.empty());
    // The Awake held back at instantiation runs inside this call, ahead of OnEnable and with no
    // Step needed.
    sleeper->SetActive(true);
    EXPECT_EQ(journal, (Journal{"sleeper.Awake", "sleeper.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
    GameObject* object = Recorded("a");
    runtime.Step(kFrame);
    // Switching off and on again must not earn a second Start, since the first Step has already
    // run it.
    object->SetActive(false);
    object->SetActive(true);
    journal.clear();
    runtime.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsStartOnlyWhenEnabled) {
    GameObject* object = runtime.CreateGameObject("a");
    auto* recorder = object->AddComponent<HookRecorder>(&journal);
    // Disables only the component while its object stays active. Start is held back until the
    // component is enabled, and then still comes before its first Update.
    recorder->SetEnabled(false);
    journal.clear();
    runtime.Step(kFrame);
    EXPECT_TRUE(journal.empty());
    recorder->SetEnabled(true);
    runtime.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// An ancestor's switch changes activeInHierarchy of those below but leaves their own activeSelf
// flag alone. That is why "child" returns with the root, while "sleeping", switched off itself,
// stays silent both times.
TEST_F(LifecycleTest, AncestorActivationReachesEveryEnabledDescendant) {
    GameObject* root = Recorded("root");
    GameObject* child = Recorded("child", &root->transform());
    Recorded("grandchild", &child->transform());
    GameObject* sleeping = Recorded("sleeping", &root->transform());
    sleeping->SetActive(false);
    journal.clear();

    root->SetActive(false);
    EXPECT_EQ(journal, (Journal{"root.OnDisable", "child.OnDisable", "grandchild.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    journal.clear();
    root->SetActive(true);
    EXPECT_EQ(journal, (Journal{"root.OnEnable", "child.OnEnable", "grandchild.OnEnable"}));
    EXPECT_FALSE(sleeping->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameChildrenFirst) {
    GameObject* root = Recorded("root");
    GameObject* child = Recorded("child", &root->transform());
    Ref<GameObject> rootRef(root);
    Ref<HookRecorder> childRecorder(child->GetComponent<HookRecorder>());
    runtime.Step(kFrame);
    journal.clear();

    runtime.Destroy(root);
    // A second request for an object already marked changes nothing: the journal below holds one
    // OnDisable and one OnDestroy for each object.
    runtime.Destroy(root);
    EXPECT_TRUE(rootRef);
    EXPECT_TRUE(root->destroyMarked());
    runtime.Step(kFrame);
    // Marked objects still get Update and LateUpdate in their last frame. Teardown then finishes
    // the child before it touches the root.
    EXPECT_EQ(journal, (Journal{"root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate",
                                "child.OnDisable", "child.OnDestroy", "root.OnDisable", "root.OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(runtime.activeScene()->rootCount(), 0);
}

// Asks for its own destruction twice within Update and again from OnDestroy, when teardown is
// already under way. Neither repeat may start a second teardown.
class SelfDestroyer : public Component {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        runtime().Destroy(&gameObject());
        runtime().Destroy(&gameObject());
    }
    void OnDestroy() override { runtime().Destroy(&gameObject()); }
};

TEST_F(LifecycleTest, DestroyingInsideOwnHookIsSafe) {
    GameObject* object = runtime.CreateGameObject("self");
    // Held through a Ref because the component is gone after the first Step and a raw pointer
    // would dangle.
    Ref<SelfDestroyer> destroyer(object->AddComponent<SelfDestroyer>());
    runtime.Step(kFrame);
    EXPECT_FALSE(destroyer);
    runtime.Step(kFrame);
    EXPECT_EQ(runtime.activeScene()->rootCount(), 0);
}

TEST_F(LifecycleTest, DestroyingAComponentRemovesOnlyIt) {
    GameObject* object = Recorded("a");
    auto* extra = object->AddComponent<HookRecorder>(&journal);
    runtime.Step(kFrame);
    journal.clear();
    runtime.Destroy(extra);
    runtime.Step(kFrame);
    // Two recorders were added and one was destroyed, so the count of 2 includes a component the
    // object had from its creation.
    EXPECT_EQ(object->components().size(), 2u);
    // Both recorders write under the object's name, hence the doubled entries. Only the destroyed
    // one adds OnDisable and OnDestroy.
    EXPECT_EQ(journal, (Journal{"a.Update", "a.Update", "a.LateUpdate", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, GetComponentInChildrenSkipsInactiveUnlessAsked) {
    GameObject* root = runtime.CreateGameObject("root");
    GameObject* child = Recorded("child", &root->transform());
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<HookRecorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<HookRecorder>(true), child->GetComponent<HookRecorder>());
}

// The load happens outside a frame, so the old scene is torn down before LoadScene returns. The
// kept object sees no hooks at all, not even a disable and enable, and stays active.
TEST_F(LifecycleTest, SingleSceneLoadKeepsDontDestroyOnLoadObjects) {
    runtime.RegisterScene("next", [](Scene&, std::string&) { return true; });
    GameObject* kept = Recorded("kept");
    Recorded("dropped");
    runtime.DontDestroyOnLoad(kept);
    Ref<GameObject> keptRef(kept);
    journal.clear();

    runtime.LoadScene("next");
    EXPECT_EQ(journal, (Journal{"dropped.OnDisable", "dropped.OnDestroy"}));
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(runtime.activeScene()->name(), "next");
    EXPECT_TRUE(kept->activeInHierarchy());
}

// A load requested from Update is put off until the frame ends, so the calling component is not
// destroyed while its own hook runs. The root count of 0 shows that "loader" left with the old
// scene.
TEST_F(LifecycleTest, SceneLoadRequestedInsideAFrameHappensAtItsEnd) {
    int built = 0;
    runtime.RegisterScene("next", [&](Scene& scene, std::string&) {
        ++built;
        // While the builder runs, its scene does not yet count as loaded.
        EXPECT_FALSE(scene.isLoaded());
        return true;
    });
    struct Loader : Component {
        void Update() override { runtime().LoadScene("next"); }
    };
    runtime.CreateGameObject("loader")->AddComponent<Loader>();
    runtime.Step(kFrame);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(runtime.activeScene()->name(), "next");
    EXPECT_EQ(runtime.activeScene()->rootCount(), 0);
}

TEST_F(LifecycleTest, FailedSceneLoadLeavesTheCurrentSceneRunning) {
    // A builder reports failure by returning false and putting the reason in error; the runtime
    // adds the scene's name in front when it logs it.
    runtime.RegisterScene("broken", [](Scene&, std::string& error) {
        error = "levels.json:/stages/0: unknown type";
        return false;
    });
    Recorded("survivor");
    Log::ClearEntries();
    EXPECT_FALSE(runtime.LoadScene("broken"));
    // A name that was not registered also gives false, and the current scene and its object
    // remain.
    EXPECT_FALSE(runtime.LoadScene("missing"));
    EXPECT_EQ(runtime.activeScene()->name(), "empty");
    EXPECT_EQ(runtime.activeScene()->rootCount(), 1);
    EXPECT_TRUE(Log::Contains("scene 'broken' failed to load: levels.json:/stages/0: unknown type"));
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressAndCompletion) {
    runtime.RegisterScene("next", [](Scene&, std::string&) { return true; });
    auto operation = runtime.LoadSceneAsync("next");
    // Holds the finished load back: progress stops at 0.9 and the old scene stays active until the
    // flag is set again. The switch then takes one more Step, and completed fires once.
    operation->allowSceneActivation = false;
    int completions = 0;
    operation->completed.AddListener([&] { ++completions; });
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(runtime.activeScene()->name(), "empty");
    operation->allowSceneActivation = true;
    runtime.Step(kFrame);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(runtime.activeScene()->name(), "next");
}

TEST(RuntimeInitializerTest, RunsOnceRightAfterTheFirstSceneLoad) {
    Runtime runtime;
    runtime.RegisterScene("a", [](Scene& scene, std::string&) {
        scene.runtime().CreateGameObject("from-scene");
        return true;
    });
    std::vector<int> seenRoots;
    // Counting roots shows the timing: the 1 means the scene's object already existed when the
    // initializer ran. The second load adds no further entry.
    runtime.AddInitializerAfterFirstSceneLoad([&](Runtime& r) { seenRoots.push_back(r.activeScene()->rootCount()); });
    runtime.LoadScene("a");
    runtime.LoadScene("a");
    EXPECT_EQ(seenRoots, (std::vector<int>{1}));
}

TEST(RefTest, ReadsEmptyOnceTheTargetIsGone) {
    Ref<GameObject> ref;
    EXPECT_FALSE(ref);
    {
        Runtime runtime;
        GameObject* object = runtime.CreateGameObject("x");
        ref = object;
        Ref<Object> base = ref;
        EXPECT_TRUE(base == ref);
        EXPECT_EQ(ref->name(), "x");
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

// EXPECT_DEATH runs the statement in a child process and matches the text against its stderr, so
// the abort does not end the test run.
TEST(RefDeathTest, DereferencingAnEmptyRefAsserts) {
    Ref<GameObject> empty;
    EXPECT_DEATH((void)empty->name(), "empty Ref");
}

// Keeper moves its object out of the new scene during Awake, which shrinks the root list while the
// roots are being woken. Walking that list by a plain index would then skip "after", the next
// root.
TEST_F(LifecycleTest, EveryRootWakesWhenAnEarlierOneLeavesForTheKeptScene) {
    struct Keeper : Component {
        void Awake() override { runtime().DontDestroyOnLoad(&gameObject()); }
    };
    // A local pointer lets the builder capture the journal by value without capturing the fixture.
    Journal* log = &journal;
    runtime.RegisterScene("managers", [log](Scene& scene, std::string&) {
        scene.runtime().CreateGameObject("manager")->AddComponent<Keeper>();
        scene.runtime().CreateGameObject("after")->AddComponent<HookRecorder>(log);
        return true;
    });
    journal.clear();
    ASSERT_TRUE(runtime.LoadScene("managers"));
    // Only "after" has a recorder, so "manager" leaves no entries.
    EXPECT_EQ(journal, (Journal{"after.Awake", "after.OnEnable"}));
}
