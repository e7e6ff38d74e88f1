/*
 * Measures how long the app was away and fires a callback list when that reaches a limit, with
 * focus and pause notifications feeding one shared check.
 */
#include "Ads/Core/AppBackgroundTimeTracker.h"

#include "engine/core/Time.h"


void AppBackgroundTimeTracker::OnApplicationFocus(bool hasFocus) { CheckAppState(hasFocus); }

void AppBackgroundTimeTracker::OnApplicationPause(bool paused) { CheckAppState(!paused); }

float AppBackgroundTimeTracker::RealTime() const { return static_cast<float>(time().realtimeSinceStartup); }

void AppBackgroundTimeTracker::CheckAppState(bool appHasFocus) {
    if (!appHasFocus) {
        // Focus lost at 100 s and a pause at 101 s count as one leave from 100 s.
        if (_backgroundTimeTriggered) return;
        _backgroundEnterTime = RealTime();
        _backgroundTimeTriggered = true;
        return;
    }
    _backgroundTimeTriggered = false;
    const float elapsed = RealTime() - _backgroundEnterTime;
    OnAbsenceMeasured(elapsed);
    if (elapsed >= _durationInBackground) {
        _onBackgroundTimeExceeded.Invoke();
        // Returning at 135 s after leaving at 100 s gives 35, over the default 30; restarting from
        // 135 makes the second return notification measure about 0.
        _backgroundEnterTime = RealTime();
    }
}


TARN_REFLECT(AppBackgroundTimeTracker, "AppBackgroundTimeTracker") {
    using Tracker = AppBackgroundTimeTracker;
    type.Field("_durationInBackground", &Tracker::_durationInBackground)
        .Field("_onBackgroundTimeExceeded", &Tracker::_onBackgroundTimeExceeded)
        .Field("_backgroundEnterTime", &Tracker::_backgroundEnterTime)
        .Field("_backgroundTimeTriggered", &Tracker::_backgroundTimeTriggered);
}
