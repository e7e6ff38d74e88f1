#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace tarn {

class CanvasGroup;
class Graphic;
class RectTransform;
class SpriteRenderer;
class TweenEngine;
class UiImage;

// Tween shortcuts for the UI and sprite components. They live here rather than in engine/tween so
// that the tweening library knows nothing of the UI. Each starts from the value the target has when
// the tween starts (after its delay) and uses the library's defaults otherwise.

// The group's opacity; the group keeps it within 0..1.
Tween Fade(TweenEngine& engine, CanvasGroup& group, float endAlpha, float duration);
// All four channels of a UI graphic's colour (an image or a text).
Tween ColorTo(TweenEngine& engine, Graphic& graphic, Color end, float duration);
// All four channels of a sprite's colour.
Tween ColorTo(TweenEngine& engine, SpriteRenderer& sprite, Color end, float duration);
// The anchored position, unsnapped.
Tween MoveAnchored(TweenEngine& engine, RectTransform& rect, Vector2 end, float duration);
// The shown share of a filled image; the image keeps it within 0..1.
Tween FillTo(TweenEngine& engine, UiImage& image, float endAmount, float duration);

}  // namespace tarn
