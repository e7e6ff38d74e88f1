#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

// Lets authored calls destroy one object (removed at the end of the frame).
class DestroySceneObject : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void _Inspector_Destroy();

private:
    tarn::Ref<tarn::GameObject> _destroyObj;
};
