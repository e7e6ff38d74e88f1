/*
 * Dispatches a timed step to the one record its kind selects, and tells whether a tween step is
 * still under way. The sequencer uses both for a second chance, running such tweens again with the
 * time already passed.
 */
#include "Game/Action/SituationEvent.h"

namespace Timeline {

void SituationEvent::Run(float offset) {
    switch (kind) {
        case SituationEventKind::Animation:
            // Each run overwrites the record's own offset.
            animation.offset = offset;
            animation.Action();
            break;
        case SituationEventKind::Skin: skin.Action(); break;
        case SituationEventKind::Tween:
            tween.offset = offset;
            tween.Action();
            break;
        case SituationEventKind::ShowChoiceButton: showChoiceButton.Action(); break;
        case SituationEventKind::Callback: callback.Invoke(); break;
    }
}

bool SituationEvent::TweenRunningAt(float elapsed) const {
    // The end is exclusive: a tween at 2 lasting 1.5 runs from 2 up to, but not at, 3.5.
    return kind == SituationEventKind::Tween && time <= elapsed && elapsed < time + tween.duration;
}

}  // namespace Timeline

TARN_REFLECT(Timeline::SituationEvent, "Timeline.SituationEvent") {
    using Timeline::SituationEvent;
    type.Field("time", &SituationEvent::time)
        .Field("kind", &SituationEvent::kind)
        .Field("animation", &SituationEvent::animation)
        .Field("skin", &SituationEvent::skin)
        .Field("tween", &SituationEvent::tween)
        .Field("showChoiceButton", &SituationEvent::showChoiceButton)
        .Field("callback", &SituationEvent::callback);
}
