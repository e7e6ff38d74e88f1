/*
 * Checks when the ad manager shows an interstitial and when it lets the game go on without one. A
 * closed ad starts a cooldown, during which requests complete at once and never reach the network.
 * ShowAndClose gives the time of the close, and MeasureCooldown asks again in each frame from
 * there until a request no longer completes at once. The later tests take requests that end with
 * no ad seen, through a display failure or a missing load, and compare the completion count with
 * the network's request list.
 */
#include "Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "tests/game/Ads/AdsFixture.h"

using namespace ads_test;

namespace {

class AdvertisementsManagerInterstitialTest : public AdsFixture {
protected:
    // Shows an interstitial, closes it and returns the game time at which its completion ran.
    double ShowAndClose() {
        // Stands for "not run yet"; game time is not negative, so the check for 0 or more below
        // proves that the completion ran.
        double completedAt = -1;
        manager->ShowInterstitial([&] {
            EXPECT_TRUE(runtime().stepping()) << "completions run inside a frame";
            completedAt = runtime().time().time;
        });
        EXPECT_EQ(completedAt, -1) << "not before the ad is closed";
        CloseAd();
        EXPECT_GE(completedAt, 0);
        return completedAt;
    }
    // Seconds of game time from `closedAt` until ShowInterstitial stops completing at once.
    double MeasureCooldown(double closedAt) {
        // Gives up after 7200 frames, which is 120 s of game time. The -1 returned then fails the
        // caller's lower bound, even for a cooldown of 0.
        for (int frame = 0; frame < 60 * 120; ++frame) {
            bool atOnce = false;
            // A request with no ad loaded would complete at once too, so the measurement needs the
            // next ad to be ready by then. It is, because its load takes 1 s and the ad before it
            // stays up for at least 5 s. The request that ends the loop puts an ad on screen and
            // leaves it there.
            manager->ShowInterstitial([&] { atOnce = true; });
            if (!atOnce) return runtime().time().time - closedAt;
            Steps(1);
        }
        return -1;
    }
};

// Both level bounds belong to the row, as the cases with the level on minLevel and on maxLevel
// show.
json Row(float cooldown, int minLevel, int maxLevel) {
    return {{"name", "row"}, {"cooldown", cooldown}, {"minLevel", minLevel}, {"maxLevel", maxLevel}};
}

}  // namespace

TEST_F(AdvertisementsManagerInterstitialTest, AClosedInterstitialHoldsTheNextOnesBackForTheCooldown) {
    WriteManager(json::array({Row(6, 0, 100)}));
    LaunchReady();
    ShowAndClose();
    EXPECT_EQ(Requests("ShowInterstitial").size(), 1u);
    int atOnce = 0;
    manager->ShowInterstitial([&] { ++atOnce; });
    manager->ShowInterstitial(nullptr);
    EXPECT_EQ(atOnce, 1);
    EXPECT_EQ(Requests("ShowInterstitial").size(), 1u) << "nothing is shown during the cooldown";
    Seconds(6);
    manager->ShowInterstitial([&] { ++atOnce; });
    // Still 1, because this request shows an ad and its completion waits for a close that the test
    // never makes.
    EXPECT_EQ(atOnce, 1);
    EXPECT_EQ(Requests("ShowInterstitial").size(), 2u) << "shown again after the cooldown";
    EXPECT_NE(network->CurrentFullscreenAd(), nullptr);
}

TEST_F(AdvertisementsManagerInterstitialTest, CooldownComesFromTheFirstRowCoveringTheSavedLevel) {
    struct Case {
        const char* name;
        json rows;
        int level;
        // Expected seconds. 20 is what the manager uses when no row covers the level.
        double cooldown;
    };
    const std::vector<Case> cases = {
        {"no rows", json::array(), 3, 20},
        {"no row covers the level", json::array({Row(5, 0, 4)}), 7, 20},
        {"level on a row's minLevel", json::array({Row(5, 0, 4), Row(8, 5, 9)}), 5, 8},
        {"level on a row's maxLevel", json::array({Row(5, 0, 4), Row(8, 5, 9)}), 4, 5},
        {"overlapping rows: the earlier wins", json::array({Row(6, 0, 10), Row(9, 5, 9)}), 7, 6},
        {"a zero cooldown", json::array({Row(0, 0, 10)}), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarn::Log::ClearEntries();
        session.Restart();
        // Has to come before the launch, which creates the manager from this template.
        WriteManager(c.rows);
        LaunchReady();
        // The level is read when the ad closes, not when the manager starts.
        session.Asset<IntSaveAndLoadSO>("Saved/LastLevel")->Save(c.level);
        const double closedAt = ShowAndClose();
        const double cooldown = MeasureCooldown(closedAt);
        EXPECT_GE(cooldown, c.cooldown - 1e-6);
        // The probe runs once a frame, so the end of the cooldown can be seen up to one frame
        // late: a row of 8 s may measure from 8 to about 8.017.
        EXPECT_LE(cooldown, c.cooldown + kFrame + 1e-6);
    }
}

TEST_F(AdvertisementsManagerInterstitialTest, ADisplayFailureCompletesTheRequestAndLeavesTheGateOpen) {
    config.interstitial.displayFailureRate = {1};
    LaunchReady();
    int completed = 0;
    manager->ShowInterstitial([&] { ++completed; });
    // The failure is not reported inside the request but in the next frame.
    EXPECT_EQ(completed, 0);
    Steps(1);
    EXPECT_EQ(LogCount("Interstitial failed to display with error code: FullscreenAdDisplayFailed"), 1);
    EXPECT_EQ(completed, 1) << "the game goes on without the ad";
    EXPECT_EQ(network->CurrentFullscreenAd(), nullptr);
    EXPECT_EQ(Requests("LoadInterstitial").size(), 2u) << "a new load follows the failure";

    network->config().interstitial.displayFailureRate = {0};
    Seconds(1);
    manager->ShowInterstitial([&] { ++completed; });
    // Had the failure started a cooldown, this request would have completed at once and the count
    // would be 2.
    EXPECT_EQ(completed, 1) << "no ad was seen, so no cooldown holds the next one back";
    EXPECT_EQ(Requests("ShowInterstitial").size(), 2u);
    CloseAd();
    EXPECT_EQ(completed, 2) << "each request completes once";
}

TEST_F(AdvertisementsManagerInterstitialTest, NotReadyLogsAsksForALoadAndCompletesAtOnce) {
    // Initialising and loading take 3.5 s together, so nothing is ready after 1 s.
    config.interstitial.loadLatency = {3};
    Launch();
    Seconds(1);
    int completed = 0;
    manager->ShowInterstitial([&] { ++completed; });
    EXPECT_EQ(LogCount("Ad not ready"), 1);
    EXPECT_EQ(completed, 1) << "the screen that asked goes on";
    EXPECT_TRUE(Requests("ShowInterstitial").empty());
    Seconds(3);
    ASSERT_TRUE(network->IsInterstitialReady(kAndroid[Interstitial]));
    // Goes past the manager, so no new completion is registered. One kept from the earlier request
    // would run at this close and make the count 2.
    network->ShowInterstitial(kAndroid[Interstitial]);
    CloseAd();
    EXPECT_EQ(completed, 1) << "nothing was kept for a later close";
}
