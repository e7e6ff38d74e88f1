#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Time {

// The tracker of Ads/Core with the same fields and logic, which also writes each measured absence
// to the engine log.
class AppBackgroundTimeTracker : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    void CheckAppState(bool appHasFocus);
    float RealTime() const;

    float _durationInBackground = 30.0f;
    tarn::CallbackList<> _onBackgroundTimeExceeded;
    float _backgroundEnterTime = 0;
    bool _backgroundTimeTriggered = false;
};

}  // namespace Tarn_Time
