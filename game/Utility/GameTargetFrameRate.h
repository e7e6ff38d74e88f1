#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

// Asks the app for `_targetFrameRate` frames per second when first started.
class GameTargetFrameRate : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void Start() override;

private:
    int _targetFrameRate = 60;
};
