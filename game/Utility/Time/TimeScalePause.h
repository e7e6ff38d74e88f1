#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Time {

// Stops scaled time (the level's routines, animations and camera) while a pause panel is up, and
// gives back the time scale it found. Unscaled tweens, such as the panel's own, keep running.
// Leaving the scene or disabling the component while paused resumes, so no later screen is frozen.
// Pauses of several components may overlap (a video under a pause panel): time stops with the
// first and comes back with the last, at the scale found before the first, in whatever order they end.
class TimeScalePause : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void In_Pause();
    void In_Resume();

    void OnDisable() override { Resume(false); }

    bool paused() const { return _paused; }

private:
    // Not traced from OnDisable: at shutdown the trace's listeners may already be gone.
    void Resume(bool traced);

    bool _paused = false;
};

}  // namespace Tarn_Time
