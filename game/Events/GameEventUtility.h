#pragma once

#include <memory>

#include "Events/GameEventData.h"
#include "Events/GameEventSO.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tarn_GameEvent {

class GameEventUtility {
public:
    // The standard way for a component to hear a channel: names the record after the component's
    // scene object, gives it `listener` and subscribes it. A missing channel is reported to the
    // framework logger and leaves the record as it was.
    static void SubscribeEvent(const tarn::Component& behaviour, const tarn::Ref<GameEventSO>& onGameEvent,
                               const std::shared_ptr<GameEventData>& gameEventData,
                               GameEventData::GameEventHandler listener);
};

}  // namespace Tarn_GameEvent
