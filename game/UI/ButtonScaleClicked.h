#pragma once

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"

// Press feedback: the button shrinks while pressed and comes back on the release, on or off the
// button, and on the click. It reads the button's own interactable flag, so a canvas group that
// blocks the button does not stop it.
class ButtonScaleClicked : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const tarn::PointerEventData& event) override;
    void OnPointerUp(const tarn::PointerEventData& event) override;
    void OnPointerClick(const tarn::PointerEventData& event) override;

private:
    bool Responds() const { return _button && _button->interactable(); }

    float _percentScaleClicked = 0.9f;
    tarn::Vector3 _originScale = tarn::Vector3::One();
    tarn::Ref<tarn::Button> _button;
    // Shrunk by this press; the release brings it back even when the flag went off meanwhile.
    bool _shrunk = false;
};
