/*
 * Steps through the stages with one index that NextStage raises before use, so both ways into a
 * level set it to one less than the stage they want. An answer click stores its correctness in the
 * shared choice data, and EndStage later reads it from there, so the click must be heard before
 * the stage ends. A wrong answer leaves the index and the current stage as they are, which lets a
 * second chance pick up the same stage.
 */
#include "Game/Levels/LevelComponent.h"

#include "Ads/Core/AdvertisementsManager.h"
#include "Buttons_Answer/ButtonAnswer.h"
#include "Events/GameEventUtility.h"
#include "Game/Levels/StageComponent.h"
#include "Utility/Logger/GameLogger.h"
#include "Utility/StringBuilderUtility.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"

using Tarn_GameEvent::GameEventData;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventUtility;

namespace {

void HideMRec() {
    // Without an advertisements manager there is no banner to hide, and the level plays on.
    if (AdvertisementsManager* ads = AdvertisementsManager::Instance()) ads->VisibleMRec(false);
}

}  // namespace

void LevelComponent::OnEnable() {
    GameEventUtility::SubscribeEvent(*this, _onButtonAnswerClickedEvent, _buttonChoiceClickedEvent,
                                     GameEventData::Bind<&LevelComponent::ButtonChoiceClickedListener>(this));
    GameEventUtility::SubscribeEvent(*this, _onSecondChanceClickedEvent, _secondChanceClickdEvent,
                                     GameEventData::Bind<&LevelComponent::SecondChanceClickedListener>(this));
}

void LevelComponent::OnDisable() {
    if (_onButtonAnswerClickedEvent) _onButtonAnswerClickedEvent->Unsubscribe(_buttonChoiceClickedEvent);
    if (_onSecondChanceClickedEvent) _onSecondChanceClickedEvent->Unsubscribe(_secondChanceClickdEvent);
}

void LevelComponent::PlayLevel() {
    _stageIndex = -1;
    HideMRec();
    NextStage();
}

// Index 2 of a 4-stage level stores 1, which NextStage raises to 2. Index 5 is logged as stage 6,
// counted from 1, and the level starts at the first stage instead.
void LevelComponent::PlayLevelFromStage(int index) {
    if (index < 0 || index >= TotalStage()) {
        tarn::Log::Error("level " + std::to_string(_levelIndex) + " has " + std::to_string(TotalStage()) +
                         " stages, no stage " + std::to_string(index + 1) + ": playing it from the first");
        index = 0;
    }
    _stageIndex = index - 1;
    HideMRec();
    NextStage();
}

void LevelComponent::EndStage() {
    // Without the choice data there is no stored answer to judge, so neither the next stage nor a
    // result follows.
    if (!_stageChoiceData) {
        GameLogger::LogError("Stage Choice Data Not Found ", {name()});
        return;
    }
    if (auto* trace = tarn::EventTrace::Of(runtime())) {
        trace->Record("stage.result",
                      {{"level", _levelIndex}, {"stage", _stageIndex + 1}, {"correct", _stageChoiceData->IsCorrectAnswer}});
    }
    if (_stageChoiceData->IsCorrectAnswer) {
        NextStage();
    } else {
        RaiseGameResult(false);
    }
}

// After the last stage the index stays at TotalStage(), one past the end, and _currentStage still
// refers to the last stage. Code that reads the index after a win has to allow for that.
void LevelComponent::NextStage() {
    ++_stageIndex;
    if (_stageIndex >= TotalStage()) {
        LevelCompleted();
        return;
    }
    _currentStage = _arrStages[static_cast<std::size_t>(_stageIndex)];
    // Stored before the stage start is raised, so that a listener reading the shared data finds
    // the new index.
    if (_stageChoiceData) _stageChoiceData->StageIndex = _stageIndex;
    StageComponent* stage = _currentStage.get();
    if (auto* trace = tarn::EventTrace::Of(runtime())) {
        trace->Record("stage.start", {{"level", _levelIndex}, {"stage", _stageIndex + 1}});
    }
    if (_onStageStartEvent) {
        // Raised before Setup, so listeners such as a camera returning home are done before the
        // stage's own content begins.
        _onStageStartEvent->Raise(stage);
    } else {
        GameLogger::LogError("Stage Start Event Not Found ", {name()});
    }
    // A hearer of the stage start may have destroyed the stage meanwhile.
    if (_currentStage) {
        _currentStage->Setup(this);
    } else {
        GameLogger::LogError("Stage Not Found ", {_stageIndex});
    }
}

void LevelComponent::LevelCompleted() { RaiseGameResult(true); }

void LevelComponent::RaiseGameResult(bool won) {
    // Without the channel the result goes no further than the log: a level that ends then
    // announces neither a win nor a loss.
    if (!_onGameResultEvent) {
        GameLogger::LogError("Game Result Event Not Found ", {name()});
        return;
    }
    _onGameResultEvent->Raise(GameEventPayload::Box(won));
}

void LevelComponent::ButtonChoiceClickedListener(const GameEventPayload& data) {
    const ButtonAnswer* clicked = data.Get<ButtonAnswer>();
    if (!clicked) return;
    // The stored value outlives this call, since EndStage reads it when the stage's content is
    // over. It is set ahead of the tracking check below, so stages that are not tracked are judged
    // too.
    if (_stageChoiceData) _stageChoiceData->IsCorrectAnswer = clicked->GetButtonChoiceData().IsCorrectAnswer;
    const int stageNumber = _stageIndex + 1;
    // Stage numbers 1 to 3 send a milestone; from 4 on the method returns here.
    if (stageNumber > kTrackedStages) return;
    const std::string level = StringBuilderUtility::ConvertNumber(_levelIndex);
    const std::string eventName = StringBuilderUtility::AppendJoin({"level_", level, "_", stageNumber});
    _trackData.SendTrack(runtime(), eventName);
}

void LevelComponent::SecondChanceClickedListener(const GameEventPayload&) {
    // With no stage to resume, because none has started or it was destroyed, the level starts over
    // from its first stage.
    if (!_currentStage) {
        PlayLevel();
        return;
    }
    HideMRec();
    _currentStage->SecondChance();
}

TARN_REFLECT(LevelComponent, "LevelComponent") {
    type.Describe("A level: its stages, played in order.")
        .Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("_levelIndex", &LevelComponent::_levelIndex)
        .Describe("the level's number")
        .Field("_arrStages", &LevelComponent::_arrStages)
        .Describe("the stages, played in order")
        .Field("_stageChoiceData", &LevelComponent::_stageChoiceData)
        .Field("_onButtonAnswerClickedEvent", &LevelComponent::_onButtonAnswerClickedEvent)
        .Field("_onSecondChanceClickedEvent", &LevelComponent::_onSecondChanceClickedEvent)
        .Field("_onStageStartEvent", &LevelComponent::_onStageStartEvent)
        .Describe("the event raised when a stage starts")
        .Field("_onGameResultEvent", &LevelComponent::_onGameResultEvent)
        .Describe("the event raised when the level is won or lost")
        .Operation("PlayLevel", &LevelComponent::PlayLevel)
        .Describe("starts the level at its first stage")
        .Operation("EndStage", &LevelComponent::EndStage)
        .Describe("ends the current stage and moves on to the next")
        .Check([](const LevelComponent& level, tarn::ValueCheck& check) {
            // Without a stage the level would be won the moment it starts.
            if (level._arrStages.empty())
                check.Fault("_arrStages", "a level needs at least one stage");
        });
}
