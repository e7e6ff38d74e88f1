#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"


// Runs _onBackgroundTimeExceeded when the app comes back after being away (focus lost or paused)
// for at least _durationInBackground seconds of real time. The two notifications of a leave take
// the time once; the CallbackList resets it, so the two of a return run it once.
class AppBackgroundTimeTracker : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

protected:
    // Each measured absence, before the limit is checked.
    virtual void OnAbsenceMeasured(float) {}

private:
    void CheckAppState(bool appHasFocus);
    float RealTime() const;

    float _durationInBackground = 30.0f;
    tarn::CallbackList<> _onBackgroundTimeExceeded;
    float _backgroundEnterTime = 0;
    bool _backgroundTimeTriggered = false;
};

