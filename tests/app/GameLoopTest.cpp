#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"
#include "tests/app/GameRun.h"
#include "tests/app/TraceLines.h"

// The demo game end to end: the built tarn-game on the shipped content, headless, played by a
// script or by the autoplay driver, judged by its trace.
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using tarn::testing::Find;
using tarn::testing::GameRun;
using tarn::testing::ReadTrace;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;
using tarn::testing::WriteFileBytes;

// Screen points of the phone profile (origin bottom left): the home screen's PLAY, the three answer
// buttons, the wrong popup's CONTINUE, the last popup's HOME.
constexpr const char* kPlay = "540 409";
constexpr const char* kAnswerLeft = "253 365";
constexpr const char* kAnswerMiddle = "540 365";
constexpr const char* kContinue = "540 1189";
constexpr const char* kHome = "540 1173";  // the "levels_done" popup's HOME

// How many levels the shipped game has.
int LevelCount() {
    const json container = json::parse(tarn::testing::ReadFileBytes(TARN_SOURCE_DIR "/content/Levels/LevelsContainer.json"));
    return static_cast<int>(container["fields"]["_levels"].size());
}

std::vector<int> AllLevels() {
    std::vector<int> indexes;
    for (int i = 0; i < LevelCount(); ++i) indexes.push_back(i);
    return indexes;
}

struct Played {
    GameRun run;
    std::vector<json> trace;
};

Played Play(const TempFolder& folder, const std::string& name, std::vector<std::string> args) {
    const fs::path trace = folder / name / "trace.jsonl";
    std::vector<std::string> all = {"--headless", "--content", TARN_SOURCE_DIR "/content", "--seed", "1",
                                    "--prefs", (folder / "prefs.sqlite").string(), "--trace", trace.string()};
    all.insert(all.end(), args.begin(), args.end());
    Played played{RunGame(folder, all), {}};
    if (fs::exists(trace)) played.trace = ReadTrace(trace);
    return played;
}

Played PlayScript(const TempFolder& folder, const std::string& name, const std::string& script, double seconds) {
    WriteFileBytes(folder / (name + ".txt"), script);
    // Straight to the home scene: the script's times then do not depend on the loading screen.
    return Play(folder, name,
                {"--scene", "Home", "--script", (folder / (name + ".txt")).string(), "--seconds", std::to_string(seconds)});
}

// The events of the trace from the first one matching `event` and `fields` on.
std::vector<json> From(const std::vector<json>& trace, const std::string& event, const json& fields) {
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (!Find({trace[i]}, event, fields).empty()) return {trace.begin() + static_cast<std::ptrdiff_t>(i), trace.end()};
    }
    return {};
}

std::vector<int> LevelsLoaded(const std::vector<json>& trace) {
    std::vector<int> indexes;
    for (const json& line : Find(trace, "level.load")) indexes.push_back(line["index"]);
    return indexes;
}

std::map<std::string, int> Milestones(const std::vector<json>& trace) {
    std::map<std::string, int> sent;
    for (const json& line : Find(trace, "analytics")) {
        const std::string name = line["name"];
        if (name.rfind("level_", 0) == 0) ++sent[name];
    }
    return sent;
}

