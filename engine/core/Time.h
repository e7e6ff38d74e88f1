#pragma once

namespace tarn {

// The clocks of one runtime. Scaled clocks advance by the real delta times the time scale;
// unscaled and real clocks by the real delta. Read through Runtime::time().
struct Time {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double timeSinceLevelLoad = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    long frameCount = 0;
    // Scaled time not yet consumed by fixed steps.
    double fixedTimeAccumulator = 0;
};

}  // namespace tarn
