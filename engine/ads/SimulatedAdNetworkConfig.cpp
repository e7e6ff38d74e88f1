/*
 * Gives the ad formats their differing defaults and maps a format to its settings record. What the
 * constructor leaves alone keeps the initial value declared with the record.
 */
#include "engine/ads/SimulatedAdNetworkConfig.h"

#include <utility>

namespace tarn {

SimulatedAdNetworkConfig::SimulatedAdNetworkConfig() {
    rewarded.duration = {15};
    rewarded.closeCountdown = {15};
    appOpen.duration = {3};
    appOpen.closeCountdown = {2};
    banner.revenuePerImpression = {0.001f};
    mrec.revenuePerImpression = {0.002f};
}

const SimulatedAdFormatSettings& SimulatedAdNetworkConfig::Format(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial: return interstitial;
        case AdFormat::Rewarded: return rewarded;
        case AdFormat::AppOpen: return appOpen;
        case AdFormat::Banner: return banner;
        case AdFormat::MRec: return mrec;
    }
    // Reached only by a value that no case names.
    return interstitial;
}

SimulatedAdFormatSettings& SimulatedAdNetworkConfig::Format(AdFormat format) {
    // Casting const away is sound because this overload runs only on a non-const config.
    return const_cast<SimulatedAdFormatSettings&>(std::as_const(*this).Format(format));
}

}  // namespace tarn
