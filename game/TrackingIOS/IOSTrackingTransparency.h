#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

// The tracking prompt belongs to another platform; here the entry point does nothing.
class IOSTrackingTransparency : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void OpenTrackingTransparency() {}
};
