#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Events/GameEventPayload.h"
#include "Game/Popup/Base/TarnPopup.h"
#include "Utility/ConditionsInspector/ITypeCondition.h"
#include "Utility/SingletonComponent/SingletonComponent.h"
#include "engine/core/CallbackList.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace Tarn_Popup {

// Owns every popup of the run. A popup is created under the container from its template the first
// time its id is asked for, and reused from then on. Open popups form a stack, oldest first; "close"
// acts on the top. As a bool condition source it reads true while any popup is open.
class TarnPopupContainer : public SingletonComponent<TarnPopupContainer>,
                           public Tarn_Conditions_Inspector_Game::ITypeCondition<bool> {
    TARN_REFLECTABLE;

public:
    using GameEventPayload = Tarn_GameEvent::GameEventPayload;

    void Start() override;

    void Show(const std::string& popupId) { ShowPopup(popupId, {}); }
    void Show(const std::string& popupId, const GameEventPayload& data) { ShowPopup(popupId, data); }
    // Runs _onHidePopupEvent after the hide.
    void Hide(const std::string& popupId);
    // Hands data to the popup's Hide; does not run _onHidePopupEvent.
    void Hide(const std::string& popupId, const GameEventPayload& data);
    void HideLastPopup();
    // The popup made from `changed` is made again from it (its file was saved anew); an open one
    // is closed and opened again. False when `changed` is not a popup's template.
    bool RemakeFrom(const tarn::ObjectTemplate& changed);

    // The top of the stack, or nullptr; a destroyed popup counts as absent.
    TarnPopup* LastPopup() const;
    bool ValueCondition() const override { return LastPopup() != nullptr; }

    const std::vector<tarn::Ref<TarnPopup>>& PopupsActive() const { return popupsActive; }

private:
    void ShowPopup(const std::string& popupId, const GameEventPayload& data);
    TarnPopup* SearchPopup(const std::string& popupId);
    TarnPopup* SearchPopupActive(const std::string& popupId) const;
    // Removes the lowest entry of popup from the stack.
    void RemoveActive(const TarnPopup* popup);

    std::vector<tarn::Ref<TarnPopup>> popupsActive;
    // Popup templates, each with a TarnPopup at its root.
    std::vector<tarn::Ref<tarn::ObjectTemplate>> popupsPrefab;
    tarn::CallbackList<> _onShowPopupEvent;
    tarn::CallbackList<> _onHidePopupEvent;
    std::map<std::string, tarn::Ref<TarnPopup>, std::less<>> _dicPopups;
};

}  // namespace Tarn_Popup
