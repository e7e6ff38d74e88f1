#pragma once

#include <cstddef>
#include <vector>

#include "Game/Action/RestoreSituation.h"
#include "Game/Action/SituationEvent.h"
#include "Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

class StageComponent;

namespace Timeline {

// Plays a situation: timed steps on scaled game time from OnPlay. At a ShowChoiceButton step it
// takes a snapshot of the situation, asks the stage for its answer buttons and pauses. A second
// chance puts the snapshot back and plays on from that step, restarting the tweens that were still
// moving there for their remaining length, so the situation looks as it did when the buttons came up.
class SituationSequencer : public Tarn_Auto_Inject_Components::AutoInjectComponents {
    TARN_REFLECTABLE;

public:
    void Awake() override;
    void Update() override;

    // From the first step; steps at time 0 run within this call.
    void OnPlay();
    void OnStop();
    // Plays on after a pause at the answer buttons, from the step after it.
    void OnResume();
    // Back to the snapshot of the last pause and on from there; from the start when none was taken.
    void OnSecondChance();

    bool IsPlaying() const { return _playing; }
    float Elapsed() const { return _elapsed; }
    const RestoreSituation& Snapshot() const { return _restoreSituation; }

private:
    void RunDueEvents();
    void PauseAtChoice(std::size_t index, float offset);

    tarn::Ref<StageComponent> _stage;
    std::vector<SituationEvent> _events;
    RestoreSituation _restoreSituation;

    bool _playing = false;
    float _elapsed = 0;
    std::size_t _nextEvent = 0;
};

}  // namespace Timeline
