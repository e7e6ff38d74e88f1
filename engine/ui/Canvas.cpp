/*
 * Fits a root canvas to the screen; a canvas with an enabled canvas above it is left as it is.
 * OnEnable enlists the canvas with the UiSystem and runs ApplyScreen at once, so its rectangle is
 * set without waiting for a layout pass. ApplyScreen takes its scale from scaleFactor, derives
 * size, position and local scale from it, and calls a RectTransform setter only where the value
 * differs.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

bool Canvas::isRootCanvas() const {
    for (GameObject* at = gameObject().parent(); at; at = at->parent()) {
        for (Canvas* canvas : at->GetComponents<Canvas>()) {
            if (canvas->enabled()) return false;
        }
    }
    return true;
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    // The walk goes on past the first match, so the topmost enabled canvas wins and nested
    // canvases share its scale.
    for (GameObject* at = gameObject().parent(); at; at = at->parent()) {
        if (Canvas* canvas = at->GetComponent<Canvas>(); canvas && canvas->enabled()) root = canvas;
    }
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->ScaleFactorFor(Screen::Of(runtime()).size());
}

void Canvas::ApplyScreen() {
    if (!isRootCanvas()) return;
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!rect) {
        // ApplyScreen runs every frame; the flag limits this error to one per canvas.
        if (!_warnedNoRect) Log::Error("canvas '" + gameObject().name() + "' has no RectTransform and is not drawn");
        _warnedNoRect = true;
        return;
    }
    Vector2 screen = Screen::Of(runtime()).size();
    float scale = scaleFactor();
    if (rect->anchorMin() != Vector2{0, 0}) rect->SetAnchorMin({0, 0});
    if (rect->anchorMax() != Vector2{0, 0}) rect->SetAnchorMax({0, 0});
    if (rect->pivot() != Vector2{0.5f, 0.5f}) rect->SetPivot({0.5f, 0.5f});
    Vector2 size = screen / scale;
    if (rect->sizeDelta() != size) rect->SetSizeDelta(size);

    // The pivot is the centre, so the position is the middle of the screen: 1080 x 2400 pixels
    // gives (540, 1200).
    Vector3 place{screen.x / 2, screen.y / 2, 0};
    float worldScale = scale;
    Camera* camera = _renderMode == CanvasRenderMode::ScreenSpaceCamera ? _worldCamera.get() : nullptr;
    if (camera) {
        place = camera->transform().position() + Vector3{0, 0, _planeDistance};
        // With scale 2 and 0.01 world units per pixel, one canvas unit covers 0.02 world units.
        worldScale = scale * camera->unitsPerPixel();
    }
    if (rect->position() != place) rect->SetPosition(place);
    Vector3 parentScale = rect->parent() ? rect->parent()->lossyScale() : Vector3::One();
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    // Dividing by the parent's scale cancels it: 0.02 under a parent scaled by 2 gives a local
    // 0.01. A parent scale of zero leaves the value undivided.
    Vector3 local{divide(worldScale, parentScale.x), divide(worldScale, parentScale.y), divide(1, parentScale.z)};
    if (rect->localScale() != local) rect->SetLocalScale(local);
}

void Canvas::Awake() { UiSystem::Of(runtime()); }

void Canvas::OnEnable() {
    UiSystem::Of(runtime()).Enlist(*this);
    ApplyScreen();
}

void Canvas::OnDisable() { UiSystem::Of(runtime()).Delist(*this); }

}  // namespace tarn

TARN_REFLECT(tarn::Canvas, "Canvas") {
    using tarn::Canvas;
    type.Base<tarn::Component>()
        .Field("_renderMode", &Canvas::_renderMode)
        .Field("_worldCamera", &Canvas::_worldCamera)
        .Field("_planeDistance", &Canvas::_planeDistance)
        .Field("_sortingOrder", &Canvas::_sortingOrder)
        .Field("_sortingLayerName", &Canvas::_sortingLayerName);
}
