#pragma once

#include "Buttons_Answer/ButtonsAnswerContainer.h"
#include "Events/GameEventSO.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"

class LevelComponent;

// One situation of a level. The level starts it through Setup; from then on the stage's authored
// content drives it: it asks for the answer buttons, reveals the result and ends the stage, which
// hands the decision back to the level.
class StageComponent : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    using ButtonChoiceArray = ButtonsAnswerContainer::ButtonChoiceArray;

    // Runs the setup callbacks only while the stage's object is active in the hierarchy.
    void Setup(LevelComponent* levelComponent);
    void OnShowButtonsChoice();
    void OnResultButtonsChoice();
    void OnEndStage();
    // The setup callbacks once more; nothing else is reset.
    void OnReplay();
    // Restarts the situation through the second-chance callbacks, hosted by this stage: on an
    // inactive stage they do not run.
    void SecondChance();

    const ButtonChoiceArray& ButtonsChoiceData() const { return _arrButtonsChoiceData; }
    LevelComponent* Level() const { return _levelComponent.get(); }
    // Seconds the player has to answer once the buttons are up; 0 for no limit.
    float TimeLimit() const { return _timeLimit; }

private:
    tarn::Routine SecondChanceRoutine();

    ButtonChoiceArray _arrButtonsChoiceData;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onShowButtonsChoiceEvent;
    tarn::Ref<Tarn_GameEvent::GameEventSO> _onResultAnswerEvent;
    tarn::CallbackList<> _onSetupEvent;
    tarn::CallbackList<> _onSecondChanceEvent;
    float _timeLimit = 0;
    tarn::Ref<LevelComponent> _levelComponent;
};
