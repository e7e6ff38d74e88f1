#pragma once

#include "engine/core/Math.h"

namespace tarn {

class GameObject;

// What a pointer hook learns about the press: where it is now and where it went down, in screen
// pixels of the device profile; for drag hooks also how far it moved since the last drag hook.
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    int pointerId = 0;
    GameObject* pressTarget = nullptr;
    Vector2 delta;
};

}  // namespace tarn
