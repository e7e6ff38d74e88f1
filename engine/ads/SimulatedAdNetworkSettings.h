#pragma once

#include "engine/ads/SimulatedAdNetworkConfig.h"
#include "engine/core/DataAsset.h"

namespace tarn {

// The simulated network's settings as authored content (content/ads/simulated_network.json):
//   {"kind": "asset", "type": "SimulatedAdNetworkSettings", "fields": {"seed": 7,
//    "interstitial": {"fillRate": 0.8, "loadLatency": 1.5}, ...}}
// The fields are those of SimulatedAdNetworkConfig. One left out keeps its default; a value out of
// range is a content error, and the field (or the whole format record around it) keeps its defaults.
class SimulatedAdNetworkSettings : public DataAsset, public SimulatedAdNetworkConfig {
public:
    const SimulatedAdNetworkConfig& config() const { return *this; }
};

}  // namespace tarn
