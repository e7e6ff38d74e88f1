#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

// Lets authored CallbackLists show and hide the medium-rectangle ad.
class VisibleMrecInspector : public tarn::Component {
    TARN_REFLECTABLE;

public:
    void _Inspector_VisibleMrec(bool visible);
};
