#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

// Destroy mode (hideObject off): the object is destroyed `destroyTime` seconds after the first
// start, the delay fixed then. Hide mode: the object is deactivated once `destroyTime` seconds
// of fixed steps have been counted since it was last enabled.
class DestroyByTime : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void Start() override;
    void OnEnable() override { elapsedTime = 0; }
    void FixedUpdate() override;

    void SetTime(float destroyTime) { this->destroyTime = destroyTime; }

private:
    bool hideObject = false;
    float destroyTime = 3.0f;
    float elapsedTime = 0;
};
