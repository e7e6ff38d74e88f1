#pragma once

#include "Game/Action/ChangeSkinSkeletonAnim.h"
#include "Game/Action/ChangeStateSkeletonAnim.h"
#include "Game/Action/ShowChoiceButton.h"
#include "Game/Action/TweeningObject.h"
#include "engine/core/CallbackList.h"
#include "engine/reflect/Reflect.h"

namespace Timeline {

enum class SituationEventKind { Animation, Skin, Tween, ShowChoiceButton, Callback };

// One timed step of a situation. `kind` says which of the step records below it runs; the others
// stay at their defaults in content.
class SituationEvent {
    TARN_REFLECTABLE;

public:
    // Runs the step `offset` seconds after its moment. A ShowChoiceButton step only reports itself:
    // pausing is the sequencer's business.
    void Run(float offset);
    // Whether the step is a tween still moving at `elapsed` seconds into the sequence.
    bool TweenRunningAt(float elapsed) const;

    float time = 0;
    SituationEventKind kind = SituationEventKind::Callback;
    ChangeStateSkeletonAnim animation;
    ChangeSkinSkeletonAnim skin;
    TweeningObject tween;
    ShowChoiceButton showChoiceButton;
    tarn::CallbackList<> callback;
};

}  // namespace Timeline

TARN_REFLECT_ENUM(Timeline::SituationEventKind, {"Animation", Timeline::SituationEventKind::Animation},
                  {"Skin", Timeline::SituationEventKind::Skin}, {"Tween", Timeline::SituationEventKind::Tween},
                  {"ShowChoiceButton", Timeline::SituationEventKind::ShowChoiceButton},
                  {"Callback", Timeline::SituationEventKind::Callback});
