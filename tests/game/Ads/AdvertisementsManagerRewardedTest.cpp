/*
 * Follows rewarded requests through the manager to the callback that ends them. The manager keeps
 * the completion of one request at a time: the close of the video runs it, a later request
 * replaces it and a display failure drops it. If a failure callback is given as well, exactly one
 * of the two runs. Some tests show a video directly on the network, because its close would expose
 * a callback kept too long. The last tests check that availability depends on a loaded video for
 * the manager's own unit.
 */
#include "tests/game/Ads/AdsFixture.h"

using namespace ads_test;

namespace {

class AdvertisementsManagerRewardedTest : public AdsFixture {};

// The lines LogLines picks out of the log, in no required order. "Ad not ready" is among them so
// that it would show up in the comparison if it were logged.
const std::vector<std::string> kRewardedLines = {"LoadRewardedAd",  "Rewarded ad loaded",          "Rewarded ad displayed",
                                                 "Rewarded ad clicked", "Rewarded ad received reward", "Rewarded ad dismissed",
                                                 "Ad not ready"};

}  // namespace

TEST_F(AdvertisementsManagerRewardedTest, TheCompletionRunsWhenTheVideoIsClosed) {
    LaunchReady();
    int completed = 0;
    manager->ShowRewardedAd([&] {
        EXPECT_TRUE(runtime().stepping());
        ++completed;
    });
    Steps(1);
    network->CurrentFullscreenAd()->Click();
    // One second short of the 5 s video, so the reward has not been earned yet.
    Seconds(4);
    EXPECT_EQ(completed, 0) << "not while the video plays";
    CloseAd();
    EXPECT_EQ(completed, 1);
    Seconds(2);
    EXPECT_EQ(completed, 1);
    // The list ends with a second load and its success: the close asks for the next video, and the
    // 2 s above cover its 1 s latency.
    EXPECT_EQ(LogLines(kRewardedLines),
              (std::vector<std::string>{"LoadRewardedAd", "Rewarded ad loaded", "Rewarded ad displayed", "Rewarded ad clicked",
                                        "Rewarded ad received reward", "Rewarded ad dismissed", "LoadRewardedAd",
                                        "Rewarded ad loaded"}));
}

TEST_F(AdvertisementsManagerRewardedTest, AVideoClosedBeforeItsRewardStillCompletes) {
    // The close button works after 2 s of a 10 s video, so CloseAd ends it well before the reward.
    config.rewarded.closeCountdown = {2};
    config.rewarded.duration = {10};
    LaunchReady();
    int completed = 0;
    manager->ShowRewardedAd([&] { ++completed; });
    CloseAd();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(LogCount("Rewarded ad received reward"), 0);
}

