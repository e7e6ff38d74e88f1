#include <gtest/gtest.h>

#include "Utility/SingletonComponent/SingletonComponent.h"
#include "engine/core/Engine.h"

namespace {

class FirstManager : public SingletonComponent<FirstManager> {};
class SecondManager : public SingletonComponent<SecondManager> {};

class SingletonComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    runtime.Step(1 / 60.0);
    EXPECT_EQ(FirstManager::Instance(), first);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(SecondManager::Instance(), nullptr);
}

TEST_F(SingletonComponentTest, SurvivesSceneLoadsAndReadsNoneOnceDestroyed) {
    auto* manager = runtime.CreateGameObject("manager")->AddComponent<FirstManager>();
    runtime.LoadScene("b");
    EXPECT_EQ(FirstManager::Instance(), manager);
    runtime.Destroy(&manager->gameObject());
    runtime.Step(1 / 60.0);
    EXPECT_EQ(FirstManager::Instance(), nullptr);
    auto* next = runtime.CreateGameObject("next")->AddComponent<FirstManager>();
    EXPECT_EQ(FirstManager::Instance(), next);
}
