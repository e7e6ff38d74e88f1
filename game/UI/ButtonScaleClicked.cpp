/*
 * Shrinks the button on a press and restores it from the scale stored when the component was
 * enabled.
 */
#include "UI/ButtonScaleClicked.h"

#include "engine/core/Transform.h"

void ButtonScaleClicked::OnEnable() { _originScale = transform().localScale(); }

// Disabling in mid-press restores the scale here, so the next OnEnable does not store the shrunken
// size as the original.
void ButtonScaleClicked::OnDisable() {
    _shrunk = false;
    transform().SetLocalScale(_originScale);
}

void ButtonScaleClicked::OnPointerDown(const tarn::PointerEventData&) {
    if (!Responds()) return;
    // The factor applies to the stored scale, not the current one, so repeated presses do not add
    // up: 2 at 0.9 gives 1.8 each time.
    transform().SetLocalScale(_originScale * _percentScaleClicked);
    _shrunk = true;
}

// A press that slides off the button ends without a click; the release still ends the press.
void ButtonScaleClicked::OnPointerUp(const tarn::PointerEventData&) {
    if (!_shrunk) return;
    _shrunk = false;
    transform().SetLocalScale(_originScale);
}

void ButtonScaleClicked::OnPointerClick(const tarn::PointerEventData&) {
    if (Responds()) transform().SetLocalScale(_originScale);
}

TARN_REFLECT(ButtonScaleClicked, "ButtonScaleClicked") {
    type.Base<tarn::Component>()
        .Field("_percentScaleClicked", &ButtonScaleClicked::_percentScaleClicked)
        .Field("_originScale", &ButtonScaleClicked::_originScale)
        .Field("_button", &ButtonScaleClicked::_button);
}
