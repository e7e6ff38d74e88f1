#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_GameEvent {

// Runs an authored CallbackList through delayed calls of scaled time; every OnInvoke adds one
// pending call and OnStopInvoke cancels them all.
class InvokeCallbackList : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void Start() override;

    void OnInvoke();
    void OnStopInvoke() { CancelInvoke(); }
    void InvokeEvents() { _response.Invoke(); }

private:
    bool _invokeStartMethod = false;
    float _delayed = 0;
    tarn::CallbackList<> _response;
};

}  // namespace Tarn_GameEvent
