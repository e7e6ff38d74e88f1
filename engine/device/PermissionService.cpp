/*
 * Answers permission requests from state held in memory: the held set, the blocked set and the
 * answer given to prompts. Of finds the runtime's service or builds it from content, and
 * RequestUserPermission consults the two sets before it records a prompt and applies the answer.
 */
#include "engine/device/PermissionService.h"

#include <memory>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace tarn {

namespace {

void Call(const std::function<void(const std::string&)>& callback, const std::string& permission) {
    if (callback) callback(permission);
}

}  // namespace

PermissionService::PermissionService(const PermissionSettings& settings)
    : _answer(settings.answer()), _granted(settings.granted().begin(), settings.granted().end()) {}

PermissionService& PermissionService::Of(Runtime& runtime) {
    if (auto* service = runtime.GetService<PermissionService>()) return *service;
    const PermissionSettings* settings = nullptr;
    if (ContentLibrary* library = ContentLibrary::Of(runtime)) {
        std::string missing;
        const std::string file = std::string(PermissionSettings::kPath) + ".json";
        // Looking for the file first lets content without one fall back to the defaults silently;
        // the error below is for a file that exists but does not load as PermissionSettings.
        if (!library->FilePath(file, &missing).empty()) {
            settings = dynamic_cast<const PermissionSettings*>(library->LoadAsset(PermissionSettings::kPath));
            if (!settings) Log::Error(file + " is not a PermissionSettings; permissions use their defaults");
        }
    }
    return runtime.SetService(settings ? std::make_unique<PermissionService>(*settings)
                                       : std::make_unique<PermissionService>());
}

void PermissionService::RequestUserPermission(const std::string& permission, const PermissionCallbacks& callbacks) {
    // Held wins over blocked: Grant leaves _blocked alone, so a blocked permission granted later
    // reports granted.
    if (HasUserAuthorizedPermission(permission)) return Call(callbacks.PermissionGranted, permission);
    if (_blocked.contains(permission)) return Call(callbacks.PermissionDeniedAndDontAskAgain, permission);
    _prompts.push_back(permission);
    switch (_answer) {
        case PermissionAnswer::Granted:
            // Stored before the callback runs, so a callback that checks or requests the
            // permission again already finds it held.
            _granted.insert(permission);
            Call(callbacks.PermissionGranted, permission);
            break;
        // A plain denial is not remembered, so the next request prompts again.
        case PermissionAnswer::Denied: Call(callbacks.PermissionDenied, permission); break;
        case PermissionAnswer::DeniedAndDontAskAgain:
            _blocked.insert(permission);
            Call(callbacks.PermissionDeniedAndDontAskAgain, permission);
            break;
    }
}

}  // namespace tarn

TARN_REFLECT(tarn::PermissionSettings, "PermissionSettings") {
    type.Field("answer", &tarn::PermissionSettings::_answer).Field("granted", &tarn::PermissionSettings::_granted);
}
