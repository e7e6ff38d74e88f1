#pragma once

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Tarn_UI_Display {

// Raises the bottom edge of a vertically stretched rectangle above the medium-rectangle ad, which
// the ad manager places a fixed number of density-independent points above the bottom of the safe
// area: a size that no fixed allowance in canvas units matches on every screen.
class MRecClearanceRectTransform : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void ApplyMRecClearance();

    void Start() override;

private:
    // Gap kept between the ad and the rectangle, in canvas units.
    float margin = 30;
    tarn::Ref<tarn::CanvasScaler> canvasScaler;
    tarn::Ref<tarn::RectTransform> targetTransform;
};

}  // namespace Tarn_UI_Display
