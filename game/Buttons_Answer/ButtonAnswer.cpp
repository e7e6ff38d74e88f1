/*
 * Runs one answer button, whose choice is given either by a plain tap or after a rewarded video.
 * SetButtonStatus picks the mode, Setup then stores the choice and wires the tap to match, and
 * both routes end in OnAnswerClicked, which runs the response and raises the answer event. Video
 * callbacks can arrive late, so they hold a weak reference and the setup number they were made
 * under, and give an answer only if that number still matches. Enabling, a second chance and a
 * stage start all return the button to its default look.
 */
#include "Buttons_Answer/ButtonAnswer.h"

#include "Ads/Core/AdvertisementsManager.h"
#include "Events/GameEventUtility.h"
#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using Tarn_GameEvent::GameEventData;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventUtility;

// Call this before Setup, which reads the flag to choose the click handler; changing it later
// swaps the holders but not the handler.
void ButtonAnswer::SetButtonStatus(bool isWatchAds) {
    _isWatchRewardAds = isWatchAds;
    if (_adsHolder) _adsHolder->gameObject().SetActive(false);
    if (_normalHolder) _normalHolder->gameObject().SetActive(true);
    if (!_isWatchRewardAds) return;
    if (_adsHolder) _adsHolder->gameObject().SetActive(true);
    if (_normalHolder) _normalHolder->gameObject().SetActive(false);
}

void ButtonAnswer::Setup(const ButtonChoiceData& buttonChoiceData) {
    _buttonChoiceData = buttonChoiceData;
    // Makes callbacks of earlier requests stale: a video asked for under setup 3 finds 4 here and
    // gives no answer to the new question.
    ++_setupCount;
    _isWaitingForVideo = false;
    if (_buttonClicked) {
        // Setup runs again for each new choice, so without this one tap would fire the old
        // handlers too.
        _buttonClicked->onClick().RemoveAllListeners();
        if (_isWatchRewardAds) {
            _buttonClicked->onClick().AddListener([this] { OnWatchVideoAnswerClicked(); });
        } else {
            _buttonClicked->onClick().AddListener([this] { OnAnswerClicked(); });
        }
    }
    if (_icon) _icon->SetSprite(_buttonChoiceData.ChoiceIcon.get());
    _onSetupEvent.Invoke();
}

void ButtonAnswer::OnAnswerClicked() {
    _buttonChoiceData.Response.Invoke();
    if (_onButtonAnswerClickedEvent) _onButtonAnswerClickedEvent->Raise(GameEventPayload(this));
    // The video mode lasts for one answer; the next Setup wires a plain tap unless SetButtonStatus
    // asks for a video again.
    _isWatchRewardAds = false;
    HintVisible(false);
}

void ButtonAnswer::OnWatchVideoAnswerClicked() {
    // Further taps are ignored while a request is pending, so one answer cannot ask for two
    // videos.
    if (_isWaitingForVideo) return;
    AdvertisementsManager* manager = AdvertisementsManager::Instance();
    if (!manager) {
        // With no ad manager the player still gets the answer at once, and neither the start nor
        // the end event runs.
        _onVideoFailedEvent.Invoke();
        OnAnswerClicked();
        return;
    }
    // Set before the start event and the request, because a watched callback that came at once
    // would find the flag off and give no answer.
    _isWaitingForVideo = true;
    const std::uint64_t setup = _setupCount;
    auto self = tarn::Ref<ButtonAnswer>(this);
    auto watched = [self, setup] {
        ButtonAnswer* live = self.get();
        if (!live) return;
        // Runs ahead of the checks so that the start event gets its matching end even when the
        // question has changed meanwhile.
        live->_onVideoEndEvent.Invoke();
        // The flag is also cleared by OnDisable, so a video that finishes after the button was
        // disabled gives no answer.
        if (!live->_isWaitingForVideo || live->_setupCount != setup) return;
        live->_isWaitingForVideo = false;
        // Another answer may have been picked while the video was asked for.
        if (!live->IsAnswerArmed()) return;
        if (auto* trace = tarn::EventTrace::Of(live->runtime())) trace->Record("answer.video_watched");
        live->OnAnswerClicked();
    };
    auto failed = [self, setup] {
        ButtonAnswer* live = self.get();
        if (!live) return;
        live->_onVideoEndEvent.Invoke();
        // Stops a late failure from clearing the waiting flag of a newer request.
        if (live->_setupCount != setup) return;
        live->_isWaitingForVideo = false;
        if (auto* trace = tarn::EventTrace::Of(live->runtime())) trace->Record("answer.video_failed");
        live->_onVideoFailedEvent.Invoke();
        // A player without a video (offline, or none to be had) is never stuck behind one: the
        // answer is given.
        if (live->IsAnswerArmed()) live->OnAnswerClicked();
    };
    _onVideoStartEvent.Invoke();
    manager->ShowRewardedAd(watched, failed);
}

