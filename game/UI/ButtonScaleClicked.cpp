#include "UI/ButtonScaleClicked.h"

#include "engine/core/Transform.h"

void ButtonScaleClicked::OnEnable() { _originScale = transform().localScale(); }

void ButtonScaleClicked::OnDisable() { transform().SetLocalScale(_originScale); }

void ButtonScaleClicked::OnPointerDown(const tarn::PointerEventData&) {
    if (Responds()) transform().SetLocalScale(_originScale * _percentScaleClicked);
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
