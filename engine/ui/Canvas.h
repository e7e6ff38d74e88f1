#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EnumEntries.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Camera.h"

namespace tarn {

class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

}  // namespace tarn

TARN_REFLECT_ENUM(tarn::CanvasRenderMode, {"ScreenSpaceOverlay", tarn::CanvasRenderMode::ScreenSpaceOverlay},
                  {"ScreenSpaceCamera", tarn::CanvasRenderMode::ScreenSpaceCamera})

namespace tarn {

// The root of a UI tree drawn over the screen. A root canvas (no enabled canvas above it) drives
// its own RectTransform: its rectangle is the screen divided by the scale factor of the
// CanvasScaler on the same object (1 without one), centred on its pivot, so one canvas unit
// covers scaleFactor screen pixels. A canvas below another one is an ordinary UI rectangle.
//
// Where the tree sits in world space depends on the render mode: ScreenSpaceCamera with a camera
// puts it in front of that camera (planeDistance ahead), scaled to fill its view, so UI world
// positions are world units like those of sprites; ScreenSpaceOverlay, or a camera mode without
// a camera, puts it in screen pixels (origin at the bottom left). Either way it is drawn over the
// whole screen, after the world sprites; root canvases are drawn by sortingOrder, then in
// hierarchy order.
class Canvas : public Component {
    TARN_REFLECTABLE;

public:
    CanvasRenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
    Camera* worldCamera() const { return _worldCamera.get(); }
    void SetWorldCamera(Camera* camera) { _worldCamera = camera; }
    float planeDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance) { _planeDistance = distance; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }

    bool isRootCanvas() const;
    // Screen pixels per canvas unit of the root canvas this one belongs to.
    float scaleFactor() const;

    // Sizes and places a root canvas for the current screen (the layout pass runs it every frame).
    void ApplyScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100;
    int _sortingOrder = 0;
    std::string _sortingLayerName = "Default";
    bool _warnedNoRect = false;
};

}  // namespace tarn
