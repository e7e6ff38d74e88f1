/*
 * Recomputes the star rating each frame from the pointer position. SearchStarFromDistance picks an
 * index, falling back to the stored one, and SelectedStar writes it back to _countStarRate, then
 * updates the button and the star colours. Because of that write-back, a star stays selected after
 * the pointer moves away.
 */
#include "Game/RateUs/RateUsPopup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/device/Input.h"
#include "engine/ui/Camera.h"

void RateUsPopup::OnEnable() {
    TarnPopup::OnEnable();
    // White with zero alpha: an unlit star is drawn fully transparent.
    _colorClear.a = 0;
    HideAllStar();
    if (_buttonRate) _buttonRate->SetInteractable(false);
}

void RateUsPopup::Update() { SearchStarFromDistance(); }

void RateUsPopup::SearchStarFromDistance() {
    int index = _countStarRate ? _countStarRate->ValueCondition() : 0;
    float best = std::numeric_limits<float>::max();
    // Without a main camera no star can be under the pointer; the stored selection still shows.
    if (tarn::Camera* camera = tarn::Camera::main(runtime())) {
        const tarn::Vector2 screen = tarn::Input::Of(runtime()).pointerPosition();
        const tarn::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        for (int i = 0; i < static_cast<int>(_arrStarLight.size()); ++i) {
            if (!_arrStarLight[i]) continue;
            const tarn::Vector3 star = _arrStarLight[i]->transform().position();
            // Depth is left out, so only the distance across the x-y plane counts, in the same
            // world units as _dstThreshold.
            const float d = std::hypot(world.x - star.x, world.y - star.y);
            // The strict comparison with best means that of two equally near stars the one with
            // the lower index wins.
            if (d <= _dstThreshold && d < best) {
                index = i;
                best = d;
            }
        }
    }
    SelectedStar(index);
}

void RateUsPopup::SelectedStar(int index) {
    // Caps a stored index beyond the list: with 5 stars, 7 becomes 4. An empty list gives -1,
    // which lights nothing and keeps the button off.
    const int i = std::min(index, static_cast<int>(_arrStarLight.size()) - 1);
    if (_countStarRate) _countStarRate->SetVariableCustom(i);
    // The index counts from zero, so i > 0 means at least two stars.
    if (_buttonRate) _buttonRate->SetInteractable(i > 0);
    for (int star = 0; star < static_cast<int>(_arrStarLight.size()); ++star) {
        if (_arrStarLight[star]) _arrStarLight[star]->SetColor(star <= i ? _colorStar : _colorClear);
    }
}

void RateUsPopup::HideAllStar() {
    for (const auto& star : _arrStarLight) {
        if (star) star->SetColor(_colorClear);
    }
}

TARN_REFLECT(RateUsPopup, "RateUsPopup") {
    type.Base<Tarn_Popup::TarnPopup>()
        .Field("_dstThreshold", &RateUsPopup::_dstThreshold)
        .Field("_buttonRate", &RateUsPopup::_buttonRate)
        .Field("_countStarRate", &RateUsPopup::_countStarRate)
        .Field("_arrStarLight", &RateUsPopup::_arrStarLight);
}