void ButtonAnswer::HintVisible(bool visible) {
    if (_handButtonChoice) _handButtonChoice->gameObject().SetActive(visible);
}

// Taps stay dead after this until Setup wires a handler again; ReturnDefault restores only the
// interactable state.
void ButtonAnswer::RemoveAnswerClicked() {
    if (_buttonClicked) _buttonClicked->onClick().RemoveAllListeners();
}

// Judges by the choice stored in the last Setup, and is separate from the tap, so the caller
// decides when the result shows.
void ButtonAnswer::ResultAnswer() {
    if (_buttonChoiceData.IsCorrectAnswer) {
        _onCorrectEvent.Invoke();
    } else {
        _onWrongEvent.Invoke();
    }
}

void ButtonAnswer::SecondChanceClickedListener(const GameEventPayload&) { ReturnDefault(); }

void ButtonAnswer::OnEnable() {
    ReturnDefault();
    auto listener = GameEventData::Bind<&ButtonAnswer::SecondChanceClickedListener>(this);
    GameEventUtility::SubscribeEvent(*this, _onSecondChanceClickedEvent, _secondChanceClickedEvent, listener);
    // Both channels share one record and one listener, since a stage start resets the button just
    // as a second chance does.
    GameEventUtility::SubscribeEvent(*this, _onStageStartEvent, _secondChanceClickedEvent, listener);
}

void ButtonAnswer::OnDisable() {
    // The mark belongs to the record, so this ends the stage-start subscription as well.
    _secondChanceClickedEvent->isRemovelistener = true;
    _isWaitingForVideo = false;
    _onDisableEvent.Invoke();
}

void ButtonAnswer::ReturnDefault() {
    if (_buttonClicked) _buttonClicked->SetInteractable(true);
    _onReturnDefaultEvent.Invoke();
}

TARN_REFLECT(ButtonAnswer, "ButtonAnswer") {
    type.Describe("One answer button of the answer row.")
        .Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("_onButtonAnswerClickedEvent", &ButtonAnswer::_onButtonAnswerClickedEvent)
        .Field("_onSecondChanceClickedEvent", &ButtonAnswer::_onSecondChanceClickedEvent)
        .Field("_onStageStartEvent", &ButtonAnswer::_onStageStartEvent)
        .Field("_icon", &ButtonAnswer::_icon)
        .Describe("the image that shows the answer's picture")
        .Field("_normalHolder", &ButtonAnswer::_normalHolder)
        .Field("_adsHolder", &ButtonAnswer::_adsHolder)
        .Field("_handButtonChoice", &ButtonAnswer::_handButtonChoice)
        .Field("_buttonClicked", &ButtonAnswer::_buttonClicked)
        .Describe("the button the player taps")
        .Field("_onReturnDefaultEvent", &ButtonAnswer::_onReturnDefaultEvent)
        .Field("_onCorrectEvent", &ButtonAnswer::_onCorrectEvent)
        .Field("_onWrongEvent", &ButtonAnswer::_onWrongEvent)
        .Field("_onSetupEvent", &ButtonAnswer::_onSetupEvent)
        .Field("_onDisableEvent", &ButtonAnswer::_onDisableEvent)
        .Field("_onVideoFailedEvent", &ButtonAnswer::_onVideoFailedEvent)
        .Field("_onVideoStartEvent", &ButtonAnswer::_onVideoStartEvent)
        .Field("_onVideoEndEvent", &ButtonAnswer::_onVideoEndEvent)
        .Operation("SetButtonStatus", &ButtonAnswer::SetButtonStatus)
        .Operation("OnAnswerClicked", &ButtonAnswer::OnAnswerClicked)
        .Operation("OnWatchVideoAnswerClicked", &ButtonAnswer::OnWatchVideoAnswerClicked)
        .Operation("HintVisible", &ButtonAnswer::HintVisible)
        .Operation("RemoveAnswerClicked", &ButtonAnswer::RemoveAnswerClicked)
        .Operation("ResultAnswer", &ButtonAnswer::ResultAnswer);
}
