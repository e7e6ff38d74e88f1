/*
 * Tests components of which one instance exists per type. Objects are created directly in a
 * runtime with two empty scenes; the first manager of a type claims Instance, and a later one is
 * removed together with its object on the next step. Instance is static, so it is shared by the
 * tests here, and each leaves it empty or resets it by destroying its manager or the runtime's
 * objects. The hook recorder is shared in the same way through a global pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utility/SingletonComponent/SingletonComponent.h"
#include "engine/core/Engine.h"

namespace {

class FirstManager : public SingletonComponent<FirstManager> {};
// A second type shows that the instance is held per type: creating a FirstManager leaves this
// one's Instance null.
class SecondManager : public SingletonComponent<SecondManager> {};

// What each hook saw, across every object of the test.
struct Hooks {
    std::vector<std::string> calls;
};
// The hooks write through this without a null check, so a test must set it before creating a
// StartingManager or Neighbour.
Hooks* hooks = nullptr;

// A manager whose start-up must happen once per run (an SDK initialised, a pool made).
class StartingManager : public SingletonComponent<StartingManager> {
public:
    void OnEnable() override { hooks->calls.push_back(gameObject().name() + " manager OnEnable"); }
    void Start() override { hooks->calls.push_back(gameObject().name() + " manager Start"); }
};

// An ordinary component that records its hooks, to show how far its object got before it was
// removed.
class Neighbour : public tarn::Component {
public:
    void Awake() override { hooks->calls.push_back(gameObject().name() + " neighbour Awake"); }
    void OnEnable() override { hooks->calls.push_back(gameObject().name() + " neighbour OnEnable"); }
    void Start() override { hooks->calls.push_back(gameObject().name() + " neighbour Start"); }
    void OnDisable() override { hooks->calls.push_back(gameObject().name() + " neighbour OnDisable"); }
};

class SingletonComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loaders add nothing, so the scenes hold just what a test creates.
        runtime.RegisterScene("a", [](tarn::Scene&, std::string&) { return true; });
        runtime.RegisterScene("b", [](tarn::Scene&, std::string&) { return true; });
        runtime.LoadScene("a");
    }
    tarn::Runtime runtime;
};

}  // namespace

TEST_F(SingletonComponentTest, FirstCreatedWinsAndDuplicatesGoWithTheirObject) {
    EXPECT_EQ(FirstManager::Instance(), nullptr);
    auto* first = runtime.CreateGameObject("first")->AddComponent<FirstManager>();
    tarn::GameObject* duplicateObject = runtime.CreateGameObject("duplicate");
    duplicateObject->AddComponent<FirstManager>();
    tarn::Ref<tarn::GameObject> duplicate(duplicateObject);
    // Removal is deferred, so a step must pass before the duplicate reads as gone.
    runtime.Step(1 / 60.0);
    EXPECT_EQ(FirstManager::Instance(), first);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(SecondManager::Instance(), nullptr);
}

TEST_F(SingletonComponentTest, ADuplicateIsNeitherEnabledNorStartedBeforeItGoes) {
    Hooks seen;
    hooks = &seen;
    auto* first = runtime.CreateGameObject("first")->AddComponent<StartingManager>();
    runtime.Step(1 / 60.0);
    ASSERT_EQ(seen.calls, (std::vector<std::string>{"first manager OnEnable", "first manager Start"}));
    seen.calls.clear();

    // A neighbour before the manager is already enabled when the duplicate is found; one after it
    // is never woken.
    tarn::GameObject* duplicateObject = runtime.CreateGameObject("second");
    // Inactive while it is put together, so that no hook runs on adding. Activation then wakes the
    // components in the order they were added.
    duplicateObject->SetActive(false);
    duplicateObject->AddComponent<Neighbour>();
    duplicateObject->AddComponent<StartingManager>();
    duplicateObject->AddComponent<Neighbour>();
    tarn::Ref<tarn::GameObject> duplicate(duplicateObject);
    duplicateObject->SetActive(true);
    runtime.Step(1 / 60.0);
    // The first neighbour is woken and enabled, then the manager finds itself a duplicate. The
    // neighbour is disabled without having started, and the last one leaves no trace.
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"second neighbour Awake", "second neighbour OnEnable", "second neighbour OnDisable"}));
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(StartingManager::Instance(), first);
    // Remove the surviving manager while seen still exists; the pointer is cleared after the final
    // step, because seen is local to this test.
    runtime.Destroy(&first->gameObject());
    runtime.Step(1 / 60.0);
    hooks = nullptr;
}

TEST_F(SingletonComponentTest, SurvivesSceneLoadsAndReadsNoneOnceDestroyed) {
    auto* manager = runtime.CreateGameObject("manager")->AddComponent<FirstManager>();
    runtime.LoadScene("b");
    // Loading another scene keeps the manager's object alive.
    EXPECT_EQ(FirstManager::Instance(), manager);
    runtime.Destroy(&manager->gameObject());
    runtime.Step(1 / 60.0);
    EXPECT_EQ(FirstManager::Instance(), nullptr);
    auto* next = runtime.CreateGameObject("next")->AddComponent<FirstManager>();
    // The place is free again, and the new manager takes it as soon as it is added, without a
    // step.
    EXPECT_EQ(FirstManager::Instance(), next);
}