TEST(GameLoopTest, AutoplayWinsEveryLevelThroughWrongAnswersSecondChancesAndAds) {
    TempFolder folder;
    Played played = Play(folder, "autoplay", {"--autoplay", "--wrong-rate", "0.3"});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out << played.run.err;
    const std::size_t levels = static_cast<std::size_t>(LevelCount());
    ASSERT_GE(levels, 3u);
    EXPECT_EQ(LevelsLoaded(played.trace), AllLevels());
    EXPECT_EQ(Find(played.trace, "level.result", {{"won", true}}).size(), levels);
    EXPECT_EQ(Find(played.trace, "popup.show", {{"id", "level_completed"}}).size(), levels);
    ASSERT_EQ(Find(played.trace, "popup.show", {{"id", "levels_done"}}).size(), 1u);
    EXPECT_EQ(played.trace.back()["id"], "levels_done") << "the run ends once the last popup is up";
    EXPECT_FALSE(Find(played.trace, "popup.show", {{"id", "wrong"}}).empty()) << "a wrong rate of 0.3 loses somewhere";
    EXPECT_FALSE(Find(played.trace, "audio.bgm").empty());
    EXPECT_FALSE(Find(played.trace, "audio.play", {{"clip", "sounds/right.wav"}}).empty());
    for (const auto& [name, count] : Milestones(played.trace)) EXPECT_EQ(count, 1) << name << " is sent once, even when retried";
    EXPECT_EQ(Milestones(played.trace).count("level_01_1"), 1u);
    for (int level = 1; level <= LevelCount(); ++level) {
        const fs::path capture = folder / "autoplay" / "captures" / ("level_0" + std::to_string(level) + ".png");
        EXPECT_TRUE(fs::exists(capture)) << capture;
    }
}

TEST(GameLoopTest, ALossInTheFirstStageGivesAFreeRetryFromTheButtons) {
    TempFolder folder;
    const std::string script = std::string("AT 1.0 tap ") + kPlay + "\nAT 5.0 tap " + kAnswerLeft + "\nAT 8.5 tap " + kContinue + "\n";
    Played played = PlayScript(folder, "first", script, 11);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    const std::vector<json> afterLoss = From(played.trace, "popup.show", {{"id", "wrong"}});
    ASSERT_FALSE(afterLoss.empty()) << "the fan is the wrong answer of the first stage";
    EXPECT_FALSE(Find(afterLoss, "channel", {{"name", "Events/OnSecondChanceClicked"}}).empty());
    EXPECT_TRUE(Find(afterLoss, "popup.show", {{"id", "second_chance"}}).empty()) << "the retry is free";
    EXPECT_TRUE(Find(afterLoss, "ad", {{"op", "ShowRewardedAd"}}).empty());
    const std::vector<json> afterRetry = From(afterLoss, "channel", {{"name", "Events/OnSecondChanceClicked"}});
    EXPECT_FALSE(Find(afterRetry, "channel", {{"name", "Events/OnShowButtonsChoice"}}).empty()) << "the buttons come back";
    EXPECT_TRUE(Find(afterRetry, "channel", {{"name", "Events/OnStageStart"}}).empty()) << "the same stage goes on";
}

TEST(GameLoopTest, ALossInALaterStageOffersTheSecondChance) {
    TempFolder folder;
    const std::string script = std::string("AT 1.0 tap ") + kPlay + "\nAT 5.0 tap " + kAnswerMiddle + "\nAT 11.0 tap " +
                               kAnswerMiddle + "\nAT 14.5 tap " + kContinue + "\n";
    Played played = PlayScript(folder, "later", script, 16);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    EXPECT_EQ(Find(played.trace, "channel", {{"name", "Events/OnStageStart"}}).size(), 2u);
    const std::vector<json> afterLoss = From(played.trace, "popup.show", {{"id", "wrong"}});
    ASSERT_FALSE(afterLoss.empty()) << "the fish is a wrong answer of the second stage";
    EXPECT_FALSE(Find(afterLoss, "popup.show", {{"id", "second_chance"}}).empty());
    EXPECT_TRUE(Find(afterLoss, "channel", {{"name", "Events/OnSecondChanceClicked"}}).empty()) << "not free";
}

