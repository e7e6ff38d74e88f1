#pragma once

#include <cstdint>
#include <memory>

#include "Buttons_Answer/ButtonsAnswerContainer.h"
#include "Events/GameEventData.h"
#include "Events/GameEventPayload.h"
#include "Events/GameEventSO.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

// One pooled answer button of the row. Setup arms it with an answer; a click runs the answer's
// Response, raises the answer-clicked channel with the button and hides the hint hand. While
// shown it returns to its default look whenever a stage starts or a second chance is taken.
//
// An answer shown with the watch-video look costs a rewarded video: a click asks the ad manager for
// one and the answer is taken once the video is closed. When no video can be watched the answer
// is given all the same, after _onVideoFailedEvent has told the player so: a player offline must
// never be stuck behind an answer that only a video opens.
// _onVideoStartEvent and _onVideoEndEvent frame the video, so that content can hold the level's
// time (a stage's countdown) while it plays.
class ButtonAnswer : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    using ButtonChoiceData = ButtonsAnswerContainer::ButtonChoiceData;

    bool IsWatchRewardAds() const { return _isWatchRewardAds; }
    ButtonChoiceData GetButtonChoiceData() const { return _buttonChoiceData; }
    // Whether a click now answers: set up and not yet disarmed by the answer row.
    bool IsAnswerArmed() const { return _buttonClicked && _buttonClicked->onClick().listenerCount() > 0; }

    // Shows the watch-video look when isWatchAds is set, else the normal look.
    void SetButtonStatus(bool isWatchAds);
    void Setup(const ButtonChoiceData& buttonChoiceData);
    void OnAnswerClicked();
    // The click of a watch-video answer: the answer follows the video.
    void OnWatchVideoAnswerClicked();
    bool IsWaitingForVideo() const { return _isWaitingForVideo; }
    bool IsHintVisible() const { return _handButtonChoice && _handButtonChoice->gameObject().activeInHierarchy(); }
    void HintVisible(bool visible);
    // The button no longer answers a click; callbacks authored on the UI button itself still run.
    void RemoveAnswerClicked();
    void ResultAnswer();

    void SecondChanceClickedListener(const Tarn_GameEvent::GameEventPayload& data);

    void OnEnable() override;
    void OnDisable() override;

private:
    void ReturnDefault();

    tarn::Ref<Tarn_GameEvent::GameEventSO> _onButtonAnswerClickedEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onSecondChanceClickedEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onStageStartEvent;
    tarn::Ref<tarn::UiImage> _icon;
    tarn::Ref<tarn::Transform> _normalHolder;
    tarn::Ref<tarn::Transform> _adsHolder;
    tarn::Ref<tarn::RectTransform> _handButtonChoice;
    tarn::Ref<tarn::Button> _buttonClicked;
    ButtonChoiceData _buttonChoiceData;
    tarn::CallbackList<> _onReturnDefaultEvent;
    tarn::CallbackList<> _onCorrectEvent;
    tarn::CallbackList<> _onWrongEvent;
    tarn::CallbackList<> _onSetupEvent;
    tarn::CallbackList<> _onDisableEvent;
    tarn::CallbackList<> _onVideoFailedEvent;
    tarn::CallbackList<> _onVideoStartEvent;
    tarn::CallbackList<> _onVideoEndEvent;
    // One record for both channels heard: marking it ends both subscriptions.
    std::shared_ptr<Tarn_GameEvent::GameEventData> _secondChanceClickedEvent =
        std::make_shared<Tarn_GameEvent::GameEventData>();
    bool _isWatchRewardAds = false;
    bool _isWaitingForVideo = false;
    // Counts the answers set up, so that a video closed after its answer was replaced takes nothing.
    std::uint64_t _setupCount = 0;
};
