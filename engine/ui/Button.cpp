/*
 * Keeps two flags, press held and pointer over, and derives the target graphic's tint from them
 * and from the interactable state. Each method here that changes one of these ends in RefreshTint,
 * which works out the colour from the current state, not from the transition that led to it.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace tarn {

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Dropping the press means that turning the flag back on while the pointer is still down does
    // not bring the pressed tint back.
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
    // Tested before the press: a canvas group can turn interaction off mid-press without clearing
    // _pressed, and the disabled tint must win then.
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
    // Cleared so that a button disabled mid-press does not look held when it is enabled again.
    _pressed = false;
    _pointerInside = false;
    RefreshTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    // isPressed() needs both flags, so the pressed tint shows at once, without waiting for
    // SetPointerInside.
    _pointerInside = true;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Checked again at the click, since the state may have changed after the press was accepted.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Invoke();
}

}  // namespace tarn

TARN_REFLECT(tarn::Button, "Button") {
    using tarn::Button;
    type.Describe("A tappable area that runs its calls when tapped.")
        .Base<tarn::Component>()
        .Field("_interactable", &Button::_interactable)
        .Describe("whether the button takes taps")
        .Field("_targetGraphic", &Button::_targetGraphic)
        .Describe("the graphic tinted by the button's colours")
        .Field("_normalColor", &Button::_normalColor)
        .Describe("the tint at rest")
        .Field("_pressedColor", &Button::_pressedColor)
        .Describe("the tint while held down")
        .Field("_disabledColor", &Button::_disabledColor)
        .Describe("the tint while not interactable")
        .Field("_onClick", &Button::_onClick)
        .Describe("calls made when the button is tapped")
        .Operation("SetInteractable", &Button::SetInteractable)
        .Describe("lets the button take taps, or not");
}
