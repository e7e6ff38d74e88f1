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

// The full-screen ads a player meets outside the second chance: the interstitial between levels,
// held back by the cooldown, and the app-open ad on coming back to the game.
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using tarn::testing::ContentCopy;
using tarn::testing::Find;
using tarn::testing::ReadTrace;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;
using tarn::testing::WriteFileBytes;

std::vector<json> Trace(const TempFolder& folder, const fs::path& content, std::vector<std::string> args) {
    const fs::path trace = folder / "out" / "trace.jsonl";
    std::vector<std::string> all = {"--headless", "--content", content.string(), "--seed", "1",
                                    "--prefs", (folder / "prefs.sqlite").string(), "--trace", trace.string()};
    all.insert(all.end(), args.begin(), args.end());
    const tarn::testing::GameRun run = RunGame(folder, all);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    return fs::exists(trace) ? ReadTrace(trace) : std::vector<json>{};
}

std::vector<double> Times(const std::vector<json>& events) {
    std::vector<double> times;
    for (const json& event : events) times.push_back(event["time"].get<double>());
    return times;
}

// The shipped game with a cooldown table whose rows tell apart: a short cooldown after the ads of
// the first levels, one longer than the run after the later ones. The row is the one of the saved
// level when the ad is closed.
class InterstitialCooldown : public ::testing::Test {
protected:
    InterstitialCooldown() {
        content.Set("Prefab/AdvertisementsManager.json", "/root/components/0/fields/_arrCooldownInterstitialDatas",
                    json::array({{{"name", "first"}, {"cooldown", 1}, {"minLevel", 0}, {"maxLevel", 2}},
                                 {{"name", "later"}, {"cooldown", 1000}, {"minLevel", 3}, {"maxLevel", 9999}}}));
    }
    std::vector<json> PlayFiveLevels() {
        return Trace(content.folder(), content.root(), {"--autoplay", "--levels", "5", "--wrong-rate", "0"});
    }

    ContentCopy content;
};

TEST_F(InterstitialCooldown, NextShowsAnInterstitialOnlyOnceTheCooldownOfTheLevelItClosedOnIsOver) {
    const std::vector<json> trace = PlayFiveLevels();
    const std::vector<double> shown = Times(Find(trace, "ad", {{"op", "ShowInterstitial"}}));
    const std::vector<double> closed = Times(Find(trace, "ad", {{"hook", "OnAdHiddenEvent"}, {"format", "INTER"}}));
    const std::vector<double> wins = Times(Find(trace, "level.result", {{"won", true}}));
    ASSERT_EQ(wins.size(), 5u);
    // The first win goes on without an ad; the second shows one (1 s cooldown after it, on level 2);
    // the third shows one again (1000 s after it, on level 3), and the later wins none.
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(closed.size(), 2u) << "autoplay closes each one";
    EXPECT_GT(shown[0], wins[1]);
    EXPECT_LT(shown[0], wins[2]);
    EXPECT_GT(shown[1], wins[2]);
    EXPECT_LT(shown[1], wins[3]);
    EXPECT_GE(Find(trace, "level.load").size(), 5u) << "every NEXT led to a level, with or without an ad";
}

TEST_F(InterstitialCooldown, WithAdsRemovedNextNeverShowsOne) {
    tarn::PreferenceStore::Open(content.folder() / "prefs.sqlite")->SetInt("remove_ads", 1);
    const std::vector<json> trace = PlayFiveLevels();
    EXPECT_EQ(Find(trace, "level.result", {{"won", true}}).size(), 5u);
    EXPECT_TRUE(Find(trace, "ad", {{"op", "ShowInterstitial"}}).empty());
}

// The home screen left at 5 s and come back to after `away` seconds, with both notifications a
// phone sends each way. The app-open ad always fills here, so what is judged is when it is asked for.
std::vector<json> LeaveAndReturn(const ContentCopy& content, double away) {
    content.Set("ads/simulated_network.json", "/fields/appOpen/fillRate", 1);
    content.Set("ads/simulated_network.json", "/fields/appOpen/displayFailureRate", 0);
    const double back = 5 + away;
    const std::string script = "AT 5 focus false\nAT 5.1 pause true\nAT " + std::to_string(back) + " pause false\nAT " +
                               std::to_string(back + 0.1) + " focus true\n";
    WriteFileBytes(content.folder() / "away.txt", script);
    return Trace(content.folder(), content.root(),
                 {"--scene", "Home", "--script", (content.folder() / "away.txt").string(), "--seconds",
                  std::to_string(back + 2)});
}

TEST(GameAppOpenAdTest, ComingBackAfterALongAbsenceShowsOneAppOpenAdAndAfterAShortOneNone) {
    struct Case {
        double away;
        bool adsRemoved;
        std::size_t ads;
    };
    for (const Case& c : {Case{29, false, 0}, Case{31, false, 1}, Case{90, false, 1}, Case{90, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.away) + (c.adsRemoved ? " s, ads removed" : " s"));
        ContentCopy content;
        if (c.adsRemoved) tarn::PreferenceStore::Open(content.folder() / "prefs.sqlite")->SetInt("remove_ads", 1);
        const std::vector<json> trace = LeaveAndReturn(content, c.away);
        const std::vector<json> shown = Find(trace, "ad", {{"op", "ShowAppOpenAd"}});
        EXPECT_EQ(shown.size(), c.ads);
        if (!shown.empty()) {
            EXPECT_GE(shown.front()["time"].get<double>(), 5 + c.away) << "on the return, not before";
        }
    }
}

}  // namespace
