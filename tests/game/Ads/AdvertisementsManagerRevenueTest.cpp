/*
 * Shows ads of each format and checks what the manager reports once an impression is paid.
 * Interstitial, rewarded, banner and MREC impressions each give one ad_impression event and a
 * block of log lines; app-open impressions give no event, and their test follows the timing of the
 * next load instead. The expected revenues and the network name repeat the values in QuickNetwork,
 * so both places have to change together. A second fixture runs without the analytics service,
 * where the report is logged only.
 */
#include <functional>

#include "tests/game/Ads/AdsFixture.h"

using namespace ads_test;

namespace {

class AdvertisementsManagerRevenueTest : public AdsFixture {};

// The services are chosen when the session is constructed, before a test body runs, so leaving
// analytics out takes a fixture of its own.
class AdvertisementsManagerWithoutAnalyticsTest : public AdsFixture {
public:
    AdvertisementsManagerWithoutAnalyticsTest() : AdsFixture({true, false}) {}
};

using Parameters = std::vector<tarn::AnalyticsParameter>;

// Builds the whole parameter list in the order the manager sends it, since comparing vectors also
// compares order. "Test Mediation" is the platform name that WriteManager puts in the template.
Parameters Impression(const std::string& unit, const std::string& format, double revenue) {
    return {{"ad_platform", std::string("Test Mediation")}, {"ad_source", std::string("Alpha")},
            {"ad_unit_name", unit},                         {"ad_format", format},
            {"value", revenue},                             {"currency", std::string("USD")}};
}

}  // namespace

TEST_F(AdvertisementsManagerRevenueTest, EveryPaidImpressionIsReportedAsAdImpression) {
    struct Case {
        const char* name;
        std::function<void(AdvertisementsManager&)> show;
        Unit unit;
        const char* format;
        double revenue;
        const char* revenueText;
        const char* ownLine;  // the format's own revenue handler, which runs first
    };
    const std::vector<Case> cases = {
        {"interstitial", [](AdvertisementsManager& m) { m.ShowInterstitial(nullptr); }, Interstitial, "INTER", 0.012,
         "Revenue: 0.012", "Interstitial loaded"},
        {"rewarded", [](AdvertisementsManager& m) { m.ShowRewardedAd(nullptr); }, Rewarded, "REWARDED", 0.025,
         "Revenue: 0.025", nullptr},
        {"banner", [](AdvertisementsManager& m) { m.VisibleBanner(true); }, Banner, "BANNER", 0.0008,
         "Revenue: 0.0008", "Banner ad revenue paid"},
        {"MREC", [](AdvertisementsManager& m) { m.VisibleMRec(true); }, MRec, "MREC", 0.0015,
         "Revenue: 0.0015", "MRec ad revenue paid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.Restart();
        LaunchReady();
        // Comes after the launch so that the loading lines are gone and the log holds only what
        // the show causes.
        tarn::Log::ClearEntries();
        // The event store keeps the earlier cases' events: a restart is a relaunch on the same files.
        const std::size_t before = session.events()->ReadAll().size();
        c.show(*manager);
        // The impression is paid and reported within this single frame.
        Steps(1);
        auto events = session.events()->ReadAll();
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back().name, "ad_impression");
        EXPECT_EQ(events.back().params, Impression(kAndroid[c.unit], c.format, c.revenue));

        std::vector<std::string> lines;
        for (const auto& entry : tarn::Log::Entries()) lines.push_back(entry.text);
        std::vector<std::string> report = {std::string("Ad Unit ID: ") + kAndroid[c.unit], "Network Name: Alpha",
                                           std::string("Ad Unit Identifier: ") + kAndroid[c.unit],
                                           std::string("Ad Format: ") + c.format,
                                           c.revenueText};
        // Null means that the format adds no line of its own. Otherwise that line goes in front,
        // so the report has six lines and not five.
        if (c.ownLine) report.insert(report.begin(), c.ownLine);
        ASSERT_GE(lines.size(), report.size());
        // Compares only the end of the log: other lines may come before the report, but none may
        // follow or interrupt it.
        EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(report.size()), lines.end()), report);
    }
}

TEST_F(AdvertisementsManagerRevenueTest, AppOpenImpressionsAreNotReportedAndTheNextLoadWaitsOneSecond) {
    LaunchReady();
    manager->ShowAppOpenAd();
    ASSERT_NE(network->CurrentFullscreenAd(), nullptr);
    // Long enough for the delayed load, and short of the 5 s after which the ad can be closed.
    Seconds(2);
    EXPECT_TRUE(session.events()->ReadAll().empty());
    std::vector<tarn::AdRequest> shows = Requests("ShowAppOpenAd");
    std::vector<tarn::AdRequest> loads = Requests("LoadAppOpenAd");
    ASSERT_EQ(shows.size(), 1u);
    // The first load belongs to the launch and the second follows the show, while the ad is still
    // on screen.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_GE(loads[1].time - shows[0].time, 1 - 1e-6);
    EXPECT_LE(loads[1].time - shows[0].time, 1 + kFrame + 1e-6);

    CloseAd();
    Seconds(2);
    const std::size_t before = Requests("LoadAppOpenAd").size();
    network->config().appOpen.loadLatency = {5};
    // The first call shows the loaded ad, whose own follow-up load is a second away. No frame
    // passes before the check, so the one extra load comes from the second call, which finds
    // nothing ready.
    manager->ShowAppOpenAd();
    manager->ShowAppOpenAd();
    EXPECT_EQ(Requests("LoadAppOpenAd").size(), before + 1) << "shown, then not ready: a load at once";
    EXPECT_EQ(Requests("ShowAppOpenAd").size(), 2u);
}

TEST_F(AdvertisementsManagerWithoutAnalyticsTest, TheImpressionIsLoggedAndNotSent) {
    LaunchReady();
    manager->ShowInterstitial(nullptr);
    manager->VisibleMRec(true);
    Steps(1);
    // There are two impressions, an interstitial and an MREC. The report is logged for both, but
    // the note about the missing service appears once.
    EXPECT_EQ(LogCount("AdvertisementsManager: no AnalyticsSdk service; \"ad_impression\" is not sent"), 1);
    EXPECT_EQ(LogCount("Network Name: Alpha"), 2);
}
