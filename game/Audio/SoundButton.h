#pragma once

#include <string>

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Audio {

// A click sound for the button on the same object: every pointer click plays `nameSoundClicked`.
class SoundButton : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnPointerClick(const tarn::PointerEventData& eventData) override;

private:
    std::string nameSoundClicked = "btn_click";
};

}  // namespace Tarn_Audio
