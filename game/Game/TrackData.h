#pragma once

#include <string_view>

namespace tarn {
class Runtime;
}

// Sends analytics milestones once per installation. Instances keep nothing: the names already
// sent are markers in the PreferenceStore, under the event name itself (1 = sent).
class TrackData {
public:
    // Marks the event as sent before handing it to the analytics SDK, so an event whose hand-over
    // fails is not retried. Any failure on the way is swallowed. Without a PreferenceStore or an
    // AnalyticsSdk service nothing is sent (logged once).
    void SendTrack(tarn::Runtime& runtime, std::string_view nameEvent);
};
