#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflect.h"

namespace tarn {

// The app's scenes in order, and how long an asynchronous load takes, as content at kPath:
//   {"kind": "asset", "type": "SceneList", "fields": {"scenes": ["Loading", "Home"], "asyncLoadSeconds": 1.5}}
// ContentLibrary::Install hands both to the runtime when the file is there.
class SceneList : public DataAsset {
    TARN_REFLECTABLE;

public:
    static constexpr const char* kPath = "SceneList";

    const std::vector<std::string>& scenes() const { return _scenes; }
    float asyncLoadSeconds() const { return _asyncLoadSeconds; }
    void ApplyTo(Runtime& runtime) const;

private:
    std::vector<std::string> _scenes;
    float _asyncLoadSeconds = 0;
};

}  // namespace tarn
