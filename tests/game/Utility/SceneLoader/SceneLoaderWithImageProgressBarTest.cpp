#include "Utility/SceneLoader/SceneLoaderWithImageProgressBar.h"

#include <algorithm>
#include <vector>

#include "game/GameContentFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"

namespace game_test {
namespace {

using json = nlohmann::json;

// A loading object whose loader fills its own image and notes "loaded" in the journal.
class SceneLoaderTest : public GameContentFixture {
protected:
    void SetUp() override {
        runtime.RegisterScene("Next", [](tarn::Scene&, std::string&) { return true; });
        runtime.SetSceneList({"Loading", "Next"});
    }

    tarn::GameObject* SpawnLoader(bool withImage, int sceneIndex = 1) {
        json loader = {{"type", "SceneLoaderWithImageProgressBar"},
                       {"fields",
                        {{"_sceneIndexToLoad", sceneIndex},
                         {"_onLoadSceneCompletedEvent", json::array({JournalCall("Note", "loaded")})}}}};
        json components = json::array();
        if (withImage) {
            components.push_back({{"type", "Image"}, {"fields", {{"_fillMethod", "Horizontal"}, {"_fillAmount", 0}}}});
            loader["fields"]["_progressBarImage"] = {{"object", "Root"}, {"component", "Image"}};
        }
        components.push_back(loader);
        tarn::GameObject* root = Spawn(components);
        image = root->GetComponent<tarn::UiImage>();
        this->loader = root->GetComponent<SceneLoaderWithImageProgressBar>();
        journal = root->GetComponent<TestJournal>();
        return root;
    }

    int Loaded() const {
        const std::vector<std::string> texts = journal->Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), "loaded"));
    }

    // Steps until the completion list has run `count` times in all, keeping the fill each frame
    // was drawn with (the loop writes the bar after drawing, the animation before).
    std::vector<float> StepUntilLoaded(int count) {
        std::vector<float> fills;
        const int handler = runtime.AddPhaseHandler(tarn::FramePhase::Draw, [&] {
            if (image) fills.push_back(image->fillAmount());
        });
        for (int frame = 0; frame < 600 && Loaded() < count; ++frame) runtime.Step(1 / 60.0);
        runtime.RemovePhaseHandler(handler);
        return fills;
    }

    std::vector<float> DrawnFills(int frames) {
        std::vector<float> fills;
        const int handler = runtime.AddPhaseHandler(tarn::FramePhase::Draw, [&] { fills.push_back(image->fillAmount()); });
        for (int frame = 0; frame < frames; ++frame) runtime.Step(1 / 60.0);
        runtime.RemovePhaseHandler(handler);
        return fills;
    }

    int NextScenes() const {
        return static_cast<int>(std::count_if(runtime.scenes().begin(), runtime.scenes().end(),
                                              [](const auto& scene) { return scene->name() == "Next"; }));
    }

    tarn::UiImage* image = nullptr;
    SceneLoaderWithImageProgressBar* loader = nullptr;
    TestJournal* journal = nullptr;
};

TEST_F(SceneLoaderTest, SlowLoadFillsToHalfThenAnimatesAndStopsWhereItIsOnCompletion) {
    runtime.SetAsyncLoadSeconds(1.0);
    SpawnLoader(true);
    loader->OnLoadSceneAsync();
    std::vector<float> fills = StepUntilLoaded(1);
    ASSERT_EQ(Loaded(), 1);
    EXPECT_EQ(NextScenes(), 1);
    ASSERT_GT(fills.size(), 50u);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    // The bar follows half the progress while the scene is read.
    EXPECT_NEAR(fills[30], 0.45f * 30 / 60, 0.02f);
    // At 0.9 the animation towards full started from 0.45.
    EXPECT_GT(fills.back(), 0.45f);
    EXPECT_LT(fills.back(), 0.47f);
    // Completion stopped it where it was: neither at full nor still moving.
    const std::vector<float> after = DrawnFills(60);
    EXPECT_LE(after.back(), fills.back());
    EXPECT_EQ(after.front(), after.back());
}

TEST_F(SceneLoaderTest, OneFrameLoadNeverAnimatesAndShowsAtMostHalfTheLastProgress) {
    SpawnLoader(true);
    loader->OnLoadSceneAsync();
    std::vector<float> fills = StepUntilLoaded(1);
    ASSERT_EQ(Loaded(), 1);
    EXPECT_LE(fills.size(), 2u);
    for (float fill : DrawnFills(60)) EXPECT_FLOAT_EQ(fill, 0.0f);
}

TEST_F(SceneLoaderTest, LoadsAndRunsTheListWithoutAnImage) {
    for (double seconds : {0.0, 0.5}) {
        SCOPED_TRACE(seconds);
        runtime.SetAsyncLoadSeconds(seconds);
        SpawnLoader(false);
        loader->OnLoadSceneAsync();
        StepUntilLoaded(1);
        EXPECT_EQ(Loaded(), 1);
    }
    EXPECT_EQ(NextScenes(), 2);
}

TEST_F(SceneLoaderTest, SecondLoadRunsTheAuthoredListAgainAndStartsAFreshAnimation) {
    runtime.SetAsyncLoadSeconds(0.5);
    SpawnLoader(true);
    loader->OnLoadSceneAsync();
    StepUntilLoaded(1);
    loader->OnLoadSceneAsync();
    std::vector<float> fills = StepUntilLoaded(2);
    ASSERT_EQ(Loaded(), 2);
    // Back to half the progress of the new load, then animated again from 0.45.
    EXPECT_LT(fills.front(), 0.1f);
    EXPECT_GT(fills.back(), 0.45f);
    EXPECT_EQ(NextScenes(), 2);
}

TEST_F(SceneLoaderTest, CompletionStillRunsWhenTheLoaderWasDeactivatedDuringTheLoad) {
    runtime.SetAsyncLoadSeconds(1.0);
    tarn::GameObject* root = SpawnLoader(true);
    loader->OnLoadSceneAsync();
    for (int i = 0; i < 10; ++i) runtime.Step(1 / 60.0);
    root->SetActive(false);
    const float shown = image->fillAmount();
    for (int i = 0; i < 120; ++i) runtime.Step(1 / 60.0);
    EXPECT_EQ(Loaded(), 1);
    // The routine ended with the object, so the bar stopped being fed.
    EXPECT_FLOAT_EQ(image->fillAmount(), shown);
}

TEST_F(SceneLoaderTest, IndexOutsideTheSceneListIsReportedAndLoadsNothing) {
    tarn::Log::ClearEntries();
    SpawnLoader(true, 5);
    loader->OnLoadSceneAsync();
    for (int i = 0; i < 10; ++i) runtime.Step(1 / 60.0);
    EXPECT_EQ(Loaded(), 0);
    EXPECT_EQ(NextScenes(), 0);
    EXPECT_TRUE(tarn::Log::Contains("scene index 5 is outside the scene list (2 scenes)"));
}

}  // namespace
}  // namespace game_test
