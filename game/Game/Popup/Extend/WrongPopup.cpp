/*
 * Puts the banner up with the panel and routes the continue choice down one of three paths: free
 * retry, rewarded retry or level replay. The free retry and the replay raise an event for other
 * objects to act on, while the rewarded path only swaps this popup for another. Each path closes
 * this popup through the container's stack, so it relies on this popup being on top.
 */
#include "Game/Popup/Extend/WrongPopup.h"

#include "Ads/Core/AdvertisementsManager.h"
#include "Game/Popup/TarnPopupContainer.h"

void WrongPopup::Show(const Tarn_GameEvent::GameEventPayload& data) {
    if (AdvertisementsManager* ads = AdvertisementsManager::Instance()) ads->VisibleMRec(true);
    TarnPopup::Show(data);
}

void WrongPopup::OnShowSecondChance() {
    using Tarn_Popup::TarnPopupContainer;
    // The raises come before the close: the level resumes (or the replay starts) while this popup
    // is still the top of the stack, so the close below takes this popup.
    if (_stageChoiceData && _stageChoiceData->StageIndex == 0) {
        if (_onSecondChanceClickedEvent) _onSecondChanceClickedEvent->Raise({});
        if (TarnPopupContainer* popups = TarnPopupContainer::Instance()) popups->HideLastPopup();
        return;
    }
    AdvertisementsManager* ads = AdvertisementsManager::Instance();
    // Either source is enough: the filter can offer the reward even when the ads manager is absent
    // or has no video ready.
    const bool rewardOffered = (ads && ads->IsRewardAdsAvailable()) ||
                               (_isRewardAdsAvailableFilter && _isRewardAdsAvailableFilter->ValueCondition());
    if (rewardOffered) {
        if (TarnPopupContainer* popups = TarnPopupContainer::Instance()) {
            // Hide first, then show: HideLastPopup acts on the top of the stack, so in the reverse
            // order it would close "second_chance" and leave this popup open.
            popups->HideLastPopup();
            popups->Show("second_chance");
        }
        return;
    }
    if (_onReplayLevelEvent) _onReplayLevelEvent->Raise({});
    if (TarnPopupContainer* popups = TarnPopupContainer::Instance()) popups->HideLastPopup();
}

TARN_REFLECT(WrongPopup, "WrongPopup") {
    type.Base<Tarn_Popup::TarnPopup>()
        .Field("_isRewardAdsAvailableFilter", &WrongPopup::_isRewardAdsAvailableFilter)
        .Field("_onSecondChanceClickedEvent", &WrongPopup::_onSecondChanceClickedEvent)
        .Field("_onReplayLevelEvent", &WrongPopup::_onReplayLevelEvent)
        .Field("_stageChoiceData", &WrongPopup::_stageChoiceData)
        .Operation("OnShowSecondChance", &WrongPopup::OnShowSecondChance);
}
