/*
 * Runs a timed stage's countdown on top of a TimeLimited timer. Showing the answers reads the
 * stage's limit and plays the timer, whose reports come back through In_Time_Remain for the bar
 * and the ticks, and through In_Time_Up at the end. An answer, a stage start, a game result and a
 * replay all lead to Hide, which stops the timer and takes the display down.
 */
#include "UI/GamePlay/StageCountdown.h"

#include <cmath>

#include "Audio/PlayAudio.h"
#include "Buttons_Answer/ButtonAnswer.h"
#include "Buttons_Answer/ButtonsAnswerContainer.h"
#include "Events/GameEventUtility.h"
#include "Game/Levels/StageComponent.h"
#include "UI/GamePlay/UIImageFillAmountImmediate.h"
#include "Utility/Time/TimeLimited.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Runtime.h"

using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventUtility;

void StageCountdown::OnEnable() {
    GameEventUtility::SubscribeEvent(*this, _onShowButtonsChoiceEvent, _showButtonsChoiceEvent,
                                     GameEventData::Bind<&StageCountdown::ShowButtonsChoiceListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onButtonAnswerClickedEvent, _buttonAnswerClickedEvent,
                                     GameEventData::Bind<&StageCountdown::StopListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onStageStartEvent, _stageStartEvent,
                                     GameEventData::Bind<&StageCountdown::StopListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onGameResultEvent, _gameResultEvent,
                                     GameEventData::Bind<&StageCountdown::StopListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onReplayLevelEvent, _replayLevelEvent,
                                     GameEventData::Bind<&StageCountdown::StopListener>(this));
}

void StageCountdown::OnDisable() {
    for (auto* record : {&_showButtonsChoiceEvent, &_buttonAnswerClickedEvent, &_stageStartEvent, &_gameResultEvent,
                         &_replayLevelEvent}) {
        (*record)->isRemovelistener = true;
    }
}

void StageCountdown::ShowButtonsChoiceListener(const GameEventPayload& data) {
    // The show-buttons raise carries the stage as the owner of its answers.
    const auto* stage = dynamic_cast<const StageComponent*>(data.owner());
    // An owner that is missing or is not a stage gives 0, which is treated as untimed.
    _timeLimit = stage ? stage->TimeLimit() : 0;
    if (_timeLimit <= 0 || !_timeLimited) {
        // An untimed row also has to clear a countdown that an earlier stage may have left
        // running.
        Hide();
        return;
    }
    if (_countdownHolder) _countdownHolder->SetActive(true);
    // Must be set before In_Time_Remain, which compares with it. A limit of 7.5 stores 8, and the
    // call below gets 8 again, so the start makes no tick.
    _lastWholeSecond = static_cast<int>(std::ceil(_timeLimit));
    // Fills the bar at once instead of leaving its old value up until the timer first reports.
    In_Time_Remain(_timeLimit);
    _timeLimited->Play(_timeLimit);
}

void StageCountdown::StopListener(const GameEventPayload&) { Hide(); }

void StageCountdown::In_Time_Remain(float remain) {
    if (_fillBar && _timeLimit > 0) _fillBar->SetFillAmount(_timeLimit, remain);
    const int wholeSecond = static_cast<int>(std::ceil(remain));
    // Acts once per whole second, however often the timer reports. With `_tickSeconds` at 3, a
    // remaining 2.1 rounds up to 3 and is silent, while 2.0 gives 2 and ticks. A report that skips
    // several seconds ticks once.
    if (wholeSecond < _lastWholeSecond) {
        _lastWholeSecond = wholeSecond;
        if (_tickSound && wholeSecond < _tickSeconds) _tickSound->OnPlaySound();
    }
}

void StageCountdown::In_Time_Up() {
    // Stops the timer and takes the display down before an answer is clicked, so the click's
    // listeners find the countdown over.
    Hide();
    if (auto* trace = tarn::EventTrace::Of(runtime())) trace->Record("stage.timeup", {{"limit", _timeLimit}});
    const ButtonsAnswerContainer* row = _answerRow ? _answerRow->GetComponentInChildren<ButtonsAnswerContainer>() : nullptr;
    if (!row) return;
    // The first wrong answer still on offer; a video answer would ask for an ad nobody chose.
    for (const auto& button : row->ButtonsChoice()) {
        // Hidden or unarmed buttons are passed over. For a row of right, video, wrong, wrong, the
        // third button is clicked.
        if (!button || !button->gameObject().activeInHierarchy() || !button->IsAnswerArmed()) continue;
        const ButtonAnswer::ButtonChoiceData choice = button->GetButtonChoiceData();
        if (choice.IsCorrectAnswer || choice.IsWatchRewardAds) continue;
        button->OnAnswerClicked();
        // Ends the search after one click, so the row gets a single answer. If no button
        // qualifies, none is clicked.
        return;
    }
}

void StageCountdown::Hide() {
    if (_timeLimited) _timeLimited->Stop();
    if (_countdownHolder) _countdownHolder->SetActive(false);
}

TARN_REFLECT(StageCountdown, "StageCountdown") {
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("_timeLimited", &StageCountdown::_timeLimited)
        .Field("_fillBar", &StageCountdown::_fillBar)
        .Field("_answerRow", &StageCountdown::_answerRow)
        .Field("_countdownHolder", &StageCountdown::_countdownHolder)
        .Field("_tickSound", &StageCountdown::_tickSound)
        .Field("_tickSeconds", &StageCountdown::_tickSeconds)
        .Field("_onShowButtonsChoiceEvent", &StageCountdown::_onShowButtonsChoiceEvent)
        .Field("_onButtonAnswerClickedEvent", &StageCountdown::_onButtonAnswerClickedEvent)
        .Field("_onStageStartEvent", &StageCountdown::_onStageStartEvent)
        .Field("_onGameResultEvent", &StageCountdown::_onGameResultEvent)
        .Field("_onReplayLevelEvent", &StageCountdown::_onReplayLevelEvent)
        .Operation("In_Time_Remain", &StageCountdown::In_Time_Remain)
        .Operation("In_Time_Up", &StageCountdown::In_Time_Up);
}
