#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ShippedLevels.h"
#include "tests/app/ContentCopy.h"
#include "tests/app/GameRun.h"
#include "tests/app/TraceLines.h"

namespace {

using json = nlohmann::json;
using tarn::testing::ContentCopy;
using tarn::testing::Find;
using tarn::testing::GameRun;
using tarn::testing::RunGame;

// A designer follows docs/authoring.md alone: the worked example, saved as the next level file,
// passes the check, gets its tile in the level list and plays to a win.
TEST(AuthoringGuideTest, TheGuidesExampleAddedAsTheNextLevelFileIsCheckedListedAndWon) {
    ContentCopy content;
    // Named after the last file, so it plays last even while some numbers are not written yet.
    const auto files = tarn::testing::LevelFiles(content.root());
    const int number = static_cast<int>(files.size()) + 1;
    const int lastName = files.empty() ? 0 : std::stoi(files.back().stem().string().substr(6));
    char name[32];
    std::snprintf(name, sizeof name, "Levels/Level_%02d.json", lastName + 1);
    const json example = tarn::testing::AuthoringExample();
    ASSERT_TRUE(example.is_object()) << "docs/authoring.md has no worked example";
    content.Write(name, example);

    GameRun check = RunGame(content.folder(), {"--check-content", content.root().string()});
    EXPECT_EQ(check.exitCode, 0) << check.out;

    const auto trace = content.folder() / "trace.jsonl";
    GameRun play = RunGame(content.folder(), {"--headless", "--content", content.root().string(), "--scene",
                                              "Home", "--autoplay", "--pick-level", std::to_string(number),
                                              "--levels", "1", "--seed", "1", "--trace", trace.string()});
    ASSERT_EQ(play.exitCode, 0) << play.err;
    const auto lines = tarn::testing::ReadTrace(trace);
    bool tapped = false;
    for (const json& line : Find(lines, "autoplay"))
        tapped = tapped ||
                 line["action"].get<std::string>().starts_with("tap level " + std::to_string(number) + " at");
    EXPECT_TRUE(tapped) << "the level list has a tile for the new level";
    EXPECT_EQ(Find(lines, "level.load").size(), 1u);
    EXPECT_EQ(Find(lines, "level.load", {{"index", number - 1}}).size(), 1u);
    EXPECT_EQ(Find(lines, "level.result", {{"index", number - 1}, {"won", true}}).size(), 1u) << play.err;
}

}  // namespace
