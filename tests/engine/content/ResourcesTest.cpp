/*
 * Checks loading content by path through a Runtime, using real JSON files in a temporary folder.
 * The fixture writes the files, a test installs a ContentLibrary on the runtime, and
 * Resources::Load then answers an object or null with a logged reason. Installation has to come
 * before the first load.
 */
#include <gtest/gtest.h>

#include "ContentTypes.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Resources.h"
#include "support/TempFolder.h"

using namespace tarn;
using namespace content_test;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(content / "Assets");
        std::filesystem::create_directories(content / "Prefab");
        tarn::testing::WriteFileBytes(content / "Assets/Counter.json", R"({"kind": "asset", "type": "TestCounter", "fields": {"count": 4}})");
        tarn::testing::WriteFileBytes(content / "Prefab/Box.json", R"({"kind": "template", "root": {"name": "Box"}})");
        // Valid content just outside the library's folder, so refusing "../outside" cannot be
        // mistaken for a missing file.
        tarn::testing::WriteFileBytes(folder / "outside.json", R"({"kind": "asset", "type": "TestCounter"})");
        Log::ClearEntries();
    }

    // Order matters: content is built from folder, and the runtime, declared last, is destroyed
    // before either of them.
    tarn::testing::TempFolder folder;
    std::filesystem::path content = folder / "content";
    Runtime runtime;
};

}  // namespace

TEST_F(ResourcesTest, LoadsAssetsAndTemplatesThroughTheRuntimesLibrary) {
    ContentLibrary::Install(runtime, content);
    auto* counter = Resources::Load<CounterAsset>(runtime, "Assets/Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->count, 4);
    // A second load of the same path answers the same object, not a fresh copy, and FindAsset
    // knows it under that path too.
    EXPECT_EQ(Resources::Load(runtime, "Assets/Counter"), counter);
    EXPECT_EQ(runtime.FindAsset("Assets/Counter"), counter);
    auto* box = Resources::Load<ObjectTemplate>(runtime, "Prefab/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(runtime.Instantiate(*box)->name(), "Box");
}

TEST_F(ResourcesTest, EveryFailureAnswersNullWithTheReason) {
    struct Case {
        std::string path;
        std::string logged;
    };
    // The third path first steps back from Assets to the content folder and then one level above
    // it, so looking only at the start of a path would not catch it.
    const std::vector<Case> cases = {
        {"/etc/passwd", "content '/etc/passwd' cannot be loaded: absolute paths are refused"},
        {"../outside", "content '../outside' cannot be loaded: paths that leave the content folder are refused"},
        {"Assets/../../outside", "paths that leave the content folder are refused"},
        {"Assets/Missing", "content 'Assets/Missing' cannot be loaded: no such file"},
    };
    ContentLibrary::Install(runtime, content);
    for (const auto& c : cases) {
        // Without this, the third case could pass on the message left by the second, which
        // contains the same text.
        Log::ClearEntries();
        EXPECT_EQ(Resources::Load(runtime, c.path), nullptr) << c.path;
        EXPECT_TRUE(Log::Contains(c.logged)) << c.path;
    }
}

// A typed load that finds the wrong kind answers null and logs both sides. CounterAsset appears in
// the message under its registered name, TestCounter.
TEST_F(ResourcesTest, ContentOfAnotherTypeIsRefusedByTheTypedLoad) {
    ContentLibrary::Install(runtime, content);
    EXPECT_EQ(Resources::Load<ObjectTemplate>(runtime, "Assets/Counter"), nullptr);
    EXPECT_TRUE(Log::Contains("content 'Assets/Counter' is a TestCounter asset; expected ObjectTemplate"));
    EXPECT_EQ(Resources::Load<CounterAsset>(runtime, "Prefab/Box"), nullptr);
    EXPECT_TRUE(Log::Contains("content 'Prefab/Box' is a template; expected TestCounter"));
}

TEST_F(ResourcesTest, WithoutAContentLibraryNothingLoads) {
    EXPECT_EQ(Resources::Load(runtime, "Assets/Counter"), nullptr);
    EXPECT_TRUE(Log::Contains("content 'Assets/Counter' cannot be loaded: no content library is installed"));
}
