#pragma once

#include "engine/core/Object.h"

namespace tarn {

class Runtime;

// A shared, authored data object that lives for the run. The runtime owns it: OnEnable runs when
// it is added (loaded), OnDisable and OnDestroy when the runtime shuts down.
class DataAsset : public Object {
public:
    using Object::Object;

    Runtime* runtime() const { return _runtime; }
    // Content path it was loaded from ("Events/OnPlayLevel"), empty for assets made in code.
    const std::string& path() const { return _path; }

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Runtime;
    Runtime* _runtime = nullptr;
    std::string _path;
};

}  // namespace tarn
