#pragma once

#include <optional>

#include "Events/GameEventPayload.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_GameEvent {

// Runs an authored CallbackList after a delay of scaled or real time, or at once when its scene
// object is inactive (an inactive object cannot host the wait). The wait is built when the
// component is enabled and keeps the delay and clock it was built with.
class CustomCallbackList : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OnEnable() override;
    void Start() override;

    void In_Raise();

private:
    tarn::Routine RaiseRoutine();

    bool usedWaitRealTime = false;
    bool isRaiseStart = false;
    float _delayedRaise = 0;
    tarn::CallbackList<const GameEventPayload&> _response;
    std::optional<tarn::WaitForSecondsRealtime> _waitForSecondsRealtime;
    std::optional<tarn::WaitForSeconds> _waitForSeconds;
};

}  // namespace Tarn_GameEvent
