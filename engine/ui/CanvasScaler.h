#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/EnumEntries.h"
#include "engine/reflect/Reflect.h"

namespace tarn {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

}  // namespace tarn

TARN_REFLECT_ENUM(tarn::CanvasScaleMode, {"ConstantPixelSize", tarn::CanvasScaleMode::ConstantPixelSize},
                  {"ScaleWithScreenSize", tarn::CanvasScaleMode::ScaleWithScreenSize})

namespace tarn {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

}  // namespace tarn

TARN_REFLECT_ENUM(tarn::ScreenMatchMode, {"MatchWidthOrHeight", tarn::ScreenMatchMode::MatchWidthOrHeight},
                  {"Expand", tarn::ScreenMatchMode::Expand}, {"Shrink", tarn::ScreenMatchMode::Shrink})

namespace tarn {

// Decides how many screen pixels one unit of its (root) canvas covers. With ScaleWithScreenSize,
// and rw = screen width / reference width, rh = screen height / reference height:
//   Expand              scale = min(rw, rh)  the canvas is never smaller than the reference in
//                                            either direction; the other direction grows
//   Shrink              scale = max(rw, rh)  never larger than the reference in either direction
//   MatchWidthOrHeight  scale = 2^lerp(log2 rw, log2 rh, match)
// ConstantPixelSize uses scaleFactor as it is. The canvas then measures screen / scale units.
// Examples with the reference 1242 x 2208 and Expand: phone 1080 x 2400 gives min(0.8696,
// 1.0870) = 0.8696 and a canvas of 1242 x 2760; tablet 1536 x 2048 gives min(1.2367, 0.9275) =
// 0.9275 and a canvas of 1656 x 2208.
class CanvasScaler : public Component {
    TARN_REFLECTABLE;

public:
    CanvasScaleMode uiScaleMode() const { return _uiScaleMode; }
    void SetUiScaleMode(CanvasScaleMode mode) { _uiScaleMode = mode; }
    Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    ScreenMatchMode screenMatchMode() const { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = Clamp01(match); }
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor) { _scaleFactor = factor; }
    float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }

    // The scale for a screen of that many pixels; 1 when a size is zero or negative.
    float ScaleFactorFor(Vector2 screenSize) const;

private:
    CanvasScaleMode _uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1242, 2208};
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::Expand;
    float _matchWidthOrHeight = 0;
    float _scaleFactor = 1;
    float _referencePixelsPerUnit = 100;
};

}  // namespace tarn
