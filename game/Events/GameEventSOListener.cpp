/*
 * Passes events from a subscribed channel on to the component's response list. Enabling fills one
 * shared record and hands it to the channel, and disabling withdraws that same record. A raise,
 * from the channel or from a direct call, goes through a routine that may wait before it invokes
 * the response.
 */
#include "Events/GameEventSOListener.h"

#include "engine/core/GameObject.h"

namespace Tarn_GameEvent {

void GameEventSOListener::OnEnable() {
    if (!onGameEvent) return;
    gameEventData->listener = gameObject().name();
    gameEventData->action = GameEventData::Bind<&GameEventSOListener::Raise>(this);
    onGameEvent->Subscribe(gameEventData);
}

void GameEventSOListener::OnDisable() {
    if (onGameEvent) onGameEvent->Unsubscribe(*gameEventData);
}

void GameEventSOListener::Raise(const GameEventPayload& data) { StartRoutine(DelayedRaise(data)); }

// The payload is taken by value because the routine can outlive the reference given to Raise.
tarn::Routine GameEventSOListener::DelayedRaise(GameEventPayload data) {
    if (delayedRaise > 0) {
        // The payload's object may be destroyed during the wait; hearers then receive none.
        tarn::Ref<const tarn::Object> owner(data.owner());
        co_await tarn::WaitForSeconds(delayedRaise);
        // A payload that never had an owner passes unchanged.
        if (data.owner() && !owner) data = {};
    }
    response.Invoke(data);
}

}  // namespace Tarn_GameEvent

TARN_REFLECT(Tarn_GameEvent::GameEventSOListener, "GameEventSOListener") {
    using Tarn_GameEvent::GameEventSOListener;
    type.Field("onGameEvent", &GameEventSOListener::onGameEvent)
        .Field("delayedRaise", &GameEventSOListener::delayedRaise)
        .Field("response", &GameEventSOListener::response)
        .Operation("Raise", &GameEventSOListener::Raise)
        .Operation("In_GameEventListener_Raise", &GameEventSOListener::In_GameEventListener_Raise);
}
