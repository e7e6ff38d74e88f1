/*
 * Registers the simulated network's settings for reflection, field by field, under the names that
 * authored content uses. The format and screen records are registered as types of their own, and
 * the asset type then holds them as nested fields. The asset's fields all come from its config
 * base, so each of them passes through Own.
 */
#include "engine/ads/SimulatedAdNetworkSettings.h"

#include "engine/reflect/Reflect.h"

namespace {

// The fields live in the config base; the registry wants them as members of the asset type.
template <class F>
constexpr F tarn::SimulatedAdNetworkSettings::*Own(F tarn::SimulatedAdNetworkConfig::*member) {
    // A pointer to a base member converts implicitly to one of the derived class. Even
    // &SimulatedAdNetworkSettings::seed would have the type int SimulatedAdNetworkConfig::*, so
    // the conversion has to be spelled out by a return type like this one.
    return member;
}

}  // namespace

TARN_REFLECT(tarn::SimulatedAdFormatSettings, "SimulatedAdFormatSettings") {
    using tarn::SimulatedAdFormatSettings;
    // One record type serves all five formats, so a field added here can be set for each of them,
    // even where it only matters to some, as refreshInterval does to banners and MRECs.
    type.Field("fillRate", &SimulatedAdFormatSettings::fillRate)
        .Field("loadLatency", &SimulatedAdFormatSettings::loadLatency)
        .Field("loadLatencyJitter", &SimulatedAdFormatSettings::loadLatencyJitter)
        .Field("displayFailureRate", &SimulatedAdFormatSettings::displayFailureRate)
        .Field("revenuePerImpression", &SimulatedAdFormatSettings::revenuePerImpression)
        .Field("duration", &SimulatedAdFormatSettings::duration)
        .Field("closeCountdown", &SimulatedAdFormatSettings::closeCountdown)
        .Field("autoClose", &SimulatedAdFormatSettings::autoClose)
        .Field("autoCloseAfter", &SimulatedAdFormatSettings::autoCloseAfter)
        .Field("refreshInterval", &SimulatedAdFormatSettings::refreshInterval);
}

TARN_REFLECT(tarn::SimulatedAdScreen, "SimulatedAdScreen") {
    using tarn::SimulatedAdScreen;
    type.Field("widthPixels", &SimulatedAdScreen::widthPixels)
        .Field("heightPixels", &SimulatedAdScreen::heightPixels)
        .Field("density", &SimulatedAdScreen::density)
        .Field("safeAreaTop", &SimulatedAdScreen::safeAreaTop)
        .Field("safeAreaBottom", &SimulatedAdScreen::safeAreaBottom);
}

TARN_REFLECT(tarn::SimulatedAdNetworkSettings, "SimulatedAdNetworkSettings") {
    using Config = tarn::SimulatedAdNetworkConfig;
    type.Field("seed", Own(&Config::seed))
        .Field("initialisationDelay", Own(&Config::initialisationDelay))
        .Field("countryCode", Own(&Config::countryCode))
        .Field("networks", Own(&Config::networks))
        .Field("rewardLabel", Own(&Config::rewardLabel))
        .Field("rewardAmount", Own(&Config::rewardAmount))
        .Field("screen", Own(&Config::screen))
        .Field("interstitial", Own(&Config::interstitial))
        .Field("rewarded", Own(&Config::rewarded))
        .Field("appOpen", Own(&Config::appOpen))
        .Field("banner", Own(&Config::banner))
        .Field("mrec", Own(&Config::mrec));
}
