#pragma once

#include "Ads/Core/AppBackgroundTimeTracker.h"

namespace Tarn_Time {

// The tracker of Ads/Core, which also writes each measured absence to the engine log.
class AppBackgroundTimeTracker : public ::AppBackgroundTimeTracker {
protected:
    void OnAbsenceMeasured(float elapsed) override;
};

}  // namespace Tarn_Time
