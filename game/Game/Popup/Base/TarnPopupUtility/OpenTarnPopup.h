#pragma once

#include <string>

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Popup {

// An entry for authored calls that opens one popup at once.
class OpenTarnPopup : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnOpenPopup();

private:
    std::string _popupId;
};

}  // namespace Tarn_Popup
