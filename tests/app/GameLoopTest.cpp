#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Image.h"
#include "support/ShippedLevels.h"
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
constexpr const char* kSettings = "123 409";

// How many levels the shipped game has.
int LevelCount() { return static_cast<int>(tarn::testing::LevelFiles().size()); }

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
        // The level's start, win and loss are reported every time, with parameters; milestones have none.
        if (name.rfind("level_", 0) == 0 && line["params"].empty()) ++sent[name];
    }
    return sent;
}

// The preference file as an earlier run or a hand edit left it: integers by key, written straight
// into the file so that they may be wider than an int.
void WritePrefs(const fs::path& file, const std::vector<std::pair<std::string, long long>>& values) {
    tarn::PreferenceStore::Open(file).reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    for (const auto& [key, value] : values) {
        const std::string sql = "REPLACE INTO prefs(key, kind, value) VALUES('" + key + "', 1, " + std::to_string(value) + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
}

// The seconds the ad manager holds interstitials back after one closed while `lastLevel` was saved:
// its authored cooldown table, else its default.
double InterstitialCooldown(int lastLevel) {
    const json manager = json::parse(tarn::testing::ReadFileBytes(TARN_SOURCE_DIR "/content/Prefab/AdvertisementsManager.json"));
    std::optional<json> table;
    auto search = [&](auto&& self, const json& node) -> void {
        if (table || !node.is_structured()) return;
        if (node.is_object() && node.contains("_arrCooldownInterstitialDatas")) {
            table = node["_arrCooldownInterstitialDatas"];
            return;
        }
        for (const json& child : node) self(self, child);
    };
    search(search, manager);
    if (table) {
        for (const json& row : *table) {
            if (row.value("minLevel", 0) <= lastLevel && lastLevel <= row.value("maxLevel", 0)) return row.value("cooldown", 0.0);
        }
    }
    return 20.0;
}

// Whether a level of the shipped content has a right answer that costs a video: autoplay cannot win
// that stage without watching it.
bool ContentHasRightVideoAnswer() {
    for (const fs::path& file : tarn::testing::LevelFiles()) {
        const json level = tarn::testing::ReadLevelFile(file);
        for (const json& stage : level.value("stages", json::array())) {
            for (const json& answer : stage.value("answers", json::array())) {
                if (answer.value("right", false) && answer.value("video", false)) return true;
            }
        }
    }
    return false;
}

std::string CaptureName(int level) { return (level < 10 ? "level_0" : "level_") + std::to_string(level) + ".png"; }

// The values the game saved under `key`, in order.
std::vector<std::string> Saved(const std::vector<json>& trace, const std::string& key) {
    std::vector<std::string> values;
    for (const json& line : Find(trace, "prefs", {{"key", key}})) values.push_back(line["value"]);
    return values;
}

// One run over every level of the shipped content, with mistakes, hints and whatever ads come.
TEST(GameLoopTest, AutoplayWinsEveryLevelThroughWrongAnswersSecondChancesAndAds) {
    TempFolder folder;
    Played played = Play(folder, "autoplay", {"--autoplay", "--wrong-rate", "0.3", "--hint-rate", "0.3"});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out << played.run.err;
    const std::size_t levels = static_cast<std::size_t>(LevelCount());
    ASSERT_GE(levels, 3u);
    // A lost level is replayed from its start, so a level may load again straight after itself.
    std::vector<int> loaded = LevelsLoaded(played.trace);
    loaded.erase(std::unique(loaded.begin(), loaded.end()), loaded.end());
    EXPECT_EQ(loaded, AllLevels());
    for (int index = 0; index < LevelCount(); ++index) {
        EXPECT_EQ(Find(played.trace, "level.result", {{"index", index}, {"won", true}}).size(), 1u) << "level index " << index;
    }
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
        const fs::path capture = folder / "autoplay" / "captures" / CaptureName(level);
        EXPECT_TRUE(fs::exists(capture)) << capture;
    }

    // Every stage of every level started and was answered right, each result in the stage in play.
    std::map<int, std::set<int>> started, answeredRight;
    std::optional<std::pair<int, int>> inPlay;
    for (const json& line : played.trace) {
        if (line["event"] == "stage.start") {
            inPlay = {line["level"], line["stage"]};
            started[inPlay->first].insert(inPlay->second);
        } else if (line["event"] == "stage.result") {
            const std::pair<int, int> stage{line["level"], line["stage"]};
            EXPECT_EQ(inPlay, stage) << line.dump();
            if (line["correct"] == true) answeredRight[stage.first].insert(stage.second);
        }
    }
    EXPECT_EQ(started.size(), levels);
    for (const auto& [level, stages] : started) {
        EXPECT_EQ(*stages.rbegin(), static_cast<int>(stages.size())) << "level " << level << " starts its stages from 1 on";
        EXPECT_EQ(answeredRight[level], stages) << "level " << level;
    }

    // The level's start, win and loss reach analytics every time, naming the level.
    EXPECT_EQ(Find(played.trace, "analytics", {{"name", "level_start"}}).size(), LevelsLoaded(played.trace).size());
    EXPECT_EQ(Find(played.trace, "analytics", {{"name", "level_lose"}}).size(),
              Find(played.trace, "level.result", {{"won", false}}).size());
    std::set<int> won;
    for (const json& line : Find(played.trace, "analytics", {{"name", "level_win"}})) {
        won.insert(static_cast<int>(line["params"]["level"].get<double>()));
    }
    std::set<int> levelNumbers;
    for (const auto& entry : started) levelNumbers.insert(entry.first);
    EXPECT_EQ(won, levelNumbers);

    // No interstitial closer to the one before than the cooldown in force when that one closed.
    int lastLevel = 0;
    std::optional<double> closedAt;
    double cooldown = 0;
    for (const json& line : played.trace) {
        if (line["event"] == "prefs" && line["key"] == "last_level") lastLevel = std::stoi(line["value"].get<std::string>());
        if (line["event"] != "ad") continue;
        const double time = line["time"];
        const bool shown = line.value("op", "") == "ShowInterstitial" ||
                           (line.value("hook", "") == "OnAdDisplayedEvent" && line.value("format", "") == "INTER");
        if (line.value("hook", "") == "OnAdHiddenEvent" && line.value("format", "") == "INTER") {
            closedAt = time;
            cooldown = InterstitialCooldown(lastLevel);
        } else if (shown && closedAt) {
            EXPECT_GE(time - *closedAt + 0.05, cooldown) << "an interstitial at " << time << " s";
        }
    }

    EXPECT_FALSE(Find(played.trace, "hint").empty()) << "a hint was taken";
    if (ContentHasRightVideoAnswer()) {
        EXPECT_FALSE(Find(played.trace, "answer.video_watched").empty()) << "a video answer was taken";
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

// The second part quits on "Level complete!" before NEXT: at a time between the panel opening and
// the NEXT autoplay took in the first run.
TEST(GameLoopTest, TheSavedLevelSurvivesARestartEvenFromTheWinPanelAndMilestonesAreSentOnce) {
    TempFolder folder;
    Played first = Play(folder, "first", {"--autoplay", "--levels", "1", "--analytics", (folder / "events.sqlite").string()});
    ASSERT_EQ(first.run.exitCode, 0) << first.run.err;
    EXPECT_EQ(LevelsLoaded(first.trace), std::vector<int>{0});
    EXPECT_FALSE(Find(first.trace, "prefs", {{"key", "last_level"}, {"value", "1"}}).empty())
        << "the win saves the level to play next";

    Played second = Play(folder, "second", {"--autoplay", "--levels", "1", "--analytics", (folder / "events.sqlite").string()});
    ASSERT_EQ(second.run.exitCode, 0) << second.run.err;
    ASSERT_FALSE(LevelsLoaded(second.trace).empty());
    EXPECT_EQ(LevelsLoaded(second.trace).front(), 1) << "the relaunched game goes on from the saved level";
    EXPECT_TRUE(Milestones(second.trace).count("level_01_1") == 0) << "sent by the first run already";
    EXPECT_EQ(Milestones(second.trace).count("level_02_1"), 1u);

    const std::vector<json> shown = Find(first.trace, "popup.show", {{"id", "level_completed"}});
    const std::vector<json> next = Find(first.trace, "autoplay");
    ASSERT_FALSE(shown.empty());
    ASSERT_FALSE(next.empty());
    ASSERT_NE(next.back()["action"].get<std::string>().find("NextButton"), std::string::npos);
    const double quitAt = (shown[0]["time"].get<double>() + next.back()["time"].get<double>()) / 2;
    TempFolder closing;
    Played closed = Play(closing, "closed", {"--autoplay", "--seconds", std::to_string(quitAt)});
    ASSERT_EQ(closed.run.exitCode, 0) << closed.run.err;
    ASSERT_FALSE(Find(closed.trace, "popup.show", {{"id", "level_completed"}}).empty()) << "quit on the panel";
    EXPECT_TRUE(Find(closed.trace, "channel", {{"name", "Events/OnPlayNextLevel"}}).empty()) << "before NEXT";
    EXPECT_EQ(Saved(closed.trace, "last_level"), std::vector<std::string>{"1"});
    Played again = PlayScript(closing, "again", std::string("AT 1.0 tap ") + kPlay + "\n", 2.5);
    ASSERT_EQ(again.run.exitCode, 0) << again.run.err;
    EXPECT_EQ(LevelsLoaded(again.trace), std::vector<int>{1}) << "level 2, not the won level again";
}

}  // namespace

namespace {

// Replaying an earlier level from the list does not take the player's progress back: the furthest
// level reached stays, and PLAY after a relaunch goes on from there.
TEST(GameLoopTest, AutoplayPicksALevelFromTheLevelListFirstAndTheProgressStays) {
    TempFolder folder;
    WritePrefs(folder / "prefs.sqlite", {{"last_level", 3}, {"furthest_level", 3}});
    Played played = Play(folder, "pick", {"--autoplay", "--pick-level", "2", "--levels", "1"});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    EXPECT_FALSE(Find(played.trace, "popup.show", {{"id", "level_list"}}).empty());
    EXPECT_EQ(LevelsLoaded(played.trace), std::vector<int>{1}) << "level 2 is index 1; nothing else was started";
    EXPECT_EQ(Saved(played.trace, "last_level"), (std::vector<std::string>{"1", "2"})) << "the pick, then the win";
    EXPECT_TRUE(Saved(played.trace, "furthest_level").empty()) << "never lowered";

    Played again = PlayScript(folder, "again", std::string("AT 1.0 tap ") + kPlay + "\n", 2.5);
    ASSERT_EQ(again.run.exitCode, 0) << again.run.err;
    EXPECT_EQ(LevelsLoaded(again.trace), std::vector<int>{3});
}

// Level 10's row is the one the list's view cuts through at its bottom edge: autoplay drags the
// list up to it rather than back towards the top.
TEST(GameLoopTest, AutoplayPicksALevelWhoseRowTheListCutsOff) {
    if (LevelCount() < 12) GTEST_SKIP() << "the list needs a fourth row";
    TempFolder folder;
    Played played = Play(folder, "cut", {"--autoplay", "--pick-level", "10", "--levels", "1"});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    EXPECT_EQ(LevelsLoaded(played.trace), std::vector<int>{9});
}

}  // namespace

namespace {

// After the last level the "levels_done" popup's HOME goes back to the home screen, whose PLAY works
// again: every level is done, so it opens the level list. The answers are the ones autoplay gave in
// a first run, at the same times after the load.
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
    // A store at the last level, as the pick left it before that win.
    TempFolder replay;
    WritePrefs(replay / "prefs.sqlite", {{"last_level", LevelCount() - 1}});
    Played replayed = PlayScript(replay, "home", script, homeAt + 5);
    ASSERT_EQ(replayed.run.exitCode, 0) << replayed.run.err;
    ASSERT_FALSE(Find(replayed.trace, "popup.show", {{"id", "levels_done"}}).empty()) << "the same answers win again";
    const std::vector<json> afterHome = From(replayed.trace, "channel", {{"name", "Events/OnBackToHome"}});
    ASSERT_FALSE(afterHome.empty());
    EXPECT_TRUE(LevelsLoaded(afterHome).empty()) << "every level is done: PLAY plays none of them again";
    EXPECT_FALSE(Find(afterHome, "popup.show", {{"id", "level_list"}}).empty()) << "PLAY opens the level list";
}

}  // namespace

