#include "Game/TrackData.h"

#include <atomic>
#include <string>

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PreferenceStore.h"

std::string TrackData::MarkerKey(std::string_view nameEvent) { return std::string(kMarkerPrefix) + std::string(nameEvent); }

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
    const std::string marker = MarkerKey(nameEvent);
    // Older builds marked an event with a 1 under its bare name; such a marker still counts, but
    // that key is only ever read here, as it may be a setting of the game's own.
    if (prefs->GetInt(marker, 0) != 0 || prefs->GetInt(nameEvent, 0) == 1) return;
    try {
        tarn::Log::Info("AEV : " + std::string(nameEvent));
        prefs->SetInt(marker, 1);
        sdk->LogEvent(nameEvent);
    } catch (...) {
        // Analytics must never disturb the game; the marker, once stored, keeps the event from being retried.
    }
}
