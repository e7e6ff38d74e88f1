#pragma once

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

// Moves the top and bottom edges of a vertically stretched content rectangle inside the device's
// safe area, converted from screen pixels to reference units, and leaves room for the banner.
class SafeAreaRectTransform : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    // Safe areas change only with orientation or a new screen, so this runs once at start and
    // again whenever content calls it (a RectTransformChangedListener, say).
    void ApplyVerticalSafeArea();

    float BottomUnits() const { return bottomUnits; }
    float TopUnits() const { return topUnits; }

    void Start() override;

private:
    bool IsTablet();

    float topPadding = -20;
    float bottomPadding = 0;
    bool isBannerTop = false;
    bool visibleBanner = false;
    float tabletThreshold = 7;
    float tabletBannerPadding = 180;
    float phoneBannerPadding = 160;
    tarn::Ref<tarn::CanvasScaler> canvasScaler;
    tarn::Ref<tarn::RectTransform> safeAreaTransform;
    float bottomUnits = 0;
    float topUnits = 0;
};
