#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

// Turns its object by `_value` degrees about its local axes every frame while enabled, so the
// speed follows the frame rate.
class RotateLoop : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OnEnable() override { _isUpdate = true; }
    void OnDisable() override { _isUpdate = false; }
    void Update() override;

private:
    tarn::Vector3 _value;
    bool _isUpdate = false;
};
