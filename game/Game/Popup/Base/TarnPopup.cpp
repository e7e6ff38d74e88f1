#include "Game/Popup/Base/TarnPopup.h"

#include <memory>

#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Tarn_Popup {

void TarnPopup::Start() { onStartEvent.Invoke(); }

void TarnPopup::OnDisable() {
    // Where a close has really finished: the popup's object has gone. Objects torn down with the
    // runtime are not closing popups.
    if (!runtime().stepping()) return;
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("popup.closed", {{"id", popupId}});
}

void TarnPopup::Show(const Tarn_GameEvent::GameEventPayload&) {
    gameObject().SetActive(true);
    onShowEvent.Invoke();
}

void TarnPopup::Hide(const Tarn_GameEvent::GameEventPayload&) { onHideEvent.Invoke(); }

bool TarnPopup::ReadTemplatePopupId(const tarn::ObjectTemplate& popupTemplate, std::string& popupIdOut) {
    // A detached copy of the root's popup component, configured without the tree: its references
    // read empty, its plain fields are as authored.
    tarn::InstantiationContext detached;
    for (const tarn::TemplateComponent& component : popupTemplate.root.components) {
        if (!component.create) continue;
        std::unique_ptr<tarn::Component> made = component.create();
        auto* popup = dynamic_cast<TarnPopup*>(made.get());
        if (!popup) continue;
        if (component.configure) component.configure(*popup, detached);
        popupIdOut = popup->popupId;
        return true;
    }
    return false;
}

}  // namespace Tarn_Popup

TARN_REFLECT(Tarn_Popup::TarnPopup, "TarnPopup") {
    using Tarn_Popup::TarnPopup;
    type.Describe("A popup panel, opened and closed by its id.")
        .Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("popupId", &TarnPopup::popupId)
        .Describe("the id the popup is opened by")
        .Field("prevBackClicked", &TarnPopup::prevBackClicked)
        .Field("onStartEvent", &TarnPopup::onStartEvent)
        .Describe("calls made when the popup starts")
        .Field("onShowEvent", &TarnPopup::onShowEvent)
        .Describe("calls made each time the popup shows")
        .Field("onHideEvent", &TarnPopup::onHideEvent)
        .Describe("calls made each time the popup hides")
        .Operation("Show", &TarnPopup::Show)
        .Describe("shows the popup")
        .Operation("Hide", &TarnPopup::Hide)
        .Describe("hides the popup");
}
