/*
 * Checks a container of named pictures in two settings. The fixture authors three small records in
 * a temporary session and uses them to test lookup by key and the cached list made for scrolling.
 * The last test loads the project's own content instead and compares its level pictures with the
 * level files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <any>
#include <string>
#include <vector>

#include "Utility/DataAsset/Sprite/SpriteDataContainerSO.h"
#include "engine/core/Engine.h"
#include "support/ContentSession.h"
#include "support/ShippedLevels.h"

using namespace tarn::testing;
using namespace tarn::testing::content;
using Tarn_DataAsset_Utility::SpriteData;
using Tarn_DataAsset_Utility::SpriteDataContainerSO;

namespace {

// Three records authored in content, "a", "b" and "c", each with its own picture.
class SpriteDataContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        json records = json::array();
        std::filesystem::create_directories(session.folder() / "content/art");
        for (const char* name : {"a", "b", "c"}) {
            // The file goes under content/art while _texture says "art/a.svg", because texture
            // paths are relative to the content folder.
            WriteFileBytes(session.folder() / "content/art" / (std::string(name) + ".svg"),
                           R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
            session.Write(std::string("Sprites/") + name, Asset("Sprite", {{"_texture", std::string("art/") + name + ".svg"}}));
            records.push_back({{"name", name}, {"image", AssetRef(std::string("Sprites/") + name)}});
        }
        session.Write("Pictures", Asset("SpriteDataContainerSO", {{"description", "test"}, {"container", records}}));
        pictures = session.Asset<SpriteDataContainerSO>("Pictures");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // pictures without checking it again.
        ASSERT_NE(pictures, nullptr) << session.Errors();
    }
    static std::vector<std::string> NamesIn(const std::vector<std::any>& items) {
        std::vector<std::string> names;
        // any_cast throws std::bad_any_cast if an item holds anything but a SpriteData, so this
        // also checks the type stored in the list.
        for (const std::any& item : items) names.push_back(std::any_cast<SpriteData>(item).name);
        return names;
    }

    ContentSession session;
    SpriteDataContainerSO* pictures = nullptr;
};

}  // namespace

TEST_F(SpriteDataContainerTest, SearchGivesTheRecordAtTheKeyAndTheFirstOneOutOfRange) {
    struct Case {
        int key;
        std::string name;
    };
    // With three records the valid keys are 0 to 2. Keys 3, 5 and -1 lie outside and fall back to
    // record 0, "a", rather than being clamped to the nearest end or wrapped round.
    const Case cases[] = {{0, "a"}, {2, "c"}, {3, "a"}, {5, "a"}, {-1, "a"}};
    for (const Case& c : cases) {
        SpriteData found = pictures->Search(c.key);
        EXPECT_EQ(found.name, c.name) << "key " << c.key;
        ASSERT_NE(found.image.get(), nullptr);
        EXPECT_EQ(found.image->texturePath(), "art/" + c.name + ".svg");
    }
    // With no records there is no first one to fall back on, so even key 0 is out of range.
    pictures->SetVariableCustom({});
    SpriteData none = pictures->Search(0);
    EXPECT_TRUE(none.name.empty());
    EXPECT_EQ(none.image.get(), nullptr) << "an empty container gives an empty record";
}

TEST_F(SpriteDataContainerTest, TheScrollListIsBuiltOncePerEnablingFromCopiesOfTheRecords) {
    const std::vector<std::any>& first = pictures->ScrollerDataContainer();
    EXPECT_EQ(NamesIn(first), (std::vector<std::string>{"a", "b", "c"}));
    const std::vector<std::any>& again = pictures->ScrollerDataContainer();
    // Comparing addresses shows that the second call returns the same list object, and the names
    // after it show that the records were not appended twice.
    EXPECT_EQ(&again, &first) << "the same list";
    EXPECT_EQ(NamesIn(again), (std::vector<std::string>{"a", "b", "c"}));

    // Changes to the records show only after the asset is enabled again.
    pictures->VariableCustom()[0].name = "changed";
    pictures->VariableCustom().pop_back();
    EXPECT_EQ(NamesIn(pictures->ScrollerDataContainer()), (std::vector<std::string>{"a", "b", "c"}));
    // Enabling discards the cached list, so the next call rebuilds it from the two records left,
    // one of them renamed.
    pictures->OnEnable();
    EXPECT_EQ(NamesIn(pictures->ScrollerDataContainer()), (std::vector<std::string>{"changed", "b"}));
}

TEST(SpriteDataContainerContentTest, TheLevelListPicturesFollowTheLevelFilesOneToOne) {
    tarn::Runtime runtime;
    auto& library = tarn::ContentLibrary::Install(runtime, TARN_SOURCE_DIR "/content");
    auto* pictures = dynamic_cast<SpriteDataContainerSO*>(library.LoadAsset("Sprites/Levels/LevelSpriteContainer"));
    ASSERT_NE(pictures, nullptr);
    ASSERT_TRUE(library.errors().empty()) << library.errors().front().ToString();
    const auto levels = tarn::testing::LevelFiles();
    // This must be fatal: the loop below uses one index for both lists and would run past the
    // shorter one.
    ASSERT_EQ(pictures->VariableCustom().size(), levels.size()) << "one picture per level file";
    std::set<std::string> seen;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const SpriteData& record = pictures->VariableCustom()[i];
        ASSERT_NE(record.image.get(), nullptr);
        // Records count from 0 and names from 1, so record 0 must be "Level 1". The records
        // therefore have to stand in the order in which LevelFiles returns the files.
        EXPECT_EQ(record.name, "Level " + std::to_string(i + 1));
        EXPECT_EQ(record.image->texturePath(), tarn::testing::ReadLevelFile(levels[i])["picture"]) << levels[i];
        // insert reports false in second when the path is already in the set, which catches a
        // picture used for two levels.
        EXPECT_TRUE(seen.insert(record.image->texturePath()).second) << "each level has a picture of its own";
    }
}
