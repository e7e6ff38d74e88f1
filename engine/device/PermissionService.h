#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/device/PermissionSettings.h"

namespace tarn {

class Runtime;

// Each receives the permission's name. An empty one is skipped.
struct PermissionCallbacks {
    std::function<void(const std::string&)> PermissionGranted;
    std::function<void(const std::string&)> PermissionDenied;
    std::function<void(const std::string&)> PermissionDeniedAndDontAskAgain;
};

// Runtime permissions as a phone grants them, stood in for on the desktop: a request for a held
// permission reports it granted and one the user blocked reports that, both without a prompt;
// otherwise a prompt is shown (recorded in prompts()) and answered at once with the settings'
// answer. A grant is kept, and so is a "don't ask again". The callbacks run inside the request.
class PermissionService {
public:
    PermissionService() = default;
    explicit PermissionService(const PermissionSettings& settings);

    // The runtime's service. On first use it is made from the content settings (PermissionSettings::kPath)
    // when the content library has them, else from the defaults: nothing held, every prompt granted.
    static PermissionService& Of(Runtime& runtime);

    bool HasUserAuthorizedPermission(const std::string& permission) const { return _granted.contains(permission); }
    void RequestUserPermission(const std::string& permission, const PermissionCallbacks& callbacks);

    void SetAnswer(PermissionAnswer answer) { _answer = answer; }
    PermissionAnswer answer() const { return _answer; }
    void Grant(const std::string& permission) { _granted.insert(permission); }
    // The permissions a prompt was shown for, in order.
    const std::vector<std::string>& prompts() const { return _prompts; }

private:
    PermissionAnswer _answer = PermissionAnswer::Granted;
    std::set<std::string> _granted;
    std::set<std::string> _blocked;
    std::vector<std::string> _prompts;
};

}  // namespace tarn
