/*
 * Adds up frame times until TimeLimit and tells its listeners. Play, Stop and Paused run no event
 * themselves; they set the state that the next Update reads.
 */
#include "Utility/Time/TimeLimited.h"

#include "engine/core/Time.h"

namespace Tarn_Time {

void TimeLimited::Play() {
    isPaused = false;
    // A component that is switched off gets no Update, so clearing isPaused alone would not start
    // the count.
    SetEnabled(true);
    elapsedTime = 0;
}

void TimeLimited::Play(float newTimeLimit) {
    TimeLimit = newTimeLimit;
    isPaused = false;
    elapsedTime = 0;
}

void TimeLimited::Stop() {
    isPaused = true;
    elapsedTime = 0;
}

void TimeLimited::Update() {
    if (isPaused) return;
    const float elapsed = elapsedTime + time().deltaTime;
    elapsedTime = elapsed;
    if (elapsed >= TimeLimit) {
        // The state is reset before the event, so a listener that calls Play() restarts the
        // countdown and is not undone afterwards.
        isPaused = true;
        elapsedTime = 0;
        onTimeLimitReachedEvent.Invoke();
        return;
    }
    onElapsedTimeEvent.Invoke(elapsed);
    // Reads the field again: if an elapsed-time listener called Stop, the full limit is reported.
    onRemainTimeEvent.Invoke(TimeLimit - elapsedTime);
}

}  // namespace Tarn_Time

TARN_REFLECT(Tarn_Time::TimeLimited, "TimeLimited") {
    using Tarn_Time::TimeLimited;
    type.Field("TimeLimit", &TimeLimited::TimeLimit)
        .Field("elapsedTime", &TimeLimited::elapsedTime)
        .Field("isPaused", &TimeLimited::isPaused)
        .Field("onElapsedTimeEvent", &TimeLimited::onElapsedTimeEvent)
        .Field("onRemainTimeEvent", &TimeLimited::onRemainTimeEvent)
        .Field("onTimeLimitReachedEvent", &TimeLimited::onTimeLimitReachedEvent)
        .Operation("Play", static_cast<void (TimeLimited::*)()>(&TimeLimited::Play))
        .Operation("Play", static_cast<void (TimeLimited::*)(float)>(&TimeLimited::Play))
        .Operation("Paused", &TimeLimited::Paused)
        .Operation("Stop", &TimeLimited::Stop);
}
