/*
 * Reads the reachability at the moment of the call and runs exactly one of the two callback lists.
 * Nothing is polled or remembered, so a later change of network goes unnoticed until the next
 * call.
 */
#include "Game/CheckNetworkConnection.h"

#include "engine/core/Runtime.h"
#include "engine/device/Application.h"

bool CheckNetworkConnection::IsNoInternet() const {
    const tarn::Application* application = runtime().GetService<tarn::Application>();
    // Any value other than NotReachable counts as online.
    return !application || application->internetReachability() == tarn::NetworkReachability::NotReachable;
}

void CheckNetworkConnection::_Inspector_CheckNetworkConnect() {
    if (IsNoInternet()) {
        _onOffline.Invoke();
    } else {
        _onOnline.Invoke();
    }
}

TARN_REFLECT(CheckNetworkConnection, "CheckNetworkConnection") {
    type.Field("_onOffline", &CheckNetworkConnection::_onOffline)
        .Field("_onOnline", &CheckNetworkConnection::_onOnline)
        .Operation("_Inspector_CheckNetworkConnect", &CheckNetworkConnection::_Inspector_CheckNetworkConnect);
}
