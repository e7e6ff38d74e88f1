/*
 * Checks how the manager shows and hides the banner and the MREC, the two views that stay on
 * screen beside the game. Once the views exist, a call to VisibleBanner or VisibleMRec reaches the
 * network at once; before that, the manager remembers the wish and applies it when the views are
 * created. LaunchReady therefore suits the first and last test, while the middle one launches by
 * hand to get in early.
 */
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
    // The banner is hidden twice in a row: a repeated call still has to log and send its own
    // request.
    const std::vector<Step> steps = {
        {true, true, "Show Banner", "ShowBanner"}, {false, true, "Show MREC", "ShowMRec"},
        {true, false, "Hide Banner", "HideBanner"}, {true, false, "Hide Banner", "HideBanner"},
        {false, false, "Hide MREC", "HideMRec"},  {false, true, "Show MREC", "ShowMRec"},
    };
    LaunchReady();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.log);
        // Without this, the log line of the first "Hide Banner" would satisfy the check for the
        // second.
        tarn::Log::ClearEntries();
        if (step.banner) {
            manager->VisibleBanner(step.visible);
        } else {
            manager->VisibleMRec(step.visible);
        }
        EXPECT_TRUE(tarn::Log::Contains(step.log));
        ASSERT_FALSE(network->requests().empty());
        // Checked before any frame is stepped, which is what proves that the call acts at once.
        EXPECT_EQ(network->requests().back().operation, step.request);
        EXPECT_EQ(network->requests().back().adUnitId, kAndroid[step.banner ? Banner : MRec]);
        EXPECT_EQ(network->FindAdView(kAndroid[step.banner ? Banner : MRec])->showing, step.visible);
        Steps(1);
    }
    EXPECT_EQ(network->FindAdView(kAndroid[Banner])->impressions, 1) << "the same creative shown again counts once";
}

TEST_F(AdvertisementsManagerViewsTest, WhatWasAskedBeforeInitialisationIsAppliedOnceTheViewsExist) {
    struct Case {
        std::vector<bool> bannerAsks, mrecAsks;
        bool bannerShown, mrecShown;
    };
    // The last wish wins: asked true then false, the banner stays hidden, and asked false then
    // true, the MREC is shown. With no wish at all both stay hidden.
    const std::vector<Case> cases = {
        {{true}, {true}, true, true},
        {{true, false}, {false, true}, false, true},
        {{}, {}, false, false},
    };
    for (const Case& c : cases) {
        tarn::Log::ClearEntries();
        session.Restart();
        Launch();
        Steps(1);
        for (bool visible : c.bannerAsks) manager->VisibleBanner(visible);
        for (bool visible : c.mrecAsks) manager->VisibleMRec(visible);
        EXPECT_TRUE(Requests("ShowBanner").empty() && Requests("ShowMRec").empty()) << "nothing to show yet";
        Seconds(2);
        ASSERT_NE(network->FindAdView(kAndroid[Banner]), nullptr);
        EXPECT_EQ(network->FindAdView(kAndroid[Banner])->showing, c.bannerShown);
        EXPECT_EQ(network->FindAdView(kAndroid[MRec])->showing, c.mrecShown);
        // A banner whose last wish was to hide must have no impression, so the earlier show may
        // not be replayed even briefly.
        EXPECT_EQ(network->FindAdView(kAndroid[Banner])->impressions, c.bannerShown ? 1 : 0);
        for (const auto& entry : tarn::Log::Entries()) EXPECT_EQ(entry.text.find("which has no"), std::string::npos) << entry.text;
    }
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
