#include "Utility/Time/AppBackgroundTimeTracker.h"

#include "engine/core/Time.h"
#include "Utility/StringBuilderUtility.h"
#include "engine/core/Log.h"

namespace Tarn_Time {

void AppBackgroundTimeTracker::OnApplicationFocus(bool hasFocus) { CheckAppState(hasFocus); }

void AppBackgroundTimeTracker::OnApplicationPause(bool paused) { CheckAppState(!paused); }

float AppBackgroundTimeTracker::RealTime() const { return static_cast<float>(time().realtimeSinceStartup); }

void AppBackgroundTimeTracker::CheckAppState(bool appHasFocus) {
    if (!appHasFocus) {
        if (_backgroundTimeTriggered) return;
        _backgroundEnterTime = RealTime();
        _backgroundTimeTriggered = true;
        return;
    }
    _backgroundTimeTriggered = false;
    const float elapsed = RealTime() - _backgroundEnterTime;
    tarn::Log::Info(StringBuilderUtility::AppendJoin({"Time in Background: ", elapsed}));
    if (elapsed >= _durationInBackground) {
        _onBackgroundTimeExceeded.Invoke();
        _backgroundEnterTime = RealTime();
    }
}

}  // namespace Tarn_Time

TARN_REFLECT(Tarn_Time::AppBackgroundTimeTracker, "Tarn_Time.AppBackgroundTimeTracker") {
    using Tracker = Tarn_Time::AppBackgroundTimeTracker;
    type.Field("_durationInBackground", &Tracker::_durationInBackground)
        .Field("_onBackgroundTimeExceeded", &Tracker::_onBackgroundTimeExceeded)
        .Field("_backgroundEnterTime", &Tracker::_backgroundEnterTime)
        .Field("_backgroundTimeTriggered", &Tracker::_backgroundTimeTriggered);
}
