/*
 * Exposes hiding the last popup as a reflected operation, so that authored callbacks can call it
 * by name without a pointer click; without a container the call does nothing.
 */
#include "Game/Popup/Base/TarnPopupUtility/CloseLastPopup.h"

#include "Game/Popup/TarnPopupContainer.h"

namespace Tarn_Popup {

void CloseLastPopup::OnCloseLastPopup() {
    if (TarnPopupContainer* container = TarnPopupContainer::Instance()) container->HideLastPopup();
}

}  // namespace Tarn_Popup

TARN_REFLECT(Tarn_Popup::CloseLastPopup, "CloseLastPopup") {
    using Tarn_Popup::CloseLastPopup;
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>().Operation("OnCloseLastPopup",
                                                                             &CloseLastPopup::OnCloseLastPopup);
}
