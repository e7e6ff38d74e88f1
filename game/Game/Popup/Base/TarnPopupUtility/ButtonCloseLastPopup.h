#pragma once

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/PointerEventData.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Popup {

// A button that closes the top popup when clicked.
class ButtonCloseLastPopup : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnPointerClick(const tarn::PointerEventData& eventData) override;
};

}  // namespace Tarn_Popup
