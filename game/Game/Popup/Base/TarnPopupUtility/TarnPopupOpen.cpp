/*
 * Turns a click, or a call to the reflected In_Open_Popup operation, into a routine that waits if
 * a delay is set and then has the popup container show popupId.
 */
#include "Game/Popup/Base/TarnPopupUtility/TarnPopupOpen.h"

#include "Game/Popup/TarnPopupContainer.h"

namespace Tarn_Popup {

void TarnPopupOpen::OnPointerClick(const tarn::PointerEventData&) { In_Open_Popup(); }

void TarnPopupOpen::In_Open_Popup() {
    if (popupId.empty()) return;
    StartRoutine(OpenPopupCoroutine());
}

tarn::Routine TarnPopupOpen::OpenPopupCoroutine() {
    if (delayedOpen > 0) co_await tarn::WaitForSeconds(delayedOpen);
    // Looked up after the wait, so the container that exists at that moment is used; without one
    // nothing opens.
    if (TarnPopupContainer* container = TarnPopupContainer::Instance()) container->Show(popupId);
}

}  // namespace Tarn_Popup

TARN_REFLECT(Tarn_Popup::TarnPopupOpen, "TarnPopupOpen") {
    using Tarn_Popup::TarnPopupOpen;
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("popupId", &TarnPopupOpen::popupId)
        .Field("delayedOpen", &TarnPopupOpen::delayedOpen)
        .Operation("In_Open_Popup", &TarnPopupOpen::In_Open_Popup);
}
