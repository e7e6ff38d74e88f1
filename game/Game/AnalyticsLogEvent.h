#pragma once

#include <memory>
#include <string>

#include "Events/GameEventPayload.h"
#include "Game/TrackData.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

// Lets authored CallbackLists send a named milestone, once per installation.
//
// With _withLevelParameters it reports a moment of the level in play instead: the event is sent
// every time, with the parameters "level" (the level's number as the player sees it) and "stage"
// (the stage in play, from 1). OnLogGameResult sends it only for the game result it is authored for
// (_onWon), so that one channel feeds both a win and a loss event.
class AnalyticsLogEvent : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OnLogEvent();
    // For the game-result channel: its payload is a boxed bool, true = the level was won.
    void OnLogGameResult(const Tarn_GameEvent::GameEventPayload& data);

private:
    void SendLevelEvent();

    std::string _nameEvent;
    bool _withLevelParameters = false;
    bool _onWon = true;
    std::unique_ptr<TrackData> _trackData = std::make_unique<TrackData>();
};
