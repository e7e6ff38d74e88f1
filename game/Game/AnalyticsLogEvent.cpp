#include "Game/AnalyticsLogEvent.h"

#include "engine/core/Runtime.h"

void AnalyticsLogEvent::OnLogEvent() {
    if (!_trackData) _trackData = std::make_unique<TrackData>();
    _trackData->SendTrack(runtime(), _nameEvent);
}

TARN_REFLECT(AnalyticsLogEvent, "AnalyticsLogEvent") {
    type.Field("_nameEvent", &AnalyticsLogEvent::_nameEvent).Operation("OnLogEvent", &AnalyticsLogEvent::OnLogEvent);
}
