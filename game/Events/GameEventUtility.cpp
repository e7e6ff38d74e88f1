/*
 * Connects a component to an event channel through a record that the caller owns.
 */
#include "Events/GameEventUtility.h"

#include "Utility/Logger/GameLogger.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"

namespace Tarn_GameEvent {

void GameEventUtility::SubscribeEvent(const tarn::Component& behaviour, const tarn::Ref<GameEventSO>& onGameEvent,
                                      const std::shared_ptr<GameEventData>& gameEventData,
                                      GameEventData::GameEventHandler listener) {
    // The check comes before any write, so a record already in use keeps its name and action.
    if (!onGameEvent) {
        GameLogger::LogError("onGameEvent Not Found ");
        return;
    }
    TARN_ASSERT(gameEventData, "subscribing without a record");
    gameEventData->listener = behaviour.gameObject().name();
    // The handler is in place before Subscribe hands the record over.
    gameEventData->action = std::move(listener);
    onGameEvent->Subscribe(gameEventData);
}

}  // namespace Tarn_GameEvent