TEST_F(AdvertisementsManagerRewardedTest, ALaterRequestReplacesTheCompletionThatWaits) {
    LaunchReady();
    int first = 0, second = 0;
    manager->ShowRewardedAd([&] { ++first; });
    Steps(1);
    // No second video starts, yet this request takes over the waiting completion. The close of the
    // first video then runs the second callback and never the first.
    manager->ShowRewardedAd([&] { ++second; });
    EXPECT_EQ(LogCount("Ad not ready"), 1) << "the first video is on screen, no second one is loaded";
    EXPECT_EQ(Requests("ShowRewardedAd").size(), 1u);
    CloseAd();
    Seconds(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdvertisementsManagerRewardedTest, NotReadyOrFailingToDisplayRunsNothingAndAsksForALoad) {
    config.rewarded.loadLatency = {3};
    config.rewarded.displayFailureRate = {1};
    Launch();
    Seconds(1);
    int completed = 0;
    // Without a failure callback a request that finds no video ends in silence, unlike an
    // interstitial request, which completes at once.
    manager->ShowRewardedAd([&] { ++completed; });
    EXPECT_EQ(LogCount("Ad not ready"), 1);
    Seconds(3);
    ASSERT_TRUE(network->IsRewardedAdReady(kAndroid[Rewarded]));
    manager->ShowRewardedAd([&] { ++completed; });
    Steps(1);
    EXPECT_EQ(LogCount("Rewarded ad failed to display with error code: FullscreenAdDisplayFailed"), 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Requests("LoadRewardedAd").size(), 3u) << "at start, when not ready, after the display failure";
    EXPECT_TRUE(Requests("ShowRewardedAd").size() == 1u);
}

TEST_F(AdvertisementsManagerRewardedTest, ARequestWithAFailureCallbackEndsInExactlyOneOfItsCallbacks) {
    struct Case {
        const char* name;
        float displayFailureRate;
        bool ready;
        bool removed;
        int completed, failed;
    };
    // The "ads removed" case also has a failing display and no loaded video, so its completion
    // shows that the preference is decided before either of them matters.
    const std::vector<Case> cases = {
        {"shown and closed", 0, true, false, 1, 0},
        {"fails to display", 1, true, false, 0, 1},
        {"not ready", 0, false, false, 0, 1},
        {"ads removed", 1, false, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarn::Log::ClearEntries();
        session.Restart();
        session.prefs()->DeleteKey("remove_ads");
        if (c.removed) session.prefs()->SetInt("remove_ads", 1);
        config.rewarded.displayFailureRate = {c.displayFailureRate};
        Launch();
        // 1.6 s covers initialising and loading. After 0.1 s the SDK is not even initialised,
        // which takes 0.5 s.
        Seconds(c.ready ? 1.6 : 0.1);
        int completed = 0, failed = 0;
        manager->ShowRewardedAd([&] { ++completed; }, [&] { ++failed; });
        Steps(1);
        // Only the first case has a video on screen here; in the others the request has already
        // ended.
        if (network->CurrentFullscreenAd()) CloseAd();
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(failed, c.failed);
        // A video that comes later, shown for another request, does not end this one again.
        Seconds(3);
        if (network->IsRewardedAdReady(kAndroid[Rewarded])) {
            // Lets the later video play even in the case whose displays fail, so that there is a
            // close to test.
            network->config().rewarded.displayFailureRate = {0};
            network->ShowRewardedAd(kAndroid[Rewarded]);
            CloseAd();
        }
        // A callback still held by the manager would run at that later close and bring the sum to
        // 2.
        EXPECT_EQ(completed + failed, 1);
    }
}

TEST_F(AdvertisementsManagerRewardedTest, AVideoThatFailsToDisplayEndsItsRequest) {
    config.rewarded.displayFailureRate = {1};
    LaunchReady();
    int completed = 0;
    manager->ShowRewardedAd([&] { ++completed; });
    Steps(1);
    network->config().rewarded.displayFailureRate = {0};
    Seconds(1.1);
    ASSERT_TRUE(network->IsRewardedAdReady(kAndroid[Rewarded])) << "reloaded after the failure";
    // Shown past the manager, so its close can only run a completion left over from the failed
    // request.
    network->ShowRewardedAd(kAndroid[Rewarded]);
    CloseAd();
    EXPECT_EQ(completed, 0) << "no close belongs to a video that never played";
}

TEST_F(AdvertisementsManagerRewardedTest, RewardedVideosHaveNoCooldown) {
    LaunchReady();
    int completed = 0;
    manager->ShowRewardedAd([&] { ++completed; });
    CloseAd();
    // Just the time the reload needs, and far less than the 20 s an interstitial would be held
    // back by default.
    Seconds(1);
    manager->ShowRewardedAd([&] { ++completed; });
    // The second completion waits for its close. That the video was really shown is seen from the
    // two show requests.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Requests("ShowRewardedAd").size(), 2u);
    EXPECT_FALSE(manager->IsRewardAdsAvailable());
}

TEST_F(AdvertisementsManagerRewardedTest, RewardAdsAreAvailableWhileAVideoIsLoadedForTheRewardedUnit) {
    Launch();
    EXPECT_FALSE(manager->IsRewardAdsAvailable()) << "nothing loaded yet";
    Seconds(1.6);
    ASSERT_TRUE(network->IsRewardedAdReady(kAndroid[Rewarded]));
    EXPECT_TRUE(manager->IsRewardAdsAvailable());
    network->ShowRewardedAd(kAndroid[Rewarded]);
    EXPECT_FALSE(manager->IsRewardAdsAvailable()) << "the loaded video is used up by its show";
    CloseAd();
    EXPECT_FALSE(manager->IsRewardAdsAvailable()) << "the reload after the close takes its latency";
    Seconds(1.1);
    EXPECT_TRUE(manager->IsRewardAdsAvailable());
}

TEST_F(AdvertisementsManagerRewardedTest, AnotherUnitsVideoIsNoRewardAd) {
    Launch();
    network->config().rewarded.fillRate = {0};
    // Long enough for the manager's own load to be requested while nothing fills. The check then
    // comes at about 1.7 s, before the manager's first retry, which waits 2 s after a failure.
    Seconds(0.6);
    network->config().rewarded.fillRate = {1};
    // The manager uses the Android units in these tests, so the iOS one serves as a unit that it
    // does not own.
    network->LoadRewardedAd(kIos[Rewarded]);
    Seconds(1.1);
    ASSERT_TRUE(network->IsRewardedAdReady(kIos[Rewarded]));
    ASSERT_FALSE(network->IsRewardedAdReady(kAndroid[Rewarded])) << "its first load found no fill";
    EXPECT_FALSE(manager->IsRewardAdsAvailable()) << "only the manager's own rewarded unit counts";
}

TEST_F(AdvertisementsManagerRewardedTest, WithoutAnSdkNoRewardAdIsAvailable) {
    // The network pointer stays null in this test, so only the manager can be asked.
    Launch(false);
    Seconds(2);
    EXPECT_FALSE(manager->IsRewardAdsAvailable());
}
