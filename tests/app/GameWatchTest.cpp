#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"
#include "tests/app/ContentCopy.h"
#include "tests/app/GameRun.h"
#include "tests/app/TraceLines.h"

namespace {

using json = nlohmann::json;
using tarn::testing::ContentCopy;
using tarn::testing::Find;
using tarn::testing::ReadFileBytes;
using tarn::testing::ReadTrace;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;

// The game running on by itself while the test edits its content; stopped at the end.
class RunningGame {
public:
    RunningGame(const TempFolder& folder, const std::vector<std::string>& args) : _folder(folder) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (folder / "stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (folder / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> strings = {TARN_GAME_BINARY};
        strings.insert(strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : strings)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            _pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningGame() { Stop(); }

    // Waits until stdout holds `text`; false if it does not come in time or the game ended.
    bool WaitForOutput(const std::string& text, int count = 1) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            const std::string out = ReadFileBytes(_folder / "stdout.txt");
            int seen = 0;
            for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
                ++seen;
            if (seen >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Ends the run as its window closing would: the trace is complete afterwards.
    void Stop() {
        if (_pid <= 0)
            return;
        kill(_pid, SIGINT);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = 0;
    }

private:
    const TempFolder& _folder;
    pid_t _pid = 0;
};

TEST(GameWatchTest, ASavedLevelRestartsAtItsStageAndAFaultyOneIsShownAndNotApplied) {
    ContentCopy content;
    const TempFolder& folder = content.folder();
    RunningGame game(folder, {"--headless", "--watch", "--level", "2", "--stage", "1", "--content",
                              content.root().string(), "--prefs", (folder / "prefs.sqlite").string(),
                              "--trace", (folder / "trace.jsonl").string(), "--seconds", "100000"});
    ASSERT_TRUE(game.WaitForOutput("playing level 2 from stage 1")) << ReadFileBytes(folder / "stderr.txt");

    // A sound step added to the first stage's situation: it plays once the level restarts.
    json level = content.Read("Levels/Level_02.json");
    level["stages"][0]["situation"].push_back({{"at", 0.1}, {"sound", "whoosh"}});
    content.Write("Levels/Level_02.json", level);
    ASSERT_TRUE(game.WaitForOutput("Levels/Level_02.json reloaded")) << ReadFileBytes(folder / "stderr.txt");

    // A picture the level shows, saved again: it is read again.
    const std::string background = level["background"];
    tarn::testing::WriteFileBytes(content.root() / background,
                                  ReadFileBytes(content.root() / background) + "\n");
    ASSERT_TRUE(game.WaitForOutput(background + " reloaded")) << ReadFileBytes(folder / "stdout.txt");

    level["stages"][0]["answers"][0]["rihgt"] = true;
    content.Write("Levels/Level_02.json", level);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadFileBytes(folder / "stderr.txt").find("was not applied") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    game.Stop();

    const std::string err = ReadFileBytes(folder / "stderr.txt");
    EXPECT_NE(
        err.find("Levels/Level_02.json was not applied:\n  Levels/Level_02.json:/stages/0/answers/0/rihgt: "
                 "unknown key 'rihgt'"),
        std::string::npos)
        << err;
    const auto trace = ReadTrace(folder / "trace.jsonl");
    const auto reloads = Find(trace, "content.reload", {{"file", "Levels/Level_02.json"}});
    ASSERT_EQ(reloads.size(), 2u);
    EXPECT_EQ(reloads[0]["applied"], true);
    EXPECT_EQ(reloads[1]["applied"], false);
    // Before the reload the level played without the sound; after it the level started again at
    // its first stage and played it.
    std::size_t reloadAt = 0, sound = 0, restartedAt = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i] == reloads[0])
            reloadAt = i;
        if (trace[i]["event"] == "stage.start" && reloadAt && !restartedAt)
            restartedAt = i;
        if (trace[i]["event"] == "audio.play" &&
            trace[i].value("clip", "").find("whoosh") != std::string::npos)
            sound = i;
    }
    EXPECT_GT(reloadAt, 0u);
    ASSERT_GT(restartedAt, reloadAt);
    EXPECT_EQ(trace[restartedAt]["stage"], 1);
    EXPECT_GT(sound, restartedAt);
}

TEST(GameWatchTest, ASavedPopupIsMadeAgainAndAnOpenOneReopens) {
    ContentCopy content;
    const TempFolder& folder = content.folder();
    // The back key opens the pause popup as soon as the level plays: long before the watcher first
    // looks at the folder, a fifth of a second of real time after the start.
    tarn::testing::WriteFileBytes(folder / "back.txt", "AT 0.2 key back\n");
    RunningGame game(
        folder, {"--headless", "--watch", "--level", "1", "--content", content.root().string(), "--prefs",
                 (folder / "prefs.sqlite").string(), "--script", (folder / "back.txt").string(), "--trace",
                 (folder / "trace.jsonl").string(), "--seconds", "100000"});
    ASSERT_TRUE(game.WaitForOutput("playing level 1 from stage 1")) << ReadFileBytes(folder / "stderr.txt");
    content.Replace("Prefab/Popup/PausePopup.json", "\"popupId\": \"pause\",", "\"popupId\": \"pause\", ");
    ASSERT_TRUE(game.WaitForOutput("Prefab/Popup/PausePopup.json reloaded"))
        << ReadFileBytes(folder / "stderr.txt");
    // The old popup closes over a few frames after the reload: a slow build (the sanitizers) may
    // not have got there yet when the line is printed.
    const std::string closedAfterReload = "\"content.reload\"";
    for (int wait = 0; wait < 200; ++wait) {
        const std::string written = ReadFileBytes(folder / "trace.jsonl");
        const std::size_t reload = written.find(closedAfterReload);
        if (reload != std::string::npos && written.find("\"popup.closed\"", reload) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    game.Stop();

    const auto trace = ReadTrace(folder / "trace.jsonl");
    std::vector<std::string> after;
    bool reloaded = false;
    for (const auto& line : trace) {
        reloaded = reloaded || line["event"] == "content.reload";
        const std::string event = line["event"];
        if (reloaded && (event.starts_with("popup.") || event == "time.pause" || event == "level.load"))
            after.push_back(event +
                            (line.contains("paused") ? std::string(line["paused"] ? " on" : " off") : ""));
    }
    // Closed the usual way (the level's time given back) and opened anew (held again); the level
    // in play is not restarted.
    EXPECT_EQ(after, (std::vector<std::string>{"time.pause off", "popup.hide", "time.pause on", "popup.show",
                                               "popup.closed"}));
}

TEST(GameWatchTest, TheAskedLevelAndStageMustExist) {
    TempFolder folder;
    const auto run =
        RunGame(folder, {"--headless", "--level", "99", "--prefs", (folder / "prefs.sqlite").string()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("--level 99: there is no level 99"), std::string::npos) << run.err;
    const auto stageless = RunGame(folder, {"--headless", "--stage", "2"});
    EXPECT_EQ(stageless.exitCode, 2);
    EXPECT_NE(stageless.err.find("--stage requires --level"), std::string::npos) << stageless.err;
}

}  // namespace
