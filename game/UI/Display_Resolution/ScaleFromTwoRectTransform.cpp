/*
 * Works out how many times rectB goes into rectA by width and by height, picks one ratio by
 * scaleMode, and sets it, times scaleRatio, as the local scale of this object or an ancestor.
 */
#include "UI/Display_Resolution/ScaleFromTwoRectTransform.h"

#include <algorithm>

#include "Utility/Logger/GameLogger.h"

namespace Tarn_UI_Display {

float ScaleFromTwoRectTransform::CalculatorScale() {
    if (!rectA || !rectB) return 1;
    const tarn::Vector2 a = rectA->size();
    const tarn::Vector2 b = rectB->size();
    // A zero side would make a division below meaningless, so the neutral factor 1 is returned, as
    // for a missing rectangle.
    if (b.x == 0 || b.y == 0) return 1;
    const float wr = a.x / b.x;
    const float hr = a.y / b.y;
    if (displayLogger) {
        GameLogger::LogColor("Scale Rect A : ", ColorLogger::Cyan0073e6, {a.x, "--", a.y});
        GameLogger::LogColor("Scale Rect B : ", ColorLogger::Cyan0073e6, {b.x, "--", b.y});
    }
    float result = 0;
    switch (scaleMode) {
        // For A of 300 x 200 and B of 100 x 100 the ratios are 3 and 2. The smaller, 2, makes B
        // 200 x 200, which fits inside A; the larger, 3, makes it 300 x 300, which covers A.
        case ScaleMode::Min_Between_Width_And_Height: result = std::min(wr, hr); break;
        case ScaleMode::Max_Between_Width_And_Height: result = std::max(wr, hr); break;
        case ScaleMode::Width_Only: result = wr; break;
        case ScaleMode::Height_Only: result = hr; break;
    }
    if (displayLogger) {
        GameLogger::LogColor("Scale Result : ", ColorLogger::Cyan0073e6, {wr, "--", hr, "--", result});
    }
    return result;
}

void ScaleFromTwoRectTransform::OnScaleChanged() {
    tarn::Transform* scaled = &transform();
    // A countParent of 0 stays on this object and 2 reaches the grandparent. Climbing past the
    // root gives null, and then no scale is changed.
    for (int i = 0; i < countParent && scaled; ++i) scaled = scaled->parent();
    if (!scaled) return;
    targetLocalScale = scaled;
    const float s = CalculatorScale() * scaleRatio;
    scaled->SetLocalScale({s, s, s});
}

}  // namespace Tarn_UI_Display

TARN_REFLECT(Tarn_UI_Display::ScaleFromTwoRectTransform, "ScaleFromTwoRectTransform") {
    using Tarn_UI_Display::ScaleFromTwoRectTransform;
    type.Base<tarn::Component>()
        .Field("scaleMode", &ScaleFromTwoRectTransform::scaleMode)
        .Field("countParent", &ScaleFromTwoRectTransform::countParent)
        .Field("scaleRatio", &ScaleFromTwoRectTransform::scaleRatio)
        .Field("rectA", &ScaleFromTwoRectTransform::rectA)
        .Field("rectB", &ScaleFromTwoRectTransform::rectB)
        .Field("displayLogger", &ScaleFromTwoRectTransform::displayLogger)
        .Field("targetLocalScale", &ScaleFromTwoRectTransform::targetLocalScale)
        .Operation("OnScaleChanged", &ScaleFromTwoRectTransform::OnScaleChanged);
}
