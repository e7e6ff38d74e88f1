/*
 * Each test runs the game for one level on an ad network picked for the situation it needs, then
 * checks the trace that run wrote. PlayOneLevel returns the run with its trace, Find filters lines
 * by event and fields, and From cuts the trace at an event. Order is often proved by size: a cut
 * is the tail of a longer list, so equal counts of an event mean none of it came before the cut.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"
#include "support/TempFolder.h"
#include "tests/app/GameRun.h"
#include "tests/app/TraceLines.h"

// The shipped game over the ad networks of content/ads/, played by autoplay and judged by its trace.
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using tarn::testing::Find;
using tarn::testing::GameRun;
using tarn::testing::ReadTrace;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Played {
    GameRun run;
    std::vector<json> trace;
};

// One autoplayed level of the shipped game on the ad network `network`.
Played PlayOneLevel(const TempFolder& folder, const std::string& network, const std::string& seed, const std::string& wrongRate) {
    const fs::path trace = folder / "out" / "trace.jsonl";
    // The preferences live in the test's folder, so a value stored there before this call is what
    // the game starts with.
    Played played{RunGame(folder, {"--headless", "--content", TARN_SOURCE_DIR "/content", "--ad-network", network, "--seed", seed,
                                   "--prefs", (folder / "prefs.sqlite").string(), "--trace", trace.string(), "--autoplay",
                                   "--levels", "1", "--wrong-rate", wrongRate}),
                  {}};
    // With no trace file the list stays empty, and the checks on the run then fail with its output
    // instead of the read failing first.
    if (fs::exists(trace)) played.trace = ReadTrace(trace);
    return played;
}

// The events from the first one matching `event` and `fields` on.
std::vector<json> From(const std::vector<json>& trace, const std::string& event, const json& fields) {
    for (std::size_t i = 0; i < trace.size(); ++i) {
        // Wrapping the one line in a list leaves the matching to Find. The matching line is kept
        // as the first of the result: a match at index 3 of 10 lines returns 7. Callers rely on
        // this when they read the event's time from front().
        if (!Find({trace[i]}, event, fields).empty()) return {trace.begin() + static_cast<std::ptrdiff_t>(i), trace.end()};
    }
    // No match gives an empty list, so callers assert that it is not empty before they use
    // front().
    return {};
}

// Only won results are counted, so a lost attempt before the win does not matter.
void ExpectOneLevelWon(const Played& played) {
    EXPECT_EQ(played.run.exitCode, 0) << played.run.out << played.run.err;
    EXPECT_TRUE(Contains(played.run.out, "autoplay: done after 1 level won")) << played.run.out;
    EXPECT_EQ(Find(played.trace, "level.result", {{"won", true}}).size(), 1u);
}

TEST(GameAdsTest, AVideoThatFailsToDisplaySaysSoAndAutoplayReplaysTheLevel) {
    TempFolder folder;
    Played played = PlayOneLevel(folder, "rewarded_video_fails", "1", "0.5");
    ExpectOneLevelWon(played);
    const std::vector<json> afterFailure = From(played.trace, "ad", {{"hook", "OnAdDisplayFailedEvent"}, {"format", "REWARDED"}});
    ASSERT_FALSE(afterFailure.empty()) << "the second chance was offered and its video asked for";
    EXPECT_TRUE(Find(played.trace, "log", {{"text", "Ad not ready"}}).empty()) << "WATCH is never pressed without a video";
    // The popup stays up after the failure, and its REPLAY is what goes on.
    const std::vector<json> taps = Find(afterFailure, "autoplay");
    ASSERT_FALSE(taps.empty());
    EXPECT_TRUE(Contains(taps.front()["action"].get<std::string>(), "tap ReplayButton")) << taps.front().dump();
    const std::vector<json> hides = Find(afterFailure, "popup.hide", {{"id", "second_chance"}});
    ASSERT_FALSE(hides.empty());
    EXPECT_GT(hides.front()["time"].get<double>(), afterFailure.front()["time"].get<double>() + 1.0)
        << "it is not closed by the failure";
    const std::vector<json> closed = From(afterFailure, "popup.hide", {{"id", "second_chance"}});
    // Both lists run to the end of the trace, the second from the popup's closing. One click after
    // the closing gives 1 and 1; a further click before it would give 2 and 1 and fail.
    EXPECT_EQ(Find(afterFailure, "channel", {{"name", "Events/OnSecondChanceClicked"}}).size(),
              Find(closed, "channel", {{"name", "Events/OnSecondChanceClicked"}}).size())
        << "a video that did not play gives no second chance";
    EXPECT_FALSE(Find(afterFailure, "channel", {{"name", "Events/OnReplayLevel"}}).empty());
}

TEST(GameAdsTest, ABannerAskedForBeforeALateSdkIsReadyShowsOnceItIs) {
    TempFolder folder;
    Played played = PlayOneLevel(folder, "late_start", "1", "0");
    ExpectOneLevelWon(played);
    const std::vector<json> ready = From(played.trace, "ad", {{"hook", "OnSdkInitializedEvent"}});
    ASSERT_FALSE(ready.empty());
    EXPECT_GE(ready.front()["time"].get<double>(), 10.0);
    // Equal counts mean that no ShowBanner came before the SDK was ready. Two counts of 0 would
    // pass as well, so the next check asks for at least one.
    EXPECT_TRUE(Find(played.trace, "ad", {{"op", "ShowBanner"}}).size() == Find(ready, "ad", {{"op", "ShowBanner"}}).size())
        << "nothing is asked of a banner that does not exist";
    EXPECT_FALSE(Find(ready, "ad", {{"op", "ShowBanner"}}).empty());
    EXPECT_FALSE(Find(ready, "ad", {{"hook", "OnAdRevenuePaidEvent"}, {"format", "BANNER"}}).empty()) << "the banner is seen";
}

TEST(GameAdsTest, WithAdsRemovedNoAdIsShownAndTheSecondChanceIsFree) {
    TempFolder folder;
    // The store handle is a temporary that is gone at the end of this statement, before the game
    // opens the same file.
    tarn::PreferenceStore::Open(folder / "prefs.sqlite")->SetInt("remove_ads", 1);
    Played played = PlayOneLevel(folder, "simulated_network", "1", "0.5");
    ExpectOneLevelWon(played);
    ASSERT_FALSE(Find(played.trace, "popup.show", {{"id", "wrong"}}).empty()) << "a loss, so the MREC is asked for";
    for (const char* op : {"ShowBanner", "ShowMRec", "ShowInterstitial", "ShowRewardedAd"}) {
        EXPECT_TRUE(Find(played.trace, "ad", {{"op", op}}).empty()) << op;
    }
    EXPECT_TRUE(Find(played.trace, "ad", {{"hook", "OnAdRevenuePaidEvent"}}).empty()) << "no impression at all";
    const std::vector<json> offered = From(played.trace, "popup.show", {{"id", "second_chance"}});
    ASSERT_FALSE(offered.empty());
    const std::vector<json> resumed = From(offered, "channel", {{"name", "Events/OnSecondChanceClicked"}});
    ASSERT_FALSE(resumed.empty());
    // Both lists end with the trace, so the longer one starts earlier. Of 100 lines, a click at
    // index 50 leaves 50 and a hide at index 55 leaves 45, which passes; a click after the hide
    // would leave fewer and fail.
    EXPECT_GE(resumed.size(), From(offered, "popup.hide", {{"id", "second_chance"}}).size()) << "WATCH resumes the stage at once";
}

}  // namespace
