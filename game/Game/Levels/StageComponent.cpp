/*
 * Links a level to one of its stages and passes the stage's progress on as events and callbacks.
 * Setup stores the level, the two choice methods raise events carrying the answer data and this
 * stage, and OnEndStage reports back to the stored level. Setup therefore has to come before
 * OnEndStage, whereas the choice events do not depend on the level. The reflection block exposes
 * the steps as operations for authored content and checks the answer list.
 */
#include "Game/Levels/StageComponent.h"

#include <algorithm>

#include "Events/GameEventPayload.h"
#include "Game/Levels/LevelComponent.h"
#include "Utility/Logger/GameLogger.h"
#include "engine/core/GameObject.h"

using Tarn_GameEvent::GameEventPayload;

void StageComponent::Setup(LevelComponent* levelComponent) {
    // Stored before the active test, so a stage that is inactive now still knows its level when
    // OnEndStage is called later.
    _levelComponent = levelComponent;
    if (!gameObject().activeInHierarchy()) return;
    _onSetupEvent.Invoke();
}

void StageComponent::OnShowButtonsChoice() {
    if (!_onShowButtonsChoiceEvent) {
        GameLogger::LogError("Show Buttons Choice Event Not Found ", {name()});
        return;
    }
    // The payload holds the answers first and the stage second; listeners depend on that order,
    // and the result event below uses the same one.
    _onShowButtonsChoiceEvent->Raise(GameEventPayload::Of(_arrButtonsChoiceData, this));
}

void StageComponent::OnResultButtonsChoice() {
    if (!_onResultAnswerEvent) {
        GameLogger::LogError("Result Answer Event Not Found ", {name()});
        return;
    }
    _onResultAnswerEvent->Raise(GameEventPayload::Of(_arrButtonsChoiceData, this));
}

void StageComponent::OnEndStage() {
    // A stage that no level started has nobody to report to.
    if (!_levelComponent) {
        GameLogger::LogError("Stage Has No Level ", {name()});
        return;
    }
    _levelComponent->EndStage();
}

// Passes the stored level back in, so the link survives the replay. The active test in Setup
// applies here too: on an inactive stage nothing runs.
void StageComponent::OnReplay() { Setup(_levelComponent.get()); }

void StageComponent::SecondChance() { StartRoutine(SecondChanceRoutine()); }

// The co_return is what makes this a coroutine that StartRoutine can host. It has no wait of its
// own and ends once the callbacks have been invoked.
tarn::Routine StageComponent::SecondChanceRoutine() {
    _onSecondChanceEvent.Invoke();
    co_return;
}

TARN_REFLECT(StageComponent, "StageComponent") {
    type.Describe("A stage of a level: its situation, its answer buttons and their outcomes.")
        .Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("_arrButtonsChoiceData", &StageComponent::_arrButtonsChoiceData)
        .Describe("the answer buttons in order; exactly one is right")
        .Field("_onShowButtonsChoiceEvent", &StageComponent::_onShowButtonsChoiceEvent)
        .Describe("the event that brings up the answer buttons")
        .Field("_onResultAnswerEvent", &StageComponent::_onResultAnswerEvent)
        .Field("_onSetupEvent", &StageComponent::_onSetupEvent)
        .Describe("calls made when the stage is set up")
        .Field("_onSecondChanceEvent", &StageComponent::_onSecondChanceEvent)
        .Field("_timeLimit", &StageComponent::_timeLimit)
        .Operation("OnShowButtonsChoice", &StageComponent::OnShowButtonsChoice)
        .Describe("brings up the answer buttons")
        .Operation("OnResultButtonsChoice", &StageComponent::OnResultButtonsChoice)
        .Operation("OnEndStage", &StageComponent::OnEndStage)
        .Describe("ends the stage")
        .Operation("OnReplay", &StageComponent::OnReplay)
        .Operation("SecondChance", &StageComponent::SecondChance)
        .Describe("rewinds the situation to the buttons for another try")
        .Check([](const StageComponent& stage, tarn::ValueCheck& check) {
            // Without buttons, or without a right one, the player could never leave the stage.
            const auto& answers = stage._arrButtonsChoiceData;
            // Tested on its own because none_of is also true for an empty range, which would give
            // the wrong message. Answers flagged false, false are faulted; false, true pass.
            if (answers.empty()) {
                check.Fault("_arrButtonsChoiceData", "a stage needs at least one answer button");
            } else if (std::none_of(answers.begin(), answers.end(),
                                    [](const auto& answer) { return answer.IsCorrectAnswer; })) {
                check.Fault("_arrButtonsChoiceData",
                            "a stage needs a right answer (one with \"IsCorrectAnswer\": true)");
            }
        });
}
