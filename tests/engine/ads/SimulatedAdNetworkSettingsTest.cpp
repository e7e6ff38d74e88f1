/*
 * Checks how a network is set up from the content asset at ads/simulated_network. Each test opens
 * its own ContentSession, writes the asset or leaves it out, and calls InstallFromContent, then
 * reads the resulting config, the session's errors and the log. Together they cover authored
 * values laid over defaults, faulty values that are reported and dropped, and an absent asset. The
 * asset has to be written before the install, since the install is what reads it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedAdNetworkSettings.h"
#include "engine/core/Log.h"
#include "support/ContentSession.h"

using namespace tarn;
using namespace tarn::testing;
using namespace tarn::testing::content;

// The defaults expected here, such as 1080 for the width and 15 for the rewarded duration, are
// written out as numbers, so changing a default means changing this test too.
TEST(SimulatedAdNetworkSettingsTest, AuthoredFieldsOverrideAndTheRestKeepDefaults) {
    ContentSession session({false, false});
    session.Write("ads/simulated_network",
                  Asset("SimulatedAdNetworkSettings",
                        {{"seed", 9},
                         {"initialisationDelay", 0.25},
                         {"networks", {"Solo"}},
                         {"screen", {{"density", 3}, {"safeAreaTop", 120}}},
                         {"interstitial", {{"fillRate", 0.8}, {"autoClose", true}, {"autoCloseAfter", 2}}}}));
    SimulatedAdNetwork& network = SimulatedAdNetwork::InstallFromContent(session.runtime(), session.library());
    EXPECT_EQ(session.Errors(), "");
    EXPECT_EQ(SimulatedAdNetwork::Of(session.runtime()), &network);
    const SimulatedAdNetworkConfig& config = network.config();
    EXPECT_EQ(config.seed, 9);
    EXPECT_FLOAT_EQ(config.initialisationDelay.value, 0.25f);
    EXPECT_EQ(config.networks, (std::vector<std::string>{"Solo"}));
    EXPECT_FLOAT_EQ(config.screen.density.value, 3);
    EXPECT_FLOAT_EQ(config.screen.widthPixels.value, 1080) << "unset fields of a record keep their defaults";
    EXPECT_FLOAT_EQ(config.interstitial.fillRate.value, 0.8f);
    EXPECT_TRUE(config.interstitial.autoClose);
    EXPECT_FLOAT_EQ(config.interstitial.autoCloseAfter.value, 2);
    EXPECT_FLOAT_EQ(config.interstitial.loadLatency.value, 1);
    EXPECT_FLOAT_EQ(config.rewarded.duration.value, 15) << "per-format defaults stay";
    // The top inset moves the rectangle down and shortens it: 2340 - 120 leaves 2220, with nothing
    // taken off at the bottom.
    EXPECT_EQ(network.SafeArea(), (Rect{0, 120, 1080, 2340 - 120}));
}

TEST(SimulatedAdNetworkSettingsTest, ValuesOutOfRangeAreContentErrorsAndTheirRecordKeepsItsDefaults) {
    struct Case {
        std::string format;
        nlohmann::json fields;
        std::string error;
    };
    // Each case holds one fault and the exact message for it. Rates must lie from 0 to 1, times
    // may be 0 but not negative, and density must be above 0.
    const std::vector<Case> cases = {
        {"interstitial", {{"fillRate", 1.5}}, "/fields/interstitial/fillRate: expected a number from 0 to 1, got 1.5"},
        {"interstitial", {{"displayFailureRate", -0.1}}, "/fields/interstitial/displayFailureRate: expected a number from 0 to 1, got -0.1"},
        {"rewarded", {{"loadLatency", -1}}, "/fields/rewarded/loadLatency: expected a number of 0 or more, got -1"},
        {"banner", {{"refreshInterval", "often"}}, "/fields/banner/refreshInterval: expected a number of 0 or more, got a string"},
        {"mrec", {{"fillRatio", 1}}, "/fields/mrec/fillRatio: unknown field 'fillRatio' of SimulatedAdFormatSettings"},
        {"screen", {{"density", 0}}, "/fields/screen/density: expected a number greater than 0, got 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ContentSession session({false, false});
        nlohmann::json fields = {{c.format, c.fields}};
        // A valid sibling of the faulty value, kept: a fault drops only itself.
        fields[c.format][c.format == "screen" ? "safeAreaTop" : "closeCountdown"] = 1;
        session.Write("ads/simulated_network", Asset("SimulatedAdNetworkSettings", fields));
        // Emptied in each round, so a message found below was logged by this install.
        Log::ClearEntries();
        SimulatedAdNetwork& network = SimulatedAdNetwork::InstallFromContent(session.runtime(), session.library());
        // Comparing the whole text also proves that the fault is reported just once and that the
        // valid sibling raises no error.
        EXPECT_EQ(session.Errors(), "ads/simulated_network.json:" + c.error + "\n");
        EXPECT_TRUE(Log::Contains("ads/simulated_network.json:" + c.error));
        const SimulatedAdNetworkConfig defaults;
        // The screen record has no AdFormat, so its values are read through the network's own
        // accessors: density falls back to the default while the authored top inset of 1 stays.
        if (c.format == "screen") {
            EXPECT_FLOAT_EQ(network.ScreenDensity(), defaults.screen.density.value);
            EXPECT_FLOAT_EQ(network.SafeArea().y, 1);
        } else {
            AdFormat format = c.format == "interstitial" ? AdFormat::Interstitial
                              : c.format == "rewarded"   ? AdFormat::Rewarded
                              : c.format == "banner"     ? AdFormat::Banner
                                                         : AdFormat::MRec;
            EXPECT_FLOAT_EQ(network.config().Format(format).closeCountdown.value, 1);
            EXPECT_FLOAT_EQ(network.config().Format(format).fillRate.value, defaults.Format(format).fillRate.value);
        }
    }
}

TEST(SimulatedAdNetworkSettingsTest, AMissingAssetIsLoggedAndTheDefaultsServe) {
    ContentSession session({false, false});
    Log::ClearEntries();
    SimulatedAdNetwork& network = SimulatedAdNetwork::InstallFromContent(session.runtime(), session.library());
    EXPECT_TRUE(Log::Contains("no SimulatedAdNetworkSettings asset at 'ads/simulated_network'"));
    EXPECT_FLOAT_EQ(network.config().interstitial.fillRate.value, SimulatedAdNetworkConfig().interstitial.fillRate.value);
    network.Initialise();
    // 120 steps of 1/60 s make 2 s, which must cover the default initialisation delay. Stepping
    // the runtime is enough to move the installed network on.
    for (int i = 0; i < 120; ++i) session.runtime().Step(1 / 60.0);
    EXPECT_TRUE(network.IsInitialised());
}
