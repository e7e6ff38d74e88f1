/*
 * Pauses are counted per runtime: each component adds at most one to the shared count, and its own
 * flag makes a repeated pause or resume do nothing. The first hold stores the current time scale
 * and the last release puts it back.
 */
#include "Utility/Time/TimeScalePause.h"

#include <memory>

#include "engine/core/EventTrace.h"
#include "engine/core/Runtime.h"

namespace Tarn_Time {

namespace {

// The pauses held in a runtime, shared by all its TimeScalePause components.
struct HeldPauses {
    int count = 0;
    float resumeScale = 1;
};

HeldPauses& HeldPausesOf(tarn::Runtime& runtime) {
    if (auto* held = runtime.GetService<HeldPauses>()) return *held;
    return runtime.SetService(std::make_unique<HeldPauses>());
}

}  // namespace

void TimeScalePause::In_Pause() {
    if (_paused) return;
    _paused = true;
    HeldPauses& held = HeldPausesOf(runtime());
    // Only the step from 0 to 1 reads the scale, since a second holder would read the 0 set below.
    // Found at 0.5, two pauses and two resumes end at 0.5.
    if (held.count++ == 0) held.resumeScale = runtime().time().timeScale;
    runtime().SetTimeScale(0);
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("time.pause", {{"paused", true}});
}

void TimeScalePause::In_Resume() { Resume(true); }

void TimeScalePause::Resume(bool traced) {
    if (!_paused) return;
    _paused = false;
    HeldPauses& held = HeldPausesOf(runtime());
    if (--held.count <= 0) {
        held.count = 0;
        runtime().SetTimeScale(held.resumeScale);
    }
    if (!traced) return;
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("time.pause", {{"paused", false}});
}

}  // namespace Tarn_Time

TARN_REFLECT(Tarn_Time::TimeScalePause, "TimeScalePause") {
    type.Operation("In_Pause", &Tarn_Time::TimeScalePause::In_Pause)
        .Operation("In_Resume", &Tarn_Time::TimeScalePause::In_Resume);
}
