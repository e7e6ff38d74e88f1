#include "Utility/Time/TimeScalePause.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Runtime.h"

namespace Tarn_Time {

void TimeScalePause::In_Pause() {
    if (_paused) return;
    _paused = true;
    _resumeScale = runtime().time().timeScale;
    runtime().SetTimeScale(0);
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("time.pause", {{"paused", true}});
}

void TimeScalePause::In_Resume() { Resume(true); }

void TimeScalePause::Resume(bool traced) {
    if (!_paused) return;
    _paused = false;
    runtime().SetTimeScale(_resumeScale);
    if (!traced) return;
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("time.pause", {{"paused", false}});
}

}  // namespace Tarn_Time

TARN_REFLECT(Tarn_Time::TimeScalePause, "TimeScalePause") {
    type.Operation("In_Pause", &Tarn_Time::TimeScalePause::In_Pause)
        .Operation("In_Resume", &Tarn_Time::TimeScalePause::In_Resume);
}
