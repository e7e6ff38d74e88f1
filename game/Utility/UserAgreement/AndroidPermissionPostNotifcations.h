#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

// Asks for the notification permission; every outcome is only written to the engine log.
class AndroidPermissionPostNotifcations : public tarn::Component {
    TARN_REFLECTABLE;

public:
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

    void OnAskRequst();
};
