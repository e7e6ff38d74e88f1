/*
 * Converts between screen pixels and world units for an orthographic view centred on the camera's
 * position, and finds a runtime's main camera. Both conversions scale by unitsPerPixel, which
 * builds on orthographicSize and the current screen size; nothing is cached, so a resize shows in
 * the next call. The camera's rotation does not enter into them.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

namespace {

Vector2 ScreenSize(const Component& component) { return Screen::Of(component.runtime()).size(); }

}  // namespace

float Camera::aspect() const {
    Vector2 size = ScreenSize(*this);
    return size.y > 0 ? size.x / size.y : 1;
}

// Half the visible height, reduced when the view would be wider than _maxVisibleWidth. With size
// 5, limit 10 and aspect 2 it is min(5, 10 / 4) = 2.5, so the width is 10. A limit of 0 or less
// turns this off.
float Camera::orthographicSize() const {
    if (_maxVisibleWidth <= 0) return _orthographicSize;
    return std::min(_orthographicSize, _maxVisibleWidth / (2 * aspect()));
}

float Camera::unitsPerPixel() const {
    Vector2 size = ScreenSize(*this);
    return size.y > 0 ? 2 * orthographicSize() / size.y : 0;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 size = ScreenSize(*this);
    float units = unitsPerPixel();
    Vector3 at = transform().position();
    // Offsets count from the screen centre, and screen.z is a distance along world z from the
    // camera.
    return {at.x + (screen.x - size.x / 2) * units, at.y + (screen.y - size.y / 2) * units, at.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 size = ScreenSize(*this);
    float units = unitsPerPixel();
    Vector3 at = transform().position();
    // Without a usable scale, such as at screen height 0, every point maps to the centre instead
    // of dividing by zero.
    if (units <= 0) return {size.x / 2, size.y / 2, world.z - at.z};
    return {size.x / 2 + (world.x - at.x) / units, size.y / 2 + (world.y - at.y) / units, world.z - at.z};
}

Camera* Camera::main(const Runtime& runtime) {
    // Depth first, parents before children. An inactive object hides its whole subtree, while a
    // tagged one without an enabled camera does not stop the search.
    std::function<Camera*(const GameObject&)> search = [&](const GameObject& object) -> Camera* {
        if (!object.activeInHierarchy()) return nullptr;
        if (object.CompareTag("MainCamera")) {
            for (Camera* camera : object.GetComponents<Camera>()) {
                if (camera->isActiveAndEnabled()) return camera;
            }
        }
        for (const auto& child : object.children()) {
            if (Camera* found = search(*child)) return found;
        }
        return nullptr;
    };
    for (const auto& scene : runtime.scenes()) {
        for (const auto& root : scene->roots()) {
            if (Camera* found = search(*root)) return found;
        }
    }
    for (const auto& root : runtime.dontDestroyOnLoadScene().roots()) {
        if (Camera* found = search(*root)) return found;
    }
    return nullptr;
}

void Camera::Awake() { UiSystem::Of(runtime()); }

}  // namespace tarn

TARN_REFLECT(tarn::Camera, "Camera") {
    type.Base<tarn::Component>()
        .Field("_orthographicSize", &tarn::Camera::_orthographicSize)
        .Field("_maxVisibleWidth", &tarn::Camera::_maxVisibleWidth)
        .Field("_backgroundColor", &tarn::Camera::_backgroundColor);
}