TEST(GameLoopTest, TheSavedLevelSurvivesARestartAndMilestonesAreSentOncePerInstallation) {
    TempFolder folder;
    Played first = Play(folder, "first", {"--autoplay", "--levels", "1", "--analytics", (folder / "events.sqlite").string()});
    ASSERT_EQ(first.run.exitCode, 0) << first.run.err;
    EXPECT_EQ(LevelsLoaded(first.trace), std::vector<int>{0});
    EXPECT_FALSE(Find(first.trace, "prefs", {{"key", "last_level"}, {"value", "1"}}).empty())
        << "NEXT saves the level to play next";

    Played second = Play(folder, "second", {"--autoplay", "--levels", "1", "--analytics", (folder / "events.sqlite").string()});
    ASSERT_EQ(second.run.exitCode, 0) << second.run.err;
    ASSERT_FALSE(LevelsLoaded(second.trace).empty());
    EXPECT_EQ(LevelsLoaded(second.trace).front(), 1) << "the relaunched game goes on from the saved level";
    EXPECT_TRUE(Milestones(second.trace).count("level_01_1") == 0) << "sent by the first run already";
    EXPECT_EQ(Milestones(second.trace).count("level_02_1"), 1u);
}

}  // namespace

namespace {

TEST(GameLoopTest, AutoplayPicksALevelFromTheLevelListFirst) {
    TempFolder folder;
    Played played = Play(folder, "pick", {"--autoplay", "--pick-level", "2", "--levels", "1"});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    EXPECT_FALSE(Find(played.trace, "popup.show", {{"id", "level_list"}}).empty());
    EXPECT_EQ(LevelsLoaded(played.trace), std::vector<int>{1}) << "level 2 is index 1; nothing else was started";
    EXPECT_FALSE(Find(played.trace, "prefs", {{"key", "last_level"}, {"value", "1"}}).empty()) << "the pick is saved";
}

}  // namespace

namespace {

// After the last level the "levels_done" popup's HOME goes back to the home screen, whose PLAY works
// again. The answers are the ones autoplay gave in a first run, at the same times after the load.
TEST(GameLoopTest, HomeAfterTheLastLevelGoesBackToAPlayableHomeScreen) {
    TempFolder folder;
    const std::string last = std::to_string(LevelCount());
    Played picked = Play(folder, "picked", {"--scene", "Home", "--autoplay", "--pick-level", last, "--levels", "1"});
    ASSERT_EQ(picked.run.exitCode, 0) << picked.run.err;
    ASSERT_FALSE(Find(picked.trace, "popup.show", {{"id", "levels_done"}}).empty());
    const double loadedAt = Find(picked.trace, "level.load").at(0)["time"];
    const double doneAt = Find(picked.trace, "popup.show", {{"id", "levels_done"}}).at(0)["time"];

    const double playAt = 1.0, offset = playAt + 0.05 - loadedAt;
    std::string script = "AT " + std::to_string(playAt) + " tap " + kPlay + "\n";
    for (const json& tap : From(picked.trace, "level.load", json::object())) {
        if (tap["event"] != "autoplay") continue;
        const std::string action = tap["action"];
        const std::size_t at = action.find(" at ");
        std::string point = action.substr(at + 4);
        point[point.find(',')] = ' ';
        script += "AT " + std::to_string(static_cast<double>(tap["time"]) + offset) + " tap " + point + "\n";
    }
    const double homeAt = doneAt + offset + 1.5;
    script += "AT " + std::to_string(homeAt) + " tap " + kHome + "\n";
    script += "AT " + std::to_string(homeAt + 3.5) + " tap " + kPlay + "\n";
    Played replayed = PlayScript(folder, "home", script, homeAt + 5);
    ASSERT_EQ(replayed.run.exitCode, 0) << replayed.run.err;
    ASSERT_FALSE(Find(replayed.trace, "popup.show", {{"id", "levels_done"}}).empty()) << "the same answers win again";
    const std::vector<json> afterHome = From(replayed.trace, "channel", {{"name", "Events/OnBackToHome"}});
    ASSERT_FALSE(afterHome.empty());
    EXPECT_EQ(LevelsLoaded(afterHome), std::vector<int>{LevelCount() - 1})
        << "PLAY on the new home screen plays the last level again";
}

}  // namespace

