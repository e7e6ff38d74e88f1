#pragma once

#include <string>

#include "engine/ads/AdTypes.h"

namespace tarn {

class SimulatedAdNetwork;

// The full-screen ad the simulated network is showing. The app draws it over the game (its format
// and the countdown of its close button) and the overlay's close button calls Close. It lives until
// it closes: read SimulatedAdNetwork::CurrentFullscreenAd() again each frame instead of keeping it.
class FullscreenAd {
public:
    AdFormat format() const { return _format; }
    const std::string& adUnitId() const { return _info.adUnitIdentifier; }
    const AdInfo& info() const { return _info; }
    // Seconds of real time since the ad was displayed.
    double Elapsed() const;
    // How long the ad plays; a rewarded video grants its reward once this has passed.
    double duration() const { return _duration; }
    // Seconds until the close button works; 0 once it does.
    double RemainingCountdown() const;
    bool CanClose() const { return RemainingCountdown() <= 0; }
    bool rewardGranted() const { return _rewardGranted; }

    // The close button. While the countdown runs it does nothing and returns false; otherwise the
    // ad ends (this object goes away, `hidden` follows) and it returns true.
    bool Close();
    // A tap on the ad itself (`clicked` follows).
    void Click();

private:
    friend class SimulatedAdNetwork;
    FullscreenAd(SimulatedAdNetwork& network, AdFormat format, AdInfo info, double shownAt, double duration,
                 double closeCountdown)
        : _network(&network), _format(format), _info(std::move(info)), _shownAt(shownAt), _duration(duration),
          _closeCountdown(closeCountdown) {}

    SimulatedAdNetwork* _network;
    AdFormat _format;
    AdInfo _info;
    double _shownAt;
    double _duration;
    double _closeCountdown;
    bool _rewardGranted = false;
};

}  // namespace tarn
