#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/reflect/EnumEntries.h"
#include "engine/reflect/Reflect.h"

namespace tarn {

// What the person at the desktop answers when the game asks for a permission.
enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };

}  // namespace tarn

TARN_REFLECT_ENUM(tarn::PermissionAnswer, {"Granted", tarn::PermissionAnswer::Granted},
                  {"Denied", tarn::PermissionAnswer::Denied},
                  {"DeniedAndDontAskAgain", tarn::PermissionAnswer::DeniedAndDontAskAgain})

namespace tarn {

// The permission stand-in's state as content at kPath:
//   {"kind": "asset", "type": "PermissionSettings",
//    "fields": {"answer": "Denied", "granted": ["android.permission.POST_NOTIFICATIONS"]}}
// `granted` lists the permissions held from the start; `answer` is given to every prompt.
class PermissionSettings : public DataAsset {
    TARN_REFLECTABLE;

public:
    static constexpr const char* kPath = "device/Permissions";

    PermissionAnswer answer() const { return _answer; }
    const std::vector<std::string>& granted() const { return _granted; }
    void SetAnswer(PermissionAnswer answer) { _answer = answer; }
    void SetGranted(std::vector<std::string> granted) { _granted = std::move(granted); }

private:
    PermissionAnswer _answer = PermissionAnswer::Granted;
    std::vector<std::string> _granted;
};

}  // namespace tarn
