/*
 * Checks whether the permission is already held and, if not, requests it with three callbacks that
 * log the name they are given. No outcome is returned or stored, so the caller learns nothing from
 * it.
 */
#include "Utility/UserAgreement/AndroidPermissionPostNotifcations.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/device/PermissionService.h"

void AndroidPermissionPostNotifcations::OnAskRequst() {
    tarn::PermissionService& permissions = tarn::PermissionService::Of(runtime());
    if (permissions.HasUserAuthorizedPermission(kPermission)) {
        tarn::Log::Info("permission granted!!");
        return;
    }
    tarn::PermissionCallbacks callbacks;
    // The callbacks capture nothing, so they do not depend on this component still existing when
    // one of them is called.
    callbacks.PermissionDenied = [](const std::string& name) {
        tarn::Log::Info(name + " PermissionCallbacks_PermissionDenied");
    };
    callbacks.PermissionGranted = [](const std::string& name) {
        tarn::Log::Info(name + " PermissionCallbacks_PermissionGranted");
    };
    callbacks.PermissionDeniedAndDontAskAgain = [](const std::string& name) {
        tarn::Log::Info(name + " PermissionDeniedAndDontAskAgain");
    };
    permissions.RequestUserPermission(kPermission, callbacks);
}

TARN_REFLECT(AndroidPermissionPostNotifcations, "AndroidPermissionPostNotifcations") {
    type.Operation("OnAskRequst", &AndroidPermissionPostNotifcations::OnAskRequst);
}
