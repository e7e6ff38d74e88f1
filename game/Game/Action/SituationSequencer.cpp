#include "Game/Action/SituationSequencer.h"

#include <algorithm>

#include "Game/Levels/StageComponent.h"

namespace Timeline {

namespace {

// Fixed steps add up with rounding; a step authored at 0.5 s belongs to the frame that reaches 0.5.
constexpr float kTimeSlack = 1e-4f;

}  // namespace

void SituationSequencer::Awake() {
    // Authors list steps as they think of them; the sequence plays them by time, keeping the
    // authored order among steps of the same moment.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const SituationEvent& a, const SituationEvent& b) { return a.time < b.time; });
}

void SituationSequencer::Update() {
    if (!_playing) return;
    _elapsed += time().deltaTime;
    RunDueEvents();
}

void SituationSequencer::OnPlay() {
    _elapsed = 0;
    _nextEvent = 0;
    _playing = true;
    RunDueEvents();
}

void SituationSequencer::OnStop() { _playing = false; }

void SituationSequencer::OnResume() {
    if (_nextEvent >= _events.size()) return;
    _playing = true;
    RunDueEvents();
}

void SituationSequencer::OnSecondChance() {
    const std::size_t index = static_cast<std::size_t>(std::max(0, _restoreSituation.eventIndex));
    if (!_restoreSituation.saved || index >= _events.size()) {
        OnPlay();
        return;
    }
    _restoreSituation.Restore();
    _elapsed = _events[index].time + _restoreSituation.offset;
    for (std::size_t i = 0; i < index; ++i) {
        if (_events[i].TweenRunningAt(_elapsed)) _events[i].Run(_elapsed - _events[i].time);
    }
    _nextEvent = index;
    _playing = true;
    RunDueEvents();
}

void SituationSequencer::RunDueEvents() {
    // Indexes, not iterators: a callback step may restart or stop this very sequence.
    while (_playing && _nextEvent < _events.size() && _events[_nextEvent].time <= _elapsed + kTimeSlack) {
        const std::size_t index = _nextEvent++;
        SituationEvent& event = _events[index];
        const float offset = std::max(0.0f, _elapsed - event.time);
        event.Run(offset);
        if (event.kind == SituationEventKind::ShowChoiceButton) PauseAtChoice(index, offset);
    }
    if (_nextEvent >= _events.size()) _playing = false;
}

void SituationSequencer::PauseAtChoice(std::size_t index, float offset) {
    _playing = false;
    _restoreSituation.SaveInfor(static_cast<int>(index), offset);
    if (StageComponent* stage = _stage.get()) stage->OnShowButtonsChoice();
}

}  // namespace Timeline

TARN_REFLECT(Timeline::SituationSequencer, "Timeline.SituationSequencer") {
    using Timeline::SituationSequencer;
    type.Base<Tarn_Auto_Inject_Components::AutoInjectComponents>()
        .Field("_stage", &SituationSequencer::_stage)
        .Field("_events", &SituationSequencer::_events)
        .Field("_restoreSituation", &SituationSequencer::_restoreSituation)
        .Operation("OnPlay", &SituationSequencer::OnPlay)
        .Operation("OnStop", &SituationSequencer::OnStop)
        .Operation("OnResume", &SituationSequencer::OnResume)
        .Operation("OnSecondChance", &SituationSequencer::OnSecondChance);
}
