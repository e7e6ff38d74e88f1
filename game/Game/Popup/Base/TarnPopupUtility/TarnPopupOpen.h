#pragma once

#include <string>

#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/PointerEventData.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Popup {

// A button that opens a popup when clicked, after delayedOpen seconds of scaled time. The wait
// belongs to this component: disabling it during the wait cancels the opening.
class TarnPopupOpen : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void OnPointerClick(const tarn::PointerEventData& eventData) override;
    void In_Open_Popup();

private:
    tarn::Routine OpenPopupCoroutine();

    std::string popupId;
    float delayedOpen = 0;
};

}  // namespace Tarn_Popup
