#include "Game/Popup/TarnPopupContainer.h"

#include <algorithm>

#include "Utility/Logger/GameLogger.h"
#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Tarn_Popup {

void TarnPopupContainer::Start() { _dicPopups.clear(); }

void TarnPopupContainer::Hide(const std::string& popupId) {
    TarnPopup* popup = SearchPopupActive(popupId);
    if (!popup) return;
    popup->Hide({});
    RemoveActive(popup);
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("popup.hide", {{"id", popupId}});
    _onHidePopupEvent.Invoke();
}

void TarnPopupContainer::Hide(const std::string& popupId, const GameEventPayload& data) {
    TarnPopup* popup = SearchPopupActive(popupId);
    if (!popup) return;
    popup->Hide(data);
    RemoveActive(popup);
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("popup.hide", {{"id", popupId}});
}

void TarnPopupContainer::HideLastPopup() {
    if (popupsActive.empty()) return;
    TarnPopup* top = popupsActive.back().get();
    // A destroyed top has no id left to hide by; drop the dead entry.
    if (!top) {
        popupsActive.pop_back();
        return;
    }
    // A copy: the hide may reach the popup's own id field through authored calls.
    const std::string topId = top->PopupId();
    Hide(topId);
}

bool TarnPopupContainer::RemakeFrom(const tarn::ObjectTemplate& changed) {
    std::string popupId;
    if (!TarnPopup::ReadTemplatePopupId(changed, popupId))
        return false;
    auto made = _dicPopups.find(popupId);
    // Not made yet: it is made from the new template when first opened.
    if (made == _dicPopups.end() || !made->second)
        return true;
    const bool open = SearchPopupActive(popupId) != nullptr;
    // Closed the usual way first, so that what its opening started (a pause) is undone.
    if (open)
        Hide(popupId);
    runtime().Destroy(&made->second->gameObject());
    _dicPopups.erase(made);
    if (open)
        Show(popupId);
    return true;
}

TarnPopup* TarnPopupContainer::LastPopup() const { return popupsActive.empty() ? nullptr : popupsActive.back().get(); }

void TarnPopupContainer::ShowPopup(const std::string& popupId, const GameEventPayload& data) {
    TarnPopup* popup = SearchPopup(popupId);
    if (!popup) return;
    if (!popupsActive.empty() && popupsActive.back().get() == popup) return;
    // Open lower down: it moves to the top rather than being stacked twice, so that closing the
    // top closes what the player sees on top and the popup beneath it comes back.
    RemoveActive(popup);
    // The top of the stack is drawn over the others, whichever popup was made first.
    popup->transform().SetAsLastSibling();
    popup->Show(data);
    popupsActive.emplace_back(popup);
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("popup.show", {{"id", popupId}});
    _onShowPopupEvent.Invoke();
}

TarnPopup* TarnPopupContainer::SearchPopup(const std::string& popupId) {
    if (auto found = _dicPopups.find(popupId); found != _dicPopups.end() && found->second) return found->second.get();
    for (const auto& popupTemplate : popupsPrefab) {
        if (!popupTemplate) continue;
        std::string templateId;
        if (!TarnPopup::ReadTemplatePopupId(*popupTemplate, templateId) || templateId != popupId) continue;
        tarn::GameObject* made = runtime().Instantiate(*popupTemplate, &transform(), false);
        auto* popup = made->GetComponent<TarnPopup>();
        if (!popup) break;
        _dicPopups[popupId] = popup;
        return popup;
    }
    GameLogger::LogError("Popup Is Null");
    return nullptr;
}

TarnPopup* TarnPopupContainer::SearchPopupActive(const std::string& popupId) const {
    for (const auto& entry : popupsActive) {
        if (entry && entry->PopupId() == popupId) return entry.get();
    }
    return nullptr;
}

void TarnPopupContainer::RemoveActive(const TarnPopup* popup) {
    auto found = std::find_if(popupsActive.begin(), popupsActive.end(),
                              [popup](const tarn::Ref<TarnPopup>& entry) { return entry.get() == popup; });
    if (found != popupsActive.end()) popupsActive.erase(found);
}

}  // namespace Tarn_Popup

TARN_REFLECT(Tarn_Popup::TarnPopupContainer, "TarnPopupContainer") {
    using Tarn_Popup::TarnPopupContainer;
    type.Field("popupsPrefab", &TarnPopupContainer::popupsPrefab)
        .Field("_onShowPopupEvent", &TarnPopupContainer::_onShowPopupEvent)
        .Field("_onHidePopupEvent", &TarnPopupContainer::_onHidePopupEvent)
        .Operation("Show", static_cast<void (TarnPopupContainer::*)(const std::string&)>(&TarnPopupContainer::Show))
        .Operation("Hide", static_cast<void (TarnPopupContainer::*)(const std::string&)>(&TarnPopupContainer::Hide))
        .Operation("HideLastPopup", &TarnPopupContainer::HideLastPopup);
}
