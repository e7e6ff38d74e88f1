#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Graphic.h"

namespace tarn {

// A clickable UI object. A press that goes down and comes up on it (see PointerDispatcher) runs
// onClick: the authored calls first, then the run-time listeners. It does so only while it is
// interactable: its own flag set and no canvas group above it with interactable off. Pointer
// hooks still reach the other components on its object either way.
//
// Its target graphic (the graphic on its own object unless one is set) is tinted by state:
// disabledColor while not interactable, pressedColor while a press on it is held and the pointer
// is over it, normalColor otherwise. The tint is refreshed by every layout pass and pointer event.
class Button : public Component {
    TARN_REFLECTABLE;

public:
    // Its own flag, whatever the canvas groups above say.
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own flag and the canvas groups above.
    bool IsInteractable() const;

    CallbackList<>& onClick() { return _onClick; }
    Graphic* targetGraphic() const { return _targetGraphic.get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    Color normalColor() const { return _normalColor; }
    Color pressedColor() const { return _pressedColor; }
    Color disabledColor() const { return _disabledColor; }

    bool isPressed() const { return _pressed && _pointerInside; }
    // Whether the pointer of a held press is over the button (the dispatcher tells).
    void SetPointerInside(bool inside);
    void RefreshTint();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _normalColor = Color::White();
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    CallbackList<> _onClick;
    bool _pressed = false;
    bool _pointerInside = false;
};

}  // namespace tarn
