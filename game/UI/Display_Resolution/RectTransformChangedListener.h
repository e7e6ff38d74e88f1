#pragma once

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace Tarn_UI_Display {

// Hands the UI layer's size-change announcement of its rectangle to authored calls, so fitting
// operations can run again when the screen or a layout changes.
class RectTransformChangedListener : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnRectTransformDimensionsChange() override;

private:
    bool displayLogger = false;
    tarn::CallbackList<> onDimensionsChangeExtended;
    tarn::Ref<tarn::RectTransform> myRect;
};

}  // namespace Tarn_UI_Display
