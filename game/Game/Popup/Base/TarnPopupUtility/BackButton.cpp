/*
 * Polls the back key each frame and either closes the top popup or runs the fallback callbacks,
 * never both for one press.
 */
#include "Game/Popup/Base/TarnPopupUtility/BackButton.h"

#include "Game/Popup/TarnPopupContainer.h"
#include "engine/core/Runtime.h"
#include "engine/device/Input.h"

// Installed here so that the key of the very first frame is already seen.
void BackButton::Awake() { tarn::Input::Of(runtime()); }

void BackButton::Update() {
    if (tarn::Input::Of(runtime()).backKeyDown()) BackButtonPress();
}

void BackButton::BackButtonPress() {
    Tarn_Popup::TarnPopupContainer* container = Tarn_Popup::TarnPopupContainer::Instance();
    // A missing container is treated like having no popup, so the fallback callbacks still run.
    // The null test on top must precede PreventBackClicked.
    Tarn_Popup::TarnPopup* top = container ? container->LastPopup() : nullptr;
    if (top && !top->PreventBackClicked()) {
        container->HideLastPopup();
        return;
    }
    _onNoPopupOpenEvent.Invoke();
}

TARN_REFLECT(BackButton, "BackButton") {
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>().Field("_onNoPopupOpenEvent",
                                                                         &BackButton::_onNoPopupOpenEvent);
}
