/*
 * Drives a free-standing network by hand with Advance and checks that its observer hears calls and
 * hooks in order, each with its format, or an empty one where no format applies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/SimulatedAdNetwork.h"

using namespace tarn;

TEST(SimulatedAdNetworkObserverTest, SeesEachCallAndEachHookAsDeliveredWithItsFormat) {
    SimulatedAdNetworkConfig config;
    config.Format(AdFormat::Rewarded).fillRate.value = 1;
    SimulatedAdNetwork network(config, 7);
    std::vector<std::string> seen;
    // A call arrives with operation filled and a hook with operation empty, so that argument picks
    // the prefix.
    network.SetObserver([&](std::string_view operation, std::string_view hook, std::string_view format) {
        seen.push_back(std::string(operation.empty() ? "hook " : "op ") + std::string(operation.empty() ? hook : operation) +
                       " " + std::string(format));
    });
    network.Initialise();
    network.Advance(30);
    network.LoadRewardedAd("0123456789abcdef");
    network.Advance(30);
    EXPECT_EQ(seen, (std::vector<std::string>{"op Initialise ", "hook OnSdkInitializedEvent ", "op LoadRewardedAd REWARDED",
                                              "hook OnAdLoadedEvent REWARDED"}));
}
