#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ShippedLevels.h"
#include "support/TempFolder.h"
#include "tests/app/ContentCopy.h"
#include "tests/app/GameRun.h"
#include "tests/app/TraceLines.h"

// Mechanics inside a stage on the built game: timed stages, the camera on a wide scene, skins.
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using tarn::testing::ContentCopy;
using tarn::testing::Find;
using tarn::testing::ReadTrace;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;
using tarn::testing::WriteFileBytes;

// Phone screen points (origin bottom left): the home screen's PLAY and the wrong popup's CONTINUE.
constexpr const char* kPlay = "540 409";
constexpr const char* kContinue = "540 1189";
constexpr const char* kPause = "125 2085";

// The trace of a headless run of `content` from the home scene, driven by `script`.
std::vector<json> PlayScript(const fs::path& content, const TempFolder& folder, const std::string& script, double seconds) {
    WriteFileBytes(folder / "script.txt", script);
    const fs::path trace = folder / "trace.jsonl";
    const tarn::testing::GameRun run =
        RunGame(folder, {"--headless", "--content", content.string(), "--seed", "1", "--scene", "Home", "--prefs",
                         (folder / "prefs.sqlite").string(), "--trace", trace.string(), "--script",
                         (folder / "script.txt").string(), "--seconds", std::to_string(seconds)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return fs::exists(trace) ? ReadTrace(trace) : std::vector<json>{};
}

// The events from the first one of kind `event` on (none when there is none).
std::vector<json> From(const std::vector<json>& trace, const std::string& event, const json& fields = json::object()) {
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (!Find({trace[i]}, event, fields).empty()) return {trace.begin() + static_cast<std::ptrdiff_t>(i), trace.end()};
    }
    return {};
}

// The level list's number (from 1) of the shipped level file `name`.
int ListNumber(const std::string& name) {
    const std::vector<fs::path> files = tarn::testing::LevelFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].filename() == name) return static_cast<int>(i) + 1;
    }
    ADD_FAILURE() << "no " << name;
    return 1;
}

