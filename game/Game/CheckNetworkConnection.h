#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

// Runs _onOffline or _onOnline after the device's network reachability.
class CheckNetworkConnection : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void _Inspector_CheckNetworkConnect();

private:
    // Without an Application service the state is unknown, which counts as offline.
    bool IsNoInternet() const;

    tarn::CallbackList<> _onOffline;
    tarn::CallbackList<> _onOnline;
};
