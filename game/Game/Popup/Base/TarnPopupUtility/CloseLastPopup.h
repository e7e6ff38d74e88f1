#pragma once

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Popup {

// An entry for authored calls that closes the top popup.
class CloseLastPopup : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnCloseLastPopup();
};

}  // namespace Tarn_Popup
