#pragma once

#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/ads/BoundedNumber.h"

namespace tarn {

// How the simulated network treats one ad format. Times are seconds of real time.
struct SimulatedAdFormatSettings {
    // Chance that a load finds an ad; otherwise it fails with NoFill.
    Probability fillRate{0.9f};
    // A load's outcome comes loadLatency plus a uniform 0..loadLatencyJitter after the request.
    NonNegative loadLatency{1};
    NonNegative loadLatencyJitter{0};
    // Chance that showing a loaded full-screen ad fails (FullscreenAdDisplayFailed).
    Probability displayFailureRate{0};
    // US dollars reported for each impression.
    NonNegative revenuePerImpression{0.01f};
    // Full-screen ads: how long the ad plays; a rewarded video grants its reward at the end.
    NonNegative duration{5};
    // Full-screen ads: seconds from display until the close button works.
    NonNegative closeCountdown{5};
    // Full-screen ads: the simulated player presses close autoCloseAfter seconds after the button
    // became active (for runs without anyone to press it).
    bool autoClose = false;
    NonNegative autoCloseAfter{0};
    // Banners and MRECs: while shown, a new creative (and impression) every refreshInterval
    // seconds; a failed load is retried after the same time. 0 never refreshes nor retries.
    NonNegative refreshInterval{30};
};

// The device the simulated SDK places its ads on when the runtime has no Screen.
struct SimulatedAdScreen {
    Positive widthPixels{1080};
    Positive heightPixels{2340};
    Positive density{2.75f};
    // Pixels taken from the top and bottom of the screen by notches and system bars.
    NonNegative safeAreaTop{0};
    NonNegative safeAreaBottom{0};
};

// What SimulatedAdNetwork simulates; a plain value, so a network keeps its own copy.
struct SimulatedAdNetworkConfig {
    SimulatedAdNetworkConfig();

    const SimulatedAdFormatSettings& Format(AdFormat format) const;
    SimulatedAdFormatSettings& Format(AdFormat format);

    // Negative: the network seeds itself from the runtime's Random (so --seed decides).
    int seed = -1;
    NonNegative initialisationDelay{1};
    std::string countryCode = "US";
    // Demand networks; each filled ad comes from one of them, picked uniformly.
    std::vector<std::string> networks = {"Sim Exchange", "Sim Bidding", "Sim House Ads"};
    std::string rewardLabel = "reward";
    int rewardAmount = 1;
    SimulatedAdScreen screen;
    SimulatedAdFormatSettings interstitial;
    SimulatedAdFormatSettings rewarded;
    SimulatedAdFormatSettings appOpen;
    SimulatedAdFormatSettings banner;
    SimulatedAdFormatSettings mrec;
};

}  // namespace tarn
