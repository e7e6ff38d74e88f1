/*
 * Stores values under the remove_ads preference and checks which ads the manager still lets
 * through. With ads removed, full-screen requests complete inside the call, the banner and the
 * MREC stay hidden and app-open ads are loaded but not shown. The manager reads the preference at
 * each request, so several tests change it on a running manager and ask again. Results are read
 * from the completion counts and from the network's views and request list.
 */
#include <optional>

#include "tests/game/Ads/AdsFixture.h"

using namespace ads_test;

namespace {

class AdvertisementsManagerRemoveAdsTest : public AdsFixture {};

}  // namespace

TEST_F(AdvertisementsManagerRemoveAdsTest, APositiveRemoveAdsValueCompletesFullscreenRequestsAtOnce) {
    struct Case {
        // Empty means that the key is absent, which is a different state from a stored 0.
        std::optional<int> stored;
        bool removed;
    };
    // Only values above zero remove ads: 0 and -1 act like an absent key, and 5 acts like 1. Each
    // value runs once for each of the two formats.
    const std::vector<Case> cases = {{std::nullopt, false}, {0, false}, {-1, false}, {1, true}, {5, true}};
    for (const Case& c : cases) {
        for (const bool rewarded : {false, true}) {
            SCOPED_TRACE((c.stored ? std::to_string(*c.stored) : std::string("absent")) + (rewarded ? ", rewarded" : ", interstitial"));
            tarn::Log::ClearEntries();
            session.Restart();
            // Preferences outlast the restart, so without this the "absent" state would depend on
            // the runs before it.
            session.prefs()->DeleteKey("remove_ads");
            if (c.stored) session.prefs()->SetInt("remove_ads", *c.stored);
            LaunchReady();
            EXPECT_EQ(manager->IsRemoveAds(), c.removed);
            int completed = 0;
            if (rewarded) {
                manager->ShowRewardedAd([&] { ++completed; });
            } else {
                manager->ShowInterstitial([&] { ++completed; });
            }
            // No frame has passed since the request. With ads shown the count is still 0 and
            // becomes 1 only at the close below.
            EXPECT_EQ(completed, c.removed ? 1 : 0) << "inside the request when ads are removed";
            EXPECT_EQ(network->CurrentFullscreenAd() != nullptr, !c.removed);
            if (!c.removed) {
                CloseAd();
                EXPECT_EQ(completed, 1);
            }
        }
    }
}

TEST_F(AdvertisementsManagerRemoveAdsTest, WithoutACallbackARemovedAdDoesNothingAtAll) {
    session.prefs()->SetInt("remove_ads", 1);
    LaunchReady();
    // Cleared after the launch, whose loads write log lines of their own, so the log has to stay
    // empty from here on.
    tarn::Log::ClearEntries();
    const std::size_t requests = network->requests().size();
    manager->ShowInterstitial(nullptr);
    manager->ShowRewardedAd(nullptr);
    // Gives work put off to the next frame a chance to show in the counts.
    Steps(1);
    EXPECT_EQ(network->requests().size(), requests);
    EXPECT_TRUE(tarn::Log::Entries().empty());
}

TEST_F(AdvertisementsManagerRemoveAdsTest, RemovedAdsKeepTheBannerAndTheMRecHiddenAndShowNoAppOpenAd) {
    session.prefs()->SetInt("remove_ads", 1);
    Launch();
    // A request made this early could be remembered and carried out once the SDK is up, so the
    // checks come after initialisation.
    manager->VisibleBanner(true);  // before the SDK is ready
    Seconds(1.6);
    manager->VisibleMRec(true);
    manager->ShowAppOpenAd();
    Seconds(1);
    EXPECT_FALSE(network->FindAdView(kAndroid[Banner])->showing);
    EXPECT_FALSE(network->FindAdView(kAndroid[MRec])->showing);
    EXPECT_TRUE(Requests("ShowBanner").empty() && Requests("ShowMRec").empty());
    // The views exist although they are hidden. A sum of 0 shows that neither was on screen even
    // for a moment.
    EXPECT_EQ(network->FindAdView(kAndroid[Banner])->impressions + network->FindAdView(kAndroid[MRec])->impressions, 0);
    EXPECT_EQ(network->CurrentFullscreenAd(), nullptr);
    EXPECT_TRUE(Requests("ShowAppOpenAd").empty());

    // No frame passes between this and the check, so the ad shown must have been loaded while ads
    // were still removed.
    session.prefs()->SetInt("remove_ads", 0);
    manager->ShowAppOpenAd();
    ASSERT_NE(network->CurrentFullscreenAd(), nullptr) << "it was loaded all along";
    EXPECT_EQ(network->CurrentFullscreenAd()->format(), tarn::AdFormat::AppOpen);
}

TEST_F(AdvertisementsManagerRemoveAdsTest, ViewsShownBeforeAdsWereRemovedHideAtTheNextRequest) {
    LaunchReady();
    manager->VisibleBanner(true);
    manager->VisibleMRec(true);
    session.prefs()->SetInt("remove_ads", 1);
    // Asking for a view to be visible is what hides it here: the test does not expect the stored
    // value to act before the next request.
    manager->VisibleBanner(true);
    manager->VisibleMRec(true);
    EXPECT_FALSE(network->FindAdView(kAndroid[Banner])->showing);
    EXPECT_FALSE(network->FindAdView(kAndroid[MRec])->showing);
}

TEST_F(AdvertisementsManagerRemoveAdsTest, RemoveAdsIsReadOnEveryRequest) {
    LaunchReady();
    session.prefs()->SetInt("remove_ads", 1);
    int completed = 0;
    manager->ShowInterstitial([&] { ++completed; });
    EXPECT_EQ(completed, 1);
    session.prefs()->DeleteKey("remove_ads");
    manager->ShowInterstitial([&] { ++completed; });
    // Stays 1 because the second request has a real ad on screen. The first one showed nothing, so
    // it started no cooldown that could hold this one back.
    EXPECT_EQ(completed, 1);
    EXPECT_NE(network->CurrentFullscreenAd(), nullptr);
}
