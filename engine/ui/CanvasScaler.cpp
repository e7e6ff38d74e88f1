/*
 * Turns a screen size into the scale that Canvas divides the screen by, so the fallbacks here
 * return 1 where the settings or sizes are not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace tarn {

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    if (_uiScaleMode == CanvasScaleMode::ConstantPixelSize) return _scaleFactor > 0 ? _scaleFactor : 1;
    // Keeps zero out of the divisions and the logarithms below.
    if (screenSize.x <= 0 || screenSize.y <= 0 || _referenceResolution.x <= 0 || _referenceResolution.y <= 0) return 1;
    float rw = screenSize.x / _referenceResolution.x;
    float rh = screenSize.y / _referenceResolution.y;
    switch (_screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
            // Blending logarithms balances doubling against halving: rw 2 and rh 0.5 at match 0.5
            // give 1, where a plain average would give 1.25.
            return std::exp2(Lerp(std::log2(rw), std::log2(rh), Clamp01(_matchWidthOrHeight)));
    }
    return 1;
}

}  // namespace tarn

TARN_REFLECT(tarn::CanvasScaler, "CanvasScaler") {
    using tarn::CanvasScaler;
    type.Base<tarn::Component>()
        .Field("_uiScaleMode", &CanvasScaler::_uiScaleMode)
        .Field("_referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("_screenMatchMode", &CanvasScaler::_screenMatchMode)
        .Field("_matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight)
        .Field("_scaleFactor", &CanvasScaler::_scaleFactor)
        .Field("_referencePixelsPerUnit", &CanvasScaler::_referencePixelsPerUnit);
}
