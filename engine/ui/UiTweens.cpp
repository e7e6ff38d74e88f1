/*
 * Each function gives the tween engine a getter and a setter of its target, so animated values
 * pass through the component's own setter and its limits.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UiImage.h"

namespace tarn {

Tween Fade(TweenEngine& engine, CanvasGroup& group, float endAlpha, float duration) {
    return engine.To(group, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, endAlpha, duration);
}

// The target's static type picks the overload, and a UiImage lands here as a Graphic.
Tween ColorTo(TweenEngine& engine, Graphic& graphic, Color end, float duration) {
    return engine.To(graphic, &Graphic::color, &Graphic::SetColor, end, duration);
}

Tween ColorTo(TweenEngine& engine, SpriteRenderer& sprite, Color end, float duration) {
    return engine.To(sprite, &SpriteRenderer::color, &SpriteRenderer::SetColor, end, duration);
}

Tween MoveAnchored(TweenEngine& engine, RectTransform& rect, Vector2 end, float duration) {
    return engine.To(rect, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, end, duration);
}

// SetFillAmount clamps what it is given, so an end amount of 1.5 is stored as 1.
Tween FillTo(TweenEngine& engine, UiImage& image, float endAmount, float duration) {
    return engine.To(image, &UiImage::fillAmount, &UiImage::SetFillAmount, endAmount, duration);
}

}  // namespace tarn
