#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Time {

// A countdown advanced by each frame's scaled time while it is switched on and not paused. It
// reports elapsed and remaining seconds on every running frame before the limit, and on the frame
// the limit is reached runs its reached list once, instead of the reports, and pauses at zero.
class TimeLimited : public tarn::Component {
    TARN_REFLECTABLE;

public:
    // Restarts from zero and switches the component on.
    void Play();
    // Restarts from zero with a new limit; leaves the component switched as it is.
    void Play(float newTimeLimit);
    // Pausing keeps the elapsed time, so resuming continues where it stopped.
    void Paused(bool paused) { isPaused = paused; }
    void Stop();

    void Update() override;

    float timeLimit() const { return TimeLimit; }
    float elapsed() const { return elapsedTime; }
    bool paused() const { return isPaused; }

private:
    float TimeLimit = 10;
    float elapsedTime = 0;
    bool isPaused = true;
    tarn::CallbackList<float> onElapsedTimeEvent;
    tarn::CallbackList<float> onRemainTimeEvent;
    tarn::CallbackList<> onTimeLimitReachedEvent;
};

}  // namespace Tarn_Time
