/*
 * Sends one authored event by one of two routes. Plain events go through TrackData, and those with
 * level parameters go straight to the analytics service together with the level and stage in play.
 * OnLogGameResult is a filter in front of OnLogEvent, so both entries share the same routing.
 */
#include "Game/AnalyticsLogEvent.h"

#include <algorithm>
#include <vector>

#include "Game/Levels/LevelComponent.h"
#include "Manager/GameManager.h"
#include "engine/analytics/AnalyticsSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

void AnalyticsLogEvent::OnLogEvent() {
    if (_withLevelParameters) {
        SendLevelEvent();
        return;
    }
    if (!_trackData)
        _trackData = std::make_unique<TrackData>();
    _trackData->SendTrack(runtime(), _nameEvent);
}

void AnalyticsLogEvent::OnLogGameResult(const Tarn_GameEvent::GameEventPayload& data) {
    const bool* won = data.Get<bool>();
    // A payload that holds no bool is ignored, as is a result other than the authored one.
    if (!won || *won != _onWon)
        return;
    OnLogEvent();
}

void AnalyticsLogEvent::SendLevelEvent() {
    auto* sdk = runtime().GetService<tarn::AnalyticsSdk>();
    const auto* manager = runtime().FindObjectOfType<GameManager>();
    const LevelComponent* level = manager ? manager->CurrentLevel() : nullptr;
    if (!sdk || !level || _nameEvent.empty())
        return;
    // With 4 stages, index 1 is sent as stage 2, and index 4, reached after a win, is clamped to 3
    // and sent as 4. Index -1, before the first stage, is sent as 1. The inner max keeps the upper
    // bound from falling below 0 for a level without stages, since std::clamp needs ordered
    // bounds.
    const std::vector<tarn::AnalyticsParameter> params = {
        {"level", static_cast<double>(level->LevelIndex())},
        // After the last stage the level stands one past it; a win names its last stage.
        {"stage", static_cast<double>(
                      std::clamp(level->CurrentStageIndex(), 0, std::max(0, level->TotalStage() - 1)) + 1)},
    };
    try {
        tarn::Log::Info("AEV : " + _nameEvent);
        sdk->LogEvent(_nameEvent, params);
    } catch (...) {
        // Analytics must never disturb the game.
    }
}

TARN_REFLECT(AnalyticsLogEvent, "AnalyticsLogEvent") {
    type.Field("_nameEvent", &AnalyticsLogEvent::_nameEvent)
        .Field("_withLevelParameters", &AnalyticsLogEvent::_withLevelParameters)
        .Field("_onWon", &AnalyticsLogEvent::_onWon)
        .Operation("OnLogEvent", &AnalyticsLogEvent::OnLogEvent)
        .Operation("OnLogGameResult", &AnalyticsLogEvent::OnLogGameResult);
}
