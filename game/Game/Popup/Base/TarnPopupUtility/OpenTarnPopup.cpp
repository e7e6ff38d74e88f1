/*
 * Asks the popup container to show the popup whose id is authored in the reflected field; an empty
 * id or a missing container makes the call do nothing, without any report from here.
 */
#include "Game/Popup/Base/TarnPopupUtility/OpenTarnPopup.h"

#include "Game/Popup/TarnPopupContainer.h"

namespace Tarn_Popup {

void OpenTarnPopup::OnOpenPopup() {
    if (_popupId.empty()) return;
    if (TarnPopupContainer* container = TarnPopupContainer::Instance()) container->Show(_popupId);
}

}  // namespace Tarn_Popup

TARN_REFLECT(Tarn_Popup::OpenTarnPopup, "OpenTarnPopup") {
    using Tarn_Popup::OpenTarnPopup;
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("_popupId", &OpenTarnPopup::_popupId)
        .Describe("the id of the popup to open")
        .Operation("OnOpenPopup", &OpenTarnPopup::OnOpenPopup)
        .Describe("opens that popup");
}
