#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) _pressed = false;
    RefreshTint();
}

bool Button::IsInteractable() const { return _interactable && CanvasGroup::StateAt(gameObject()).interactable; }

void Button::SetPointerInside(bool inside) {
    _pointerInside = inside;
    RefreshTint();
}

void Button::RefreshTint() {
    // Looked up late: in code the graphic is often added after the button.
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
    Graphic* graphic = _targetGraphic.get();
    if (!graphic) return;
    if (!IsInteractable()) {
        graphic->SetTint(_disabledColor);
    } else if (isPressed()) {
        graphic->SetTint(_pressedColor);
    } else {
        graphic->SetTint(_normalColor);
    }
}

void Button::Awake() { UiSystem::Of(runtime()); }

void Button::OnEnable() {
    UiSystem::Of(runtime()).Enlist(*this);
    RefreshTint();
}

void Button::OnDisable() {
    UiSystem::Of(runtime()).Delist(*this);
    _pressed = false;
    _pointerInside = false;
    RefreshTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    _pointerInside = true;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Invoke();
}

}  // namespace tarn

TARN_REFLECT(tarn::Button, "Button") {
    using tarn::Button;
    type.Base<tarn::Component>()
        .Field("_interactable", &Button::_interactable)
        .Field("_targetGraphic", &Button::_targetGraphic)
        .Field("_normalColor", &Button::_normalColor)
        .Field("_pressedColor", &Button::_pressedColor)
        .Field("_disabledColor", &Button::_disabledColor)
        .Field("_onClick", &Button::_onClick)
        .Operation("SetInteractable", &Button::SetInteractable);
}
