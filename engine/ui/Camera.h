#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace tarn {

class Runtime;

// An orthographic camera looking down +z from its transform's position (rotation and scale are
// not used). It shows orthographicSize world units above and below its centre; the width follows
// the screen's aspect. With a largest visible width set, a screen wider than the scene was made for
// shows less height instead of empty sides (a portrait scene on a tablet). Screen points are pixels with the origin at the bottom left, y up (see
// Screen); their z is the distance in front of the camera.
class Camera : public Component {
    TARN_REFLECTABLE;

public:
    // The half height shown on this screen: the authored one, less when the largest visible width
    // asks for it.
    float orthographicSize() const;
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // 0: no limit.
    void SetMaxVisibleWidth(float width) { _maxVisibleWidth = width; }
    Color backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }

    // Width over height of the screen it draws on.
    float aspect() const;
    // World units one screen pixel covers.
    float unitsPerPixel() const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // The first enabled camera on an active object tagged "MainCamera" (scenes in load order,
    // then the objects kept across loads), or nullptr.
    static Camera* main(const Runtime& runtime);

    void Awake() override;

private:
    float _orthographicSize = 5;
    float _maxVisibleWidth = 0;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1};
};

}  // namespace tarn
