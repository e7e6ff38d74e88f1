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

// The bar follows the progress while the scene is read, then fills up; the scene comes in (and
// the list runs) only after the full bar has been on screen for a moment.
TEST_F(SceneLoaderTest, TheBarFollowsTheLoadAndIsSeenFullBeforeTheSceneComesIn) {
    struct Case {
        double readSeconds;
        int minFrames;
    };
    for (const Case& c : {Case{1.0, 70}, Case{0.0, 20}}) {
        SCOPED_TRACE(c.readSeconds);
        runtime.SetAsyncLoadSeconds(c.readSeconds);
        SpawnLoader(true);
        loader->OnLoadSceneAsync();
        std::vector<float> fills = StepUntilLoaded(Loaded() + 1);
        ASSERT_GE(fills.size(), static_cast<std::size_t>(c.minFrames));
        EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
        if (c.readSeconds > 0) {
            EXPECT_NEAR(fills[30], 0.9f * 30 / 60, 0.02f);
        }
        // At least the last 0.1 s before the scene came in was drawn with a full bar.
        EXPECT_FLOAT_EQ(fills[fills.size() - 6], 1.0f);
        EXPECT_FLOAT_EQ(fills.back(), 1.0f);
    }
    EXPECT_EQ(NextScenes(), 2);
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
    // Back to the progress of the new load, then filled up again.
    EXPECT_LT(fills.front(), 0.1f);
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);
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
