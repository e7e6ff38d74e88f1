/*
 * Delays an authored callback list: enabling builds the wait for the chosen clock, and In_Raise,
 * called from outside or by Start, launches a routine that awaits it and then invokes the list
 * with an empty payload.
 */
#include "Events/CustomCallbackList.h"

#include "engine/core/GameObject.h"

namespace Tarn_GameEvent {

void CustomCallbackList::OnEnable() {
    if (usedWaitRealTime) {
        _waitForSecondsRealtime.emplace(_delayedRaise);
    } else {
        _waitForSeconds.emplace(_delayedRaise);
    }
}

void CustomCallbackList::Start() {
    if (isRaiseStart) In_Raise();
}

void CustomCallbackList::In_Raise() {
    if (gameObject().activeInHierarchy()) {
        StartRoutine(RaiseRoutine());
    } else {
        _response.Invoke({});
    }
}

tarn::Routine CustomCallbackList::RaiseRoutine() {
    // This test reads the current delay, but the wait keeps the one it was built with: enabled at
    // 2 and then set to 5 it still waits 2 seconds, while set to 0 it does not wait.
    if (_delayedRaise > 0) {
        // A clock switched after enabling has no wait built for it: that raise waits one frame.
        if (usedWaitRealTime && _waitForSecondsRealtime) {
            co_await *_waitForSecondsRealtime;
        } else if (!usedWaitRealTime && _waitForSeconds) {
            co_await *_waitForSeconds;
        } else {
            co_await tarn::WaitForNextFrame{};
        }
    }
    _response.Invoke({});
}

}  // namespace Tarn_GameEvent

TARN_REFLECT(Tarn_GameEvent::CustomCallbackList, "CustomCallbackList") {
    using Tarn_GameEvent::CustomCallbackList;
    type.Field("usedWaitRealTime", &CustomCallbackList::usedWaitRealTime)
        .Field("isRaiseStart", &CustomCallbackList::isRaiseStart)
        .Field("_delayedRaise", &CustomCallbackList::_delayedRaise)
        .Field("_response", &CustomCallbackList::_response)
        .Operation("In_Raise", &CustomCallbackList::In_Raise);
}
