#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/device/InputEvent.h"

namespace tarn {

class Button;
class Runtime;
class UiDrawList;

// Delivers this frame's pointer events to the UI.
//
// The hit under the pointer is the last-drawn graphic that is a raycast target, whose rectangle
// holds the point, that no mask above it clips away there, and that no canvas group above it
// lets through (blocksRaycasts off). The event goes to the receiver of that hit: the nearest
// object, from the hit up through its parents, that carries an enabled Button, or the hit object
// itself when there is none, so a press on a button's icon or label presses the button. Every
// active, enabled component on the receiver gets the hook.
//
// Down goes to the receiver under the pointer, which becomes the pressed object; up goes to the
// pressed object wherever the pointer is; a click follows the up only when the receiver under
// the pointer at the up is the pressed object. Nothing hit, nothing delivered.
class PointerDispatcher {
public:
    void Dispatch(Runtime& runtime, const std::vector<InputEvent>& events, UiDrawList& list);

    // The hit under a screen point (y up), or nullptr; `list` must be built.
    static GameObject* Raycast(const UiDrawList& list, Vector2 screenPoint);
    static GameObject* ReceiverFor(GameObject* hit);

    GameObject* pressed() const { return _pressed.get(); }

private:
    Ref<GameObject> _pressed;
    Ref<Button> _pressedButton;
    Vector2 _pressPosition;
    bool _down = false;
};

}  // namespace tarn
