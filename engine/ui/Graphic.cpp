/*
 * Holds what drawn UI components share: finding their rectangle and canvas, and a default hit test
 * that derived types may override.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

// The whole rectangle counts as hit; without a RectTransform nothing does.
bool Graphic::HitTest(Vector2 local) const {
    RectTransform* rect = rectTransform();
    return rect && rect->rect().Contains(local);
}

void Graphic::Awake() { UiSystem::Of(runtime()); }

}  // namespace tarn

TARN_REFLECT(tarn::Graphic, "Graphic") {
    // The tint is not a reflected field: it starts white and changes through SetTint.
    type.Base<tarn::Component>()
        .Field("_color", &tarn::Graphic::_color)
        .Field("_raycastTarget", &tarn::Graphic::_raycastTarget)
        .Operation("SetRaycastTarget", &tarn::Graphic::SetRaycastTarget);
}
