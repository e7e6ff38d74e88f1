#pragma once

#include <string>

#include "Events/GameEventPayload.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Popup {

// A modal panel, opened and closed through TarnPopupContainer by its id. Showing activates the
// popup's object and runs onShowEvent; hiding only runs onHideEvent, which is where authored
// content makes the popup disappear (an out-animation, then deactivating the object).
class TarnPopup : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    const std::string& PopupId() const { return popupId; }
    bool PreventBackClicked() const { return prevBackClicked; }

    void Start() override;
    void OnDisable() override;
    // Subclasses extend these and call the base; the base ignores data.
    virtual void Show(const Tarn_GameEvent::GameEventPayload& data);
    virtual void Hide(const Tarn_GameEvent::GameEventPayload& data);

    // The popupId authored on the root TarnPopup of a popup template, without instantiating it;
    // false when the root carries no TarnPopup.
    static bool ReadTemplatePopupId(const tarn::ObjectTemplate& popupTemplate, std::string& popupIdOut);

private:
    std::string popupId;
    bool prevBackClicked = false;
    tarn::CallbackList<> onStartEvent;
    tarn::CallbackList<> onShowEvent;
    tarn::CallbackList<> onHideEvent;
};

}  // namespace Tarn_Popup