namespace {

// A damaged or hand-edited store: PLAY still starts a level, the nearest one, and the fault is told
// once in a warning that names the key.
TEST(GameLoopTest, ASavedLevelOutsideTheListPlaysTheNearestLevelWithOneWarning) {
    struct Case {
        long long saved;
        int loaded;
    };
    const int last = LevelCount() - 1;
    for (const Case& c : {Case{-5, 0}, Case{-4294967296LL, 0}, Case{99, last}, Case{4294967298LL, last}}) {
        SCOPED_TRACE(c.saved);
        TempFolder folder;
        WritePrefs(folder / "prefs.sqlite", {{"last_level", c.saved}});
        Played played = PlayScript(folder, "damaged", std::string("AT 1.0 tap ") + kPlay + "\n", 2.5);
        ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
        EXPECT_EQ(LevelsLoaded(played.trace), std::vector<int>{c.loaded});
        int warnings = 0;
        for (const json& line : Find(played.trace, "log", {{"level", "warning"}})) {
            warnings += line["text"].get<std::string>().find("'last_level'") != std::string::npos;
        }
        EXPECT_EQ(warnings, 1);
        ASSERT_FALSE(Saved(played.trace, "last_level").empty());
        EXPECT_EQ(Saved(played.trace, "last_level").front(), std::to_string(c.loaded));
    }
}

// Once every level is done, PLAY offers the level list instead of replaying the last level; stores
// from before the furthest level was kept tell it by their completed flag. Autoplay, finding the
// list opened by PLAY, plays level 1 again.
TEST(GameLoopTest, PlayAfterEveryLevelIsDoneOpensTheLevelList) {
    const long long count = LevelCount();
    {
        TempFolder folder;
        WritePrefs(folder / "prefs.sqlite", {{"last_level", count}, {"furthest_level", count}});
        Played played = PlayScript(folder, "done", std::string("AT 1.0 tap ") + kPlay + "\n", 2.0);
        ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
        EXPECT_TRUE(LevelsLoaded(played.trace).empty());
        EXPECT_FALSE(Find(played.trace, "popup.show", {{"id", "level_list"}}).empty());
    }
    TempFolder folder;
    WritePrefs(folder / "prefs.sqlite", {{"last_level", count - 1}, {"completed_all_levels", 1}});
    Played played = Play(folder, "older", {"--scene", "Home", "--autoplay", "--levels", "1"});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    EXPECT_FALSE(Find(played.trace, "popup.show", {{"id", "level_list"}}).empty());
    EXPECT_EQ(LevelsLoaded(played.trace), std::vector<int>{0});
}

// Settings closed with Back and PLAY tapped 0.05 s later, while the panel fades out: the level's
// load leaves the fade alone, so the panel still closes instead of staying over the level.
TEST(GameLoopTest, APopupClosingWhileALevelLoadsStillCloses) {
    TempFolder folder;
    const std::string script = std::string("AT 1.0 tap ") + kSettings + "\nAT 2.0 key back\nAT 2.05 tap " + kPlay + "\n";
    Played played = PlayScript(folder, "settings", script, 3.0);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    const std::vector<json> afterHide = From(played.trace, "popup.hide", {{"id", "settings"}});
    ASSERT_FALSE(afterHide.empty());
    const std::vector<json> afterLoad = From(afterHide, "level.load", json::object());
    ASSERT_FALSE(afterLoad.empty()) << "PLAY came through during the fade";
    EXPECT_FALSE(Find(afterLoad, "popup.closed", {{"id", "settings"}}).empty());
}

// The loading screen's bar is seen full before the home screen covers it: a capture half way
// through the load shows it partly filled, one just before the home screen comes in shows it full.
TEST(GameLoopTest, TheLoadingBarReachesFullBeforeTheHomeScreen) {
    const json list = json::parse(tarn::testing::ReadFileBytes(TARN_SOURCE_DIR "/content/SceneList.json"));
    const json loading = json::parse(tarn::testing::ReadFileBytes(TARN_SOURCE_DIR "/content/Scenes/Loading.json"));
    double startAt = 0;
    for (const json& root : loading["roots"]) {
        for (const json& component : root.value("components", json::array())) {
            if (component["type"] == "InvokeCallbackList") startAt = component["fields"]["_delayed"];
        }
    }
    const double readAt = startAt + list["fields"]["asyncLoadSeconds"].get<double>();
    TempFolder folder;
    const fs::path half = folder / "half.png", full = folder / "full.png";
    Played played = Play(folder, "loading",
                         {"--seconds", std::to_string(readAt + 1), "--screenshot-at",
                          std::to_string((startAt + readAt) / 2) + ":" + half.string(), "--screenshot-at",
                          std::to_string(readAt + 0.35) + ":" + full.string()});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    // The bar's middle row, near its left and its right end, on the 1080x2400 phone screen.
    auto filled = [](const tarn::Image& image, int x) {
        const tarn::Rgba8 pixel = image.At(x, 1478);
        return pixel.g > pixel.r + 40 && pixel.g > pixel.b + 40;
    };
    std::optional<tarn::Image> halfImage = tarn::Image::Load(half.string());
    std::optional<tarn::Image> fullImage = tarn::Image::Load(full.string());
    ASSERT_TRUE(halfImage && fullImage) << played.run.out;
    EXPECT_TRUE(filled(*halfImage, 300));
    EXPECT_FALSE(filled(*halfImage, 780));
    EXPECT_TRUE(filled(*fullImage, 300));
    EXPECT_TRUE(filled(*fullImage, 780));
}

}  // namespace

