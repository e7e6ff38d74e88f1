/*
 * Declares a component that sizes an object from two rectangles when OnScaleChanged is called, and
 * registers its mode names for reflection.
 */
#pragma once

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EnumEntries.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace Tarn_UI_Display {

// Scales an object (this one or an ancestor) uniformly by how rectA's size compares with rectB's.
class ScaleFromTwoRectTransform : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    // A new mode needs a case in CalculatorScale, where the result otherwise stays 0, and an entry
    // in the table at the end.
    enum class ScaleMode {
        Min_Between_Width_And_Height = 0,
        Max_Between_Width_And_Height = 1,
        Width_Only = 2,
        Height_Only = 3,
    };

    void OnScaleChanged();

private:
    // Gives the factor before scaleRatio is applied.
    float CalculatorScale();

    ScaleMode scaleMode = ScaleMode::Min_Between_Width_And_Height;
    // How many parents to climb before scaling.
    int countParent = 0;
    // Multiplies the factor: 2 with a ratio of 0.5 gives a scale of 1.
    float scaleRatio = 1;
    tarn::Ref<tarn::RectTransform> rectA;
    tarn::Ref<tarn::RectTransform> rectB;
    bool displayLogger = false;
    // The object last scaled, set by OnScaleChanged.
    tarn::Ref<tarn::Transform> targetLocalScale;
};

}  // namespace Tarn_UI_Display

TARN_REFLECT_ENUM(Tarn_UI_Display::ScaleFromTwoRectTransform::ScaleMode,
                  {"Min_Between_Width_And_Height",
                   Tarn_UI_Display::ScaleFromTwoRectTransform::ScaleMode::Min_Between_Width_And_Height},
                  {"Max_Between_Width_And_Height",
                   Tarn_UI_Display::ScaleFromTwoRectTransform::ScaleMode::Max_Between_Width_And_Height},
                  {"Width_Only", Tarn_UI_Display::ScaleFromTwoRectTransform::ScaleMode::Width_Only},
                  {"Height_Only", Tarn_UI_Display::ScaleFromTwoRectTransform::ScaleMode::Height_Only})
