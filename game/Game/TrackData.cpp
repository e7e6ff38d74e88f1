#include "Game/TrackData.h"

#include <atomic>
#include <string>

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceStore.h"

void TrackData::SendTrack(tarn::Runtime& runtime, std::string_view nameEvent) {
    auto* prefs = runtime.GetService<tarn::PreferenceStore>();
    auto* sdk = runtime.GetService<tarn::AnalyticsSdk>();
    if (!prefs || !sdk) {
        // Marking milestones without an SDK to take them would lose them for good.
        static std::atomic<bool> reported = false;
        if (!reported.exchange(true)) {
            tarn::Log::Warning(std::string("TrackData: no ") + (prefs ? "AnalyticsSdk" : "PreferenceStore") +
                               " service; analytics milestones are not sent");
        }
        return;
    }
    if (nameEvent.empty()) {
        tarn::Log::Error("TrackData: an event without a name is not sent");
        return;
    }
    if (prefs->GetInt(nameEvent, 0) != 0) return;
    try {
        tarn::Log::Info("AEV : " + std::string(nameEvent));
        prefs->SetInt(nameEvent, 1);
        sdk->LogEvent(nameEvent);
    } catch (...) {
        // Analytics must never disturb the game; the marker, once stored, keeps the event from being retried.
    }
}
