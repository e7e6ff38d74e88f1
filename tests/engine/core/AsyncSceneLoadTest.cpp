/*
 * Drives scene loads that finish over several frames, by stepping a Runtime at a fixed 60 frames
 * per second and reading the returned operation. Scenes are addressed by their index in the
 * runtime's scene list, which the fixture sets by hand and the last test takes from
 * SceneList.json. The builders note their scene's name in a shared vector, which shows whether and
 * how often a scene was really built.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace tarn {
namespace {

constexpr double kFrame = 1 / 60.0;

class AsyncSceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        Log::ClearEntries();
        for (const char* name : {"Loading", "Home"}) {
            // The name is captured by value; it points at a string literal, so it stays valid when
            // the builder runs later.
            runtime.RegisterScene(name, [this, name](Scene&, std::string&) {
                built.push_back(name);
                return true;
            });
        }
        // Gives "Loading" index 0 and "Home" index 1.
        runtime.SetSceneList({"Loading", "Home"});
    }
    // The stderr switch belongs to Log and not to the fixture's runtime, so it is turned back on
    // for later tests.
    void TearDown() override { Log::SetStderrEnabled(true); }

    Runtime runtime;
    std::vector<std::string> built;
};

TEST_F(AsyncSceneLoadTest, SlowLoadRisesToNinetyThenActivatesAfterAWholeFrameThere) {
    runtime.SetAsyncLoadSeconds(0.5);
    auto operation = runtime.LoadSceneAsync(1, LoadSceneMode::Additive);
    int completions = 0;
    operation->completed.AddListener([&] { ++completions; });
    std::vector<float> progress;
    // The limit of 200 frames stops a load that never finishes from hanging the test; the
    // assertion after the loop then fails.
    while (!operation->isDone() && progress.size() < 200) {
        runtime.Step(kFrame);
        progress.push_back(operation->progress());
    }
    ASSERT_TRUE(operation->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(built, std::vector<std::string>{"Home"});
    // About 30 frames of reading, one frame held at 0.9, then done.
    EXPECT_NEAR(static_cast<double>(progress.size()), 32, 1);
    // Index 14 is the value after the 15th step. Half of the 30 reading frames (0.5 s at 60 per
    // second) have passed, so about 0.45 is expected.
    EXPECT_NEAR(progress[14], 0.9f * 15 / 30, 0.05f);
    // The last value before completion is exactly 0.9, so that value was visible for a frame
    // before the scene became active.
    EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(AsyncSceneLoadTest, WithoutALoadTimeTheSceneIsReadyInTheFrameAfterTheRequest) {
    auto operation = runtime.LoadSceneAsync(0);
    EXPECT_FALSE(operation->isDone());
    runtime.Step(kFrame);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(runtime.activeScene()->name(), "Loading");
}

TEST_F(AsyncSceneLoadTest, IndexOutsideTheListFailsAtOnce) {
    // The nearest invalid indexes on both sides of the valid range 0 to 1.
    for (int index : {-1, 2}) {
        auto operation = runtime.LoadSceneAsync(index);
        EXPECT_TRUE(operation->isDone());
        EXPECT_TRUE(operation->failed());
        EXPECT_TRUE(Log::Contains("scene index " + std::to_string(index) + " is outside the scene list (2 scenes)"));
    }
    // Further frames prove that the failed requests left no load waiting to run.
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    EXPECT_TRUE(built.empty());
}

// Uses no fixture, so it silences stderr and restores it itself. Installing is enough to read
// SceneList.json; no explicit load is made.
TEST(SceneListContentTest, InstallingTheLibraryGivesTheRuntimeItsSceneListAndLoadTime) {
    Log::SetStderrEnabled(false);
    testing::TempFolder folder;
    testing::WriteFileBytes(folder / "SceneList.json",
                            R"({"kind": "asset", "type": "SceneList", "fields": {"scenes": ["Loading", "Home"], "asyncLoadSeconds": 1.5}})");
    Runtime runtime;
    ContentLibrary::Install(runtime, folder.Path());
    EXPECT_EQ(runtime.sceneList(), (std::vector<std::string>{"Loading", "Home"}));
    EXPECT_DOUBLE_EQ(runtime.asyncLoadSeconds(), 1.5);

    // A list file with an unknown type is reported in the log and leaves the runtime with an empty
    // scene list.
    testing::TempFolder wrong;
    testing::WriteFileBytes(wrong / "SceneList.json", R"({"kind": "asset", "type": "GameObject"})");
    Runtime other;
    Log::ClearEntries();
    ContentLibrary::Install(other, wrong.Path());
    EXPECT_TRUE(other.sceneList().empty());
    EXPECT_TRUE(Log::Contains("SceneList.json:/type: unknown asset type 'GameObject'"));
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace tarn
