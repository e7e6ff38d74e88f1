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
//
// Drags go to the drag receiver of the press: the nearest object, from the hit up through its
// parents, with an active component that is a DragHandler (a scroll view holding the pressed
// button). It hears OnInitializePotentialDrag at the down; once the pointer has moved
// kDragThreshold pixels from where it went down, OnBeginDrag and then OnDrag for every move, and
// OnEndDrag after the up. A press that became a drag is no click: the pressed object still gets
// its up, but no click follows, and its button no longer shows pressed.
class PointerDispatcher {
public:
    static constexpr float kDragThreshold = 10;

    void Dispatch(Runtime& runtime, const std::vector<InputEvent>& events, UiDrawList& list);

    // The hit under a screen point (y up), or nullptr; `list` must be built.
    static GameObject* Raycast(const UiDrawList& list, Vector2 screenPoint);
    static GameObject* ReceiverFor(GameObject* hit);
    static GameObject* DragReceiverFor(GameObject* hit);

    GameObject* pressed() const { return _pressed.get(); }

private:
    Ref<GameObject> _pressed;
    Ref<Button> _pressedButton;
    Ref<GameObject> _dragReceiver;
    Vector2 _pressPosition;
    Vector2 _lastDragPosition;
    bool _down = false;
    bool _dragging = false;
};

}  // namespace tarn
