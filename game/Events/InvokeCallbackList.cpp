/*
 * Invokes a response list after a set delay, either on request or by itself at Start when the flag
 * is on.
 */
#include "Events/InvokeCallbackList.h"

namespace Tarn_GameEvent {

void InvokeCallbackList::Start() {
    if (_invokeStartMethod) OnInvoke();
}

void InvokeCallbackList::OnInvoke() {
    // A delay of 0 still goes through Invoke, so CancelInvoke covers that call like any other.
    Invoke([this] { InvokeEvents(); }, _delayed);
}

}  // namespace Tarn_GameEvent

TARN_REFLECT(Tarn_GameEvent::InvokeCallbackList, "InvokeCallbackList") {
    using Tarn_GameEvent::InvokeCallbackList;
    type.Field("_invokeStartMethod", &InvokeCallbackList::_invokeStartMethod)
        .Field("_delayed", &InvokeCallbackList::_delayed)
        .Field("_response", &InvokeCallbackList::_response)
        .Operation("OnInvoke", &InvokeCallbackList::OnInvoke)
        .Operation("OnStopInvoke", &InvokeCallbackList::OnStopInvoke)
        .Operation("InvokeEvents", &InvokeCallbackList::InvokeEvents);
}
