#pragma once

#include <string>
#include <string_view>

namespace tarn {
class Runtime;
}

// Sends analytics milestones once per installation. Instances keep nothing: the names already
// sent are markers in the PreferenceStore (1 = sent) under MarkerKey, a key apart from the game's
// own, so that an event named like a setting ("remove_ads") cannot change it.
class TrackData {
public:
    static constexpr std::string_view kMarkerPrefix = "analytics_sent:";
    static std::string MarkerKey(std::string_view nameEvent);

    // Marks the event as sent before handing it to the analytics SDK, so an event whose hand-over
    // fails is not retried. Any failure on the way is swallowed. Without a PreferenceStore or an
    // AnalyticsSdk service nothing is sent (logged once).
    void SendTrack(tarn::Runtime& runtime, std::string_view nameEvent);
};