namespace {

// Screen points of the phone profile: the gameplay HUD's pause button and the pause popup's RESUME
// and HOME.
constexpr const char* kPause = "109 2032";
constexpr const char* kResume = "540 1447";
constexpr const char* kPauseHome = "540 1291";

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
        // The MREC fills the room left below the panel, and goes with it.
        EXPECT_EQ(Find(played.trace, "ad", {{"op", "ShowMRec"}, {"frame", shows[i]["frame"]}}).size(), 1u);
        EXPECT_EQ(Find(played.trace, "ad", {{"op", "HideMRec"}, {"frame", hides[i]["frame"]}}).size(), 1u);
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

namespace {

// The game left at 4 s and come back to `away` seconds later, with both notifications a phone
// sends each way; `playing` taps PLAY first.
Played LeaveAndReturn(const TempFolder& folder, bool playing, double away) {
    const double back = 4 + away;
    std::string script = playing ? std::string("AT 1.0 tap ") + kPlay + "\n" : std::string();
    script += "AT 4 focus false\nAT 4.05 pause true\nAT " + std::to_string(back) + " pause false\nAT " +
              std::to_string(back + 0.05) + " focus true\n";
    return PlayScript(folder, "away", script, back + 1);
}

}  // namespace

TEST(GameLoopTest, ALevelLeftForAWhileComesBackPausedAndTheHomeScreenAsItWas) {
    struct Case {
        const char* name;
        bool playing;
        double away;
        std::size_t pauses;
    };
    for (const Case& c : {Case{"a level, a glance away", true, 1, 0}, Case{"a level, away for a while", true, 4, 1},
                          Case{"the home screen", false, 4, 0}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        Played played = LeaveAndReturn(folder, c.playing, c.away);
        ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
        const std::vector<json> shows = Find(played.trace, "popup.show", {{"id", "pause"}});
        EXPECT_EQ(shows.size(), c.pauses);
        if (!shows.empty()) {
            EXPECT_GE(static_cast<double>(shows.front()["time"]), 4 + c.away) << "on the return";
        }
        int measured = 0;
        for (const json& line : Find(played.trace, "log")) measured += line["text"].get<std::string>().rfind("Time in Background: ", 0) == 0;
        EXPECT_EQ(measured, 2) << "each return notification measures the absence";
    }
}
