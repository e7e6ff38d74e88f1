/*
 * Turns a pointer click on its object into a request to the popup container to hide the last
 * popup, doing nothing when there is no container.
 */
#include "Game/Popup/Base/TarnPopupUtility/ButtonCloseLastPopup.h"

#include "Game/Popup/TarnPopupContainer.h"

namespace Tarn_Popup {

void ButtonCloseLastPopup::OnPointerClick(const tarn::PointerEventData&) {
    if (TarnPopupContainer* container = TarnPopupContainer::Instance()) container->HideLastPopup();
}

}  // namespace Tarn_Popup

TARN_REFLECT(Tarn_Popup::ButtonCloseLastPopup, "ButtonCloseLastPopup") {
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>();
}
