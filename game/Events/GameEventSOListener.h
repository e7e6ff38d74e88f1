#pragma once

#include <memory>

#include "Events/GameEventData.h"
#include "Events/GameEventPayload.h"
#include "Events/GameEventSO.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_GameEvent {

// Relays a channel into an authored CallbackList, optionally after a delay of scaled time. Each
// raise starts its own routine, so raises during a wait each run the response once with their own
// payload; disabling the component ends the waits and the responses never run.
class GameEventSOListener : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OnEnable() override;
    void OnDisable() override;

    void Raise(const GameEventPayload& data);
    void In_GameEventListener_Raise() { Raise({}); }

private:
    tarn::Routine DelayedRaise(GameEventPayload data);

    tarn::Ref<GameEventSO> onGameEvent;
    float delayedRaise = 0;
    tarn::CallbackList<const GameEventPayload&> response;
    std::shared_ptr<GameEventData> gameEventData = std::make_shared<GameEventData>();
};

}  // namespace Tarn_GameEvent
