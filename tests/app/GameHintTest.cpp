/*
 * Follows hints and video answers through the trace of an autoplayed run with no wrong answers
 * asked for. A RunSetup says what differs from a plain first run, Play turns it into a command
 * line and returns the trace, and IndexesOf and Between cut out the stretch between two events.
 * Since trace lines are in the order they were written, a check on such a stretch proves what did
 * or did not happen in between. Tests that need other levels or networks edit a ContentCopy first
 * and point the run at it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"
#include "support/TempFolder.h"
#include "tests/app/ContentCopy.h"
#include "tests/app/GameRun.h"
#include "tests/app/TraceLines.h"

// The hint button and the answers that cost a rewarded video, in the shipped game played by
// autoplay over the simulated ad networks of content/ads/.
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using tarn::testing::ContentCopy;
using tarn::testing::Find;
using tarn::testing::GameRun;
using tarn::testing::ReadTrace;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;

struct Played {
    GameRun run;
    std::vector<json> trace;
};

// The defaults give one level on the simulated network without hints; a test sets only what it is
// about.
struct RunSetup {
    std::string content = TARN_SOURCE_DIR "/content";
    std::string network = "simulated_network";
    std::string hintRate = "0";
    std::string levels = "1";
    // Unset: the free hints a first run starts with.
    int freeHints = -1;
    // Set: a bound of game time, for a run that cannot finish.
    std::string seconds;
};

Played Play(const TempFolder& folder, const RunSetup& setup) {
    const fs::path prefs = folder / "prefs.sqlite";
    // Zero is a real value here and is stored; only a negative count leaves the preference unset.
    // The handle is gone at the end of the statement, before the game opens the file.
    if (setup.freeHints >= 0) tarn::PreferenceStore::Open(prefs)->SetInt("free_hints", setup.freeHints);
    const fs::path trace = folder / "out" / "trace.jsonl";
    std::vector<std::string> args = {"--headless", "--content", setup.content, "--ad-network", setup.network,
                                     "--seed", "1", "--prefs", prefs.string(), "--trace", trace.string(), "--autoplay",
                                     "--levels", setup.levels, "--wrong-rate", "0", "--hint-rate", setup.hintRate};
    if (!setup.seconds.empty()) args.insert(args.end(), {"--seconds", setup.seconds});
    Played played{RunGame(folder, args), {}};
    // Without a trace file the list stays empty, so tests check the exit code first and show the
    // run's output.
    if (fs::exists(trace)) played.trace = ReadTrace(trace);
    return played;
}

// The trace lines from index `from` on, up to (not including) `to`.
std::vector<json> Between(const std::vector<json>& trace, std::size_t from, std::size_t to) {
    // Both bounds must lie within the trace with `from` not after `to`. Equal bounds give an empty
    // list.
    return {trace.begin() + static_cast<std::ptrdiff_t>(from), trace.begin() + static_cast<std::ptrdiff_t>(to)};
}

// The indexes come out in rising order, so neighbours in the result bound the stretch between two
// events.
std::vector<std::size_t> IndexesOf(const std::vector<json>& trace, const std::string& event) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i]["event"] == event) found.push_back(i);
    }
    return found;
}

// The search includes the line at `from` itself. An empty string means no tap followed, and that
// fails the callers' prefix checks.
std::string NextTap(const std::vector<json>& trace, std::size_t from) {
    for (std::size_t i = from; i < trace.size(); ++i) {
        if (trace[i]["event"] == "autoplay") return trace[i]["action"];
    }
    return "";
}

// Searching backwards from position 0 can only match at the start, which makes this a prefix test.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(GameHintTest, TheLastFreeHintThenHintsByVideoPointAtTheRightAnswer) {
    TempFolder folder;
    RunSetup setup;
    setup.hintRate = "1";
    setup.levels = "2";
    // One free hint over two levels makes the first hint free and leaves the later ones to be paid
    // for by video.
    setup.freeHints = 1;
    Played played = Play(folder, setup);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out << played.run.err;
    const std::vector<std::size_t> hints = IndexesOf(played.trace, "hint");
    ASSERT_GE(hints.size(), 2u) << "the free hint and at least one by video";
    // Each hint given is announced once on the channel, so the two counts must agree.
    EXPECT_EQ(Find(played.trace, "channel", {{"name", "Events/OnHintButtonChoice"}}).size(), hints.size());

    const std::vector<json> beforeFirst = Between(played.trace, 0, hints[0]);
    EXPECT_TRUE(Find(beforeFirst, "ad", {{"op", "ShowRewardedAd"}}).empty()) << "a free hint costs no video";
    EXPECT_EQ(played.trace[hints[0]]["freeLeft"], 0);
    // The count goes from 1 to 0 and is written once; hints by video must not write it again. The
    // last check of this test confirms the value written.
    EXPECT_EQ(Find(played.trace, "prefs", {{"key", "free_hints"}}).size(), 1u) << "the count left is saved once";

    for (std::size_t i = 1; i < hints.size(); ++i) {
        SCOPED_TRACE("hint " + std::to_string(i + 1));
        // Only the lines strictly between two hints: for hints at 40 and 90 these are 41 to 89.
        // Exactly one video shown and closed there means each later hint had a video of its own.
        const std::vector<json> since = Between(played.trace, hints[i - 1] + 1, hints[i]);
        EXPECT_EQ(Find(since, "ad", {{"op", "ShowRewardedAd"}}).size(), 1u);
        EXPECT_EQ(Find(since, "ad", {{"hook", "OnAdHiddenEvent"}, {"format", "REWARDED"}}).size(), 1u)
            << "given once the video is closed";
    }
    for (std::size_t hint : hints) EXPECT_TRUE(StartsWith(NextTap(played.trace, hint), "tap right answer")) << hint;
    EXPECT_TRUE(Find(played.trace, "stage.result", {{"correct", false}}).empty()) << "autoplay follows the hand";
    EXPECT_FALSE(Find(played.trace, "prefs", {{"key", "free_hints"}, {"value", "0"}}).empty());
}

TEST(GameHintTest, AHintVideoThatCannotBeWatchedGivesNoHintAndTheLevelPlaysOn) {
    TempFolder folder;
    RunSetup setup;
    setup.network = "rewarded_video_fails";
    setup.hintRate = "1";
    setup.levels = "2";
    // With no free hints left, the very first hint has to be asked for by video.
    setup.freeHints = 0;
    Played played = Play(folder, setup);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out << played.run.err;
    EXPECT_FALSE(Find(played.trace, "hint.video_failed").empty()) << "a hint was asked for by video";
    EXPECT_TRUE(Find(played.trace, "hint").empty());
    EXPECT_TRUE(Find(played.trace, "channel", {{"name", "Events/OnHintButtonChoice"}}).empty());
    EXPECT_EQ(Find(played.trace, "level.result", {{"won", true}}).size(), 2u) << "time runs on after a failed video";
    // After each failure the next tap must be an answer, not the hint button again, or autoplay
    // could go round in circles on a network whose videos fail.
    for (std::size_t failed : IndexesOf(played.trace, "hint.video_failed")) {
        EXPECT_TRUE(StartsWith(NextTap(played.trace, failed), "tap right answer")) << "the hint is not asked for again";
    }
}

// A copy of the content whose first level's first right answer costs a video.
void MakeFirstRightAnswerAVideo(const ContentCopy& content) {
    // ASSERT and FAIL need a function that returns void, and they leave only this helper, with the
    // test marked as failed.
    json level = content.Read("Levels/Level_01.json");
    ASSERT_FALSE(level["stages"].empty());
    for (json& answer : level["stages"][0]["answers"]) {
        // An answer without a "right" entry counts as wrong. The loop holds references, so the
        // change lands in `level`, which is written back whole.
        if (answer.value("right", false)) {
            answer["video"] = true;
            content.Write("Levels/Level_01.json", level);
            return;
        }
    }
    FAIL() << "Level_01's first stage has no right answer";
}

// A network of the copy whose rewarded videos always load and show: a video answer waits for one.
void AddAlwaysFillingNetwork(const ContentCopy& content) {
    // Starts from the simulated network and changes two rates, so the rest behaves as shipped. The
    // file's name is what the run is given as its ad network.
    json network = content.Read("ads/simulated_network.json");
    network["fields"]["rewarded"]["fillRate"] = 1.0;
    network["fields"]["rewarded"]["displayFailureRate"] = 0.0;
    content.Write("ads/always_fills.json", network);
}

TEST(GameHintTest, AVideoAnswerIsTakenOnceItsVideoIsClosed) {
    ContentCopy content;
    MakeFirstRightAnswerAVideo(content);
    AddAlwaysFillingNetwork(content);
    RunSetup setup;
    setup.content = content.root().string();
    setup.network = "always_fills";
    Played played = Play(content.folder(), setup);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out << played.run.err;
    const std::vector<std::size_t> watched = IndexesOf(played.trace, "answer.video_watched");
    ASSERT_EQ(watched.size(), 1u);
    // The ask that was watched.
    std::size_t asked = watched[0];
    // Walks back from the watched line to the nearest request: with requests at 20 and 50 and the
    // video watched at 70 it stops at 50. Lines without these entries read as empty text. If there
    // is no request it ends at index 0, which the next assertion catches.
    while (asked > 0 && !(played.trace[asked].value("event", "") == "ad" && played.trace[asked].value("op", "") == "ShowRewardedAd"))
        --asked;
    ASSERT_EQ(played.trace[asked].value("op", ""), "ShowRewardedAd");
    // Starts at the request and stops before the watched line, so the answer may not appear here
    // and the closing of the video must.
    const std::vector<json> during = Between(played.trace, asked, watched[0]);
    EXPECT_TRUE(Find(during, "channel", {{"name", "Events/OnButtonAnswerClicked"}}).empty()) << "nothing is answered meanwhile";
    EXPECT_EQ(Find(during, "ad", {{"hook", "OnAdHiddenEvent"}, {"format", "REWARDED"}}).size(), 1u);
    const std::vector<json> channels = Find(Between(played.trace, watched[0], played.trace.size()), "channel");
    ASSERT_FALSE(channels.empty());
    EXPECT_EQ(channels.front()["name"], "Events/OnButtonAnswerClicked") << "the answer follows the video";
    // The level's time (a stage's countdown with it) holds while the video plays.
    EXPECT_NEAR(channels.front()["time"].get<double>(), played.trace[asked]["time"].get<double>(), 0.02);
    // As many resumes as pauses, so no pause is left standing at the end.
    EXPECT_EQ(Find(played.trace, "time.pause", {{"paused", true}}).size(), Find(played.trace, "time.pause", {{"paused", false}}).size());
    EXPECT_EQ(Find(played.trace, "stage.result", {{"stage", 1}, {"correct", true}}).size(), 1u);
    EXPECT_EQ(Find(played.trace, "level.result", {{"won", true}}).size(), 1u);
}

TEST(GameHintTest, AVideoAnswerWhoseVideoCannotBeWatchedIsGivenSoNoPlayerIsStuck) {
    ContentCopy content;
    MakeFirstRightAnswerAVideo(content);
    RunSetup setup;
    setup.content = content.root().string();
    // The rewarded video fails on this network, so the answer can only come through the failure
    // path.
    setup.network = "rewarded_video_fails";
    Played played = Play(content.folder(), setup);
    ASSERT_EQ(played.run.exitCode, 0) << "the level is won without any video" << played.run.out << played.run.err;
    const std::vector<std::size_t> failed = IndexesOf(played.trace, "answer.video_failed");
    ASSERT_FALSE(failed.empty()) << played.run.out;
    // The answer must wait for the first failure; it may not be taken while the video is still
    // being asked for.
    EXPECT_TRUE(Find(Between(played.trace, 0, failed[0]), "channel", {{"name", "Events/OnButtonAnswerClicked"}}).empty());
    EXPECT_TRUE(Find(played.trace, "answer.video_watched").empty());
    const std::vector<json> channels = Find(Between(played.trace, failed[0], played.trace.size()), "channel");
    ASSERT_FALSE(channels.empty());
    // The first channel message after the failure has to be the answer, with nothing else sent
    // before it.
    EXPECT_EQ(channels.front()["name"], "Events/OnButtonAnswerClicked") << "the answer is given at once";
    EXPECT_EQ(Find(played.trace, "stage.result", {{"stage", 1}, {"correct", true}}).size(), 1u);
    EXPECT_EQ(Find(played.trace, "stage.result", {{"correct", false}}).size(), 0u);
}

}  // namespace
