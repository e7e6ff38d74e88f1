/*
 * Takes a tap on the hint button from its cost to its reward. Channel listeners decide whether the
 * button is up; a tap then spends a saved free hint at once or asks the ads manager for a rewarded
 * video, and both paths end in GiveHint. The video reports back through callbacks that can arrive
 * late, so `_rowShown` and `_isWaitingForVideo` together tell whether the row that asked is still
 * the one on screen.
 */
#include "UI/GamePlay/HintButton.h"

#include <algorithm>
#include <string>

#include "Ads/Core/AdvertisementsManager.h"
#include "Buttons_Answer/ButtonsAnswerContainer.h"
#include "Events/GameEventUtility.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Runtime.h"

using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventUtility;

int HintButton::FreeHints() const {
    // A negative saved amount reads as 0, and so does an unset `_freeHints`, in which case a hint
    // costs a video.
    return _freeHints ? std::max(0, _freeHints->Variable()) : 0;
}

void HintButton::OnEnable() {
    GameEventUtility::SubscribeEvent(*this, _onShowButtonsChoiceEvent, _showButtonsChoiceEvent,
                                     GameEventData::Bind<&HintButton::ShowButtonsChoiceListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onButtonAnswerClickedEvent, _buttonAnswerClickedEvent,
                                     GameEventData::Bind<&HintButton::HideListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onReplayLevelEvent, _replayLevelEvent,
                                     GameEventData::Bind<&HintButton::HideListener>(this));
    // Starts hidden: only a later raise of the show-buttons channel with a right answer in it
    // brings the button up.
    SetShown(false);
}

void HintButton::OnDisable() {
    for (auto* record : {&_showButtonsChoiceEvent, &_buttonAnswerClickedEvent, &_replayLevelEvent}) {
        (*record)->isRemovelistener = true;
    }
    // A video still open at this point then fails the waiting test in `watched` and gives no hint.
    _isWaitingForVideo = false;
}

void HintButton::ShowButtonsChoiceListener(const GameEventPayload& data) {
    const auto* answers = data.Get<ButtonsAnswerContainer::ButtonChoiceArray>();
    if (!answers)
        return;
    // Makes callbacks of earlier rows stale: a video asked for at number 4 finds 5 here and does
    // not act on the new row.
    ++_rowShown;
    _isWaitingForVideo = false;
    // A row without a right answer has nothing to point at: a hint there would be lost.
    const bool anyCorrect = std::any_of(answers->begin(), answers->end(),
                                        [](const auto& answer) { return answer.IsCorrectAnswer; });
    SetShown(anyCorrect);
}

void HintButton::HideListener(const GameEventPayload&) {
    // Hiding moves the number as well, so one row that is shown and then answered adds two. Only
    // equality with a captured value has a meaning.
    ++_rowShown;
    _isWaitingForVideo = false;
    SetShown(false);
}

void HintButton::OnHintClicked() {
    // Blocks a second tap during a video, which would otherwise ask for another one.
    if (!_isShown || _isWaitingForVideo)
        return;
    if (FreeHints() > 0) {
        // FreeHints() returns more than 0 only with `_freeHints` set, so no null test is needed.
        // The amount drops before GiveHint, whose trace then records what is left.
        _freeHints->UpdateAmount(-1);
        GiveHint();
        return;
    }
    AdvertisementsManager* manager = AdvertisementsManager::Instance();
    if (!manager) {
        // Without a manager the start and end events do not run and the button stays usable, so
        // the player can tap again.
        _onVideoFailedEvent.Invoke();
        return;
    }
    // Set before ShowRewardedAd, because a callback run inside that call would otherwise find no
    // wait and drop the hint.
    _isWaitingForVideo = true;
    if (_button)
        _button->SetInteractable(false);
    const std::uint64_t row = _rowShown;
    // The callbacks can outlive this component, so they hold a Ref and test it instead of
    // capturing `this`.
    auto self = tarn::Ref<HintButton>(this);
    auto watched = [self, row] {
        HintButton* live = self.get();
        if (!live)
            return;
        // Runs before the row test so that whatever the start event held is let go even when the
        // row has changed.
        live->_onVideoEndEvent.Invoke();
        // The waiting flag also makes a second reward report for the same row do nothing.
        if (!live->_isWaitingForVideo || live->_rowShown != row)
            return;
        live->_isWaitingForVideo = false;
        live->GiveHint();
    };
    auto failed = [self, row] {
        HintButton* live = self.get();
        if (!live)
            return;
        live->_onVideoEndEvent.Invoke();
        // A failure for an old row stays silent: the new row has set the button's state itself.
        if (live->_rowShown != row)
            return;
        live->_isWaitingForVideo = false;
        if (live->_button)
            live->_button->SetInteractable(true);
        if (auto* trace = tarn::EventTrace::Of(live->runtime()))
            trace->Record("hint.video_failed");
        live->_onVideoFailedEvent.Invoke();
    };
    _onVideoStartEvent.Invoke();
    manager->ShowRewardedAd(watched, failed);
}

void HintButton::GiveHint() {
    if (auto* trace = tarn::EventTrace::Of(runtime()))
        trace->Record("hint", {{"freeLeft", FreeHints()}});
    _onHintEvent.Invoke();
    // One hint per row: the hand stays on the right answer until it is picked.
    SetShown(false);
    if (_onHintButtonChoiceEvent)
        _onHintButtonChoiceEvent->Raise({});
}

void HintButton::SetShown(bool shown) {
    _isShown = shown;
    if (shown)
        RefreshLook();
    // Turned on again even when hiding, since a video wait may have left the button disabled for
    // the next row.
    if (_button)
        _button->SetInteractable(true);
    if (_buttonObject)
        _buttonObject->SetActive(shown);
}

void HintButton::RefreshLook() {
    const int freeHints = FreeHints();
    if (_countText)
        _countText->SetText(std::to_string(freeHints));
    // FreeHints() is never below 0, so the two tests are exact opposites and one holder at a time
    // is on.
    if (_countHolder)
        _countHolder->SetActive(freeHints > 0);
    if (_videoHolder)
        _videoHolder->SetActive(freeHints == 0);
}

TARN_REFLECT(HintButton, "HintButton") {
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("_freeHints", &HintButton::_freeHints)
        .Field("_onShowButtonsChoiceEvent", &HintButton::_onShowButtonsChoiceEvent)
        .Field("_onButtonAnswerClickedEvent", &HintButton::_onButtonAnswerClickedEvent)
        .Field("_onReplayLevelEvent", &HintButton::_onReplayLevelEvent)
        .Field("_onHintButtonChoiceEvent", &HintButton::_onHintButtonChoiceEvent)
        .Field("_buttonObject", &HintButton::_buttonObject)
        .Field("_button", &HintButton::_button)
        .Field("_countHolder", &HintButton::_countHolder)
        .Field("_countText", &HintButton::_countText)
        .Field("_videoHolder", &HintButton::_videoHolder)
        .Field("_onHintEvent", &HintButton::_onHintEvent)
        .Field("_onVideoFailedEvent", &HintButton::_onVideoFailedEvent)
        .Field("_onVideoStartEvent", &HintButton::_onVideoStartEvent)
        .Field("_onVideoEndEvent", &HintButton::_onVideoEndEvent)
        .Operation("OnHintClicked", &HintButton::OnHintClicked);
}
