#include "tests/game/Ads/AdsFixture.h"

using namespace ads_test;

namespace {

class AdvertisementsManagerViewsTest : public AdsFixture {};

}  // namespace

TEST_F(AdvertisementsManagerViewsTest, VisibleBannerAndVisibleMRecShowAndHideAtOnce) {
    struct Step {
        bool banner;  // false: the MREC
        bool visible;
        const char* log;
        const char* request;
    };
    const std::vector<Step> steps = {
        {true, true, "Show Banner", "ShowBanner"}, {false, true, "Show MREC", "ShowMRec"},
        {true, false, "Hide Banner", "HideBanner"}, {true, false, "Hide Banner", "HideBanner"},
        {false, false, "Hide MREC", "HideMRec"},  {false, true, "Show MREC", "ShowMRec"},
    };
    LaunchReady();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.log);
        tarn::Log::ClearEntries();
        if (step.banner) {
            manager->VisibleBanner(step.visible);
        } else {
            manager->VisibleMRec(step.visible);
        }
        EXPECT_TRUE(tarn::Log::Contains(step.log));
        ASSERT_FALSE(network->requests().empty());
        EXPECT_EQ(network->requests().back().operation, step.request);
        EXPECT_EQ(network->requests().back().adUnitId, kAndroid[step.banner ? Banner : MRec]);
        EXPECT_EQ(network->FindAdView(kAndroid[step.banner ? Banner : MRec])->showing, step.visible);
        Steps(1);
    }
    EXPECT_EQ(network->FindAdView(kAndroid[Banner])->impressions, 1) << "the same creative shown again counts once";
}

TEST_F(AdvertisementsManagerViewsTest, ShowingBeforeInitialisationFindsNoViewAndLaterOnesStartHidden) {
    Launch();
    Steps(1);
    manager->VisibleMRec(true);
    manager->VisibleBanner(true);
    EXPECT_TRUE(tarn::Log::Contains("Show MREC"));
    EXPECT_TRUE(tarn::Log::Contains("ShowMRec for ad unit 'a000000000000005', which has no MREC"));
    Seconds(2);
    EXPECT_FALSE(network->FindAdView(kAndroid[MRec])->showing) << "created hidden whatever was asked before";
    EXPECT_FALSE(network->FindAdView(kAndroid[Banner])->showing);
}

TEST_F(AdvertisementsManagerViewsTest, ViewClicksAreLogged) {
    LaunchReady();
    manager->VisibleBanner(true);
    manager->VisibleMRec(true);
    network->ClickAdView(kAndroid[Banner]);
    network->ClickAdView(kAndroid[MRec]);
    Steps(1);
    EXPECT_EQ(LogCount("Banner ad clicked"), 1);
    EXPECT_EQ(LogCount("MRec ad clicked"), 1);
}