// The trace of autoplay choosing the shipped level file `name` in the level list.
std::vector<json> Autoplay(const TempFolder& folder, const std::string& name, const std::vector<std::string>& more) {
    const fs::path trace = folder / "trace.jsonl";
    std::vector<std::string> args = {"--headless", "--seed", "1", "--prefs", (folder / "prefs.sqlite").string(),
                                     "--trace", trace.string(), "--autoplay", "--pick-level",
                                     std::to_string(ListNumber(name))};
    args.insert(args.end(), more.begin(), more.end());
    const tarn::testing::GameRun run = RunGame(folder, args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return fs::exists(trace) ? ReadTrace(trace) : std::vector<json>{};
}

// Gives the first stage of level 1 a time limit, in a level file or in an expanded level template.
void LimitFirstStage(const ContentCopy& content, double seconds) {
    json level = content.Read("Levels/Level_01.json");
    if (level["kind"] == "level") {
        level["stages"][0]["timeLimit"] = seconds;
    } else {
        for (json& child : level["root"]["children"]) {
            if (child["name"] != "Stages") continue;
            for (json& component : child["children"][0]["components"]) {
                if (component["type"] == "StageComponent") component["fields"]["_timeLimit"] = seconds;
            }
        }
    }
    content.Write("Levels/Level_01.json", level);
}

TEST(GameStageMechanicsTest, RunningOutOfTimeCountsAsAWrongAnswerAndASecondChanceRestartsTheClock) {
    ContentCopy content;
    LimitFirstStage(content, 2.5);
    TempFolder folder;
    // Nobody answers: the first time-out opens the wrong popup, CONTINUE gives the free retry of the
    // first stage, and the buttons come back with a fresh countdown that runs out again.
    const std::vector<json> trace =
        PlayScript(content.root(), folder, std::string("AT 1.0 tap ") + kPlay + "\nAT 9.5 tap " + kContinue + "\n", 14.5);
    const std::vector<json> timeUps = Find(trace, "stage.timeup");
    ASSERT_EQ(timeUps.size(), 2u);
    const std::vector<json> afterTimeUp = From(trace, "stage.timeup");
    const std::vector<json> clicks = Find(afterTimeUp, "channel", {{"name", "Events/OnButtonAnswerClicked"}});
    ASSERT_FALSE(clicks.empty());
    const std::vector<json> shows = Find(trace, "channel", {{"name", "Events/OnShowButtonsChoice"}});
    ASSERT_EQ(shows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(timeUps[i]["time"].get<double>() - shows[i]["time"].get<double>(), 2.5, 0.05)
            << "the clock starts with the buttons, every time";
    }
    const std::vector<json> ticks = Find(trace, "audio.play", {{"clip", "sounds/tick.wav"}});
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_NEAR(timeUps[0]["time"].get<double>() - ticks[1]["time"].get<double>(), 1, 0.05)
        << "the clock ticks at 2 and 1 seconds left";
    const std::vector<json> wrong = Find(afterTimeUp, "popup.show", {{"id", "wrong"}});
    ASSERT_FALSE(wrong.empty()) << "the time-out is a wrong answer";
    EXPECT_LT(wrong[0]["time"].get<double>(), 9.5);
    EXPECT_TRUE(Find(trace, "audio.play", {{"clip", "sounds/right.wav"}}).empty()) << "never a right answer";
}

TEST(GameStageMechanicsTest, AnAnswerInTimeStopsTheClock) {
    ContentCopy content;
    LimitFirstStage(content, 2.5);
    TempFolder folder;
    const std::vector<json> trace = PlayScript(content.root(), folder,
                                               std::string("AT 1.0 tap ") + kPlay + "\nAT 5.0 tap 540 365\n", 9);
    ASSERT_FALSE(Find(trace, "channel", {{"name", "Events/OnButtonAnswerClicked"}}).empty());
    EXPECT_TRUE(Find(trace, "stage.timeup").empty());
    EXPECT_TRUE(Find(trace, "popup.show", {{"id", "wrong"}}).empty()) << "the umbrella was right, in time";
}

TEST(GameStageMechanicsTest, ThePausePanelStopsTheClock) {
    ContentCopy content;
    LimitFirstStage(content, 2.5);
    TempFolder folder;
    const std::vector<json> trace = PlayScript(content.root(), folder,
                                               std::string("AT 1.0 tap ") + kPlay + "\nAT 4.6 tap " + kPause + "\n", 9);
    ASSERT_FALSE(Find(trace, "popup.show", {{"id", "pause"}}).empty());
    EXPECT_TRUE(Find(trace, "stage.timeup").empty()) << "2.5 s passed on the clock of the game, not of the stage";
}

// The long street: the camera follows the runaway ball two screens to the right; after the wrong
// answer the retry shows the situation from there again, not from the start of the street.
TEST(GameStageMechanicsTest, ASecondChanceOnTheWideStreetPutsTheCameraBackOnTheBall) {
    TempFolder folder;
    const std::vector<json> trace = Autoplay(folder, "Level_28.json", {"--wrong-rate", "1", "--seconds", "16"});
    ASSERT_FALSE(Find(trace, "camera.follow", {{"target", "Ball"}}).empty());
    const std::vector<json> afterLoss = From(trace, "popup.show", {{"id", "wrong"}});
    ASSERT_FALSE(afterLoss.empty());
    const std::vector<json> restored = Find(afterLoss, "camera.restore");
    ASSERT_FALSE(restored.empty()) << "the retry restores the camera";
    EXPECT_GT(restored[0]["x"].get<double>(), 15) << "where the ball went down the drain";
    const std::vector<json> afterRestore = From(afterLoss, "camera.restore");
    ASSERT_GE(afterRestore.size(), 2u);
    EXPECT_EQ(afterRestore[1]["event"], "camera.follow");
    EXPECT_EQ(afterRestore[1]["target"], "Ball") << "and follows the ball again";
}

// The snow day: the right answer of the first stage puts the coat on before the second stage.
TEST(GameStageMechanicsTest, TheCoatGoesOnWithTheRightAnswerOnTheSnowDay) {
    TempFolder folder;
    const std::vector<json> trace = Autoplay(folder, "Level_29.json", {"--levels", "1"});
    const std::vector<json> skins = Find(trace, "skeleton.skin");
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0]["object"], "Kid");
    EXPECT_EQ(skins[0]["skin"], "coat");
    const std::vector<json> starts = Find(trace, "channel", {{"name", "Events/OnStageStart"}});
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_LT(skins[0]["time"].get<double>(), starts[1]["time"].get<double>()) << "on before the second stage";
    EXPECT_EQ(Find(trace, "level.result", {{"won", true}}).size(), 1u);
}

}  // namespace
