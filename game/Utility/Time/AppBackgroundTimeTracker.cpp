/*
 * Logs each absence the base tracker reports; the measuring itself stays in the base class.
 */
#include "Utility/Time/AppBackgroundTimeTracker.h"

#include "Utility/StringBuilderUtility.h"
#include "engine/core/Log.h"

namespace Tarn_Time {

void AppBackgroundTimeTracker::OnAbsenceMeasured(float elapsed) {
    tarn::Log::Info(StringBuilderUtility::AppendJoin({"Time in Background: ", elapsed}));
}

}  // namespace Tarn_Time

TARN_REFLECT(Tarn_Time::AppBackgroundTimeTracker, "Tarn_Time.AppBackgroundTimeTracker") {
    // The leading :: names the global base tracker, not this class.
    type.Base<::AppBackgroundTimeTracker>();
}