namespace {

// Screen points of the phone profile: the gameplay HUD's pause button and the pause popup's RESUME
// and HOME.
constexpr const char* kPause = "109 2109";
constexpr const char* kResume = "540 1044";
constexpr const char* kPauseHome = "540 878";

std::vector<json> Between(const std::vector<json>& trace, const json& first, const json& last) {
    std::vector<json> lines;
    bool inside = false;
    for (const json& line : trace) {
        if (line == first) inside = true;
        if (inside) lines.push_back(line);
        if (line == last) break;
    }
    return lines;
}

// Inside a level the back key and the HUD's pause button open the pause popup, which stops the
// level's clock; RESUME and the back key close it and the level goes on; HOME goes back to a home
// screen, where the back key opens nothing.
TEST(GameLoopTest, ALevelCanBePausedResumedAndLeftForTheHomeScreen) {
    TempFolder folder;
    const std::string script = std::string("AT 0.5 key back\n") +     // home screen: nothing to pause
                               "AT 1.0 tap " + kPlay + "\n" +         //
                               "AT 2.0 key back\n" +                  // pause
                               "AT 4.0 tap " + kResume + "\n" +       //
                               "AT 5.0 tap " + kPause + "\n" +        // pause
                               "AT 6.0 key back\n" +                  // resume
                               "AT 7.0 key back\n" +                  // pause
                               "AT 8.0 tap " + kPauseHome + "\n" +    //
                               "AT 10.5 key back\n" +                // the new home screen
                               "AT 11.5 tap " + kPlay + "\n";
    Played played = PlayScript(folder, "pause", script, 12.5);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    const std::vector<json> shows = Find(played.trace, "popup.show", {{"id", "pause"}});
    const std::vector<json> hides = Find(played.trace, "popup.hide", {{"id", "pause"}});
    ASSERT_EQ(shows.size(), 3u);
    ASSERT_EQ(hides.size(), 3u);
    const std::vector<json> stops = Find(played.trace, "time.pause", {{"paused", true}});
    const std::vector<json> goes = Find(played.trace, "time.pause", {{"paused", false}});
    ASSERT_EQ(stops.size(), 3u);
    ASSERT_EQ(goes.size(), 3u);
    EXPECT_GT(shows[0]["frame"], Find(played.trace, "level.load").at(0)["frame"]) << "not on the home screen";

    for (std::size_t i = 0; i < shows.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<json> paused = Between(played.trace, shows[i], hides[i]);
        EXPECT_GE(static_cast<int>(hides[i]["frame"]) - static_cast<int>(shows[i]["frame"]), 50);
        EXPECT_NEAR(static_cast<double>(hides[i]["time"]), static_cast<double>(shows[i]["time"]), 0.02)
            << "the game clock stands still while the popup is up";
        EXPECT_EQ(stops[i]["frame"], shows[i]["frame"]);
        EXPECT_EQ(goes[i]["frame"], hides[i]["frame"]);
        EXPECT_TRUE(Find(paused, "channel", {{"name", "Events/OnShowButtonsChoice"}}).empty());
    }
    const std::vector<json> afterResume = From(played.trace, "popup.hide", {{"id", "pause"}});
    EXPECT_FALSE(Find(afterResume, "channel", {{"name", "Events/OnShowButtonsChoice"}}).empty()) << "the level goes on";

    const std::vector<json> afterHome = From(played.trace, "channel", {{"name", "Events/OnBackToHome"}});
    ASSERT_FALSE(afterHome.empty()) << "HOME leaves the level";
    EXPECT_GT(afterHome.front()["frame"], shows[2]["frame"]);
    EXPECT_TRUE(Find(afterHome, "popup.show").empty()) << "the back key on the home screen opens nothing";
    EXPECT_EQ(LevelsLoaded(afterHome), std::vector<int>{0}) << "PLAY on the new home screen works, the clock runs";
}

}  // namespace
