/*
 * Steps through a list of clips by polling the source that the audio manager returned for the
 * current one. OnPlaySound starts the clip at the current index, and Update moves on once that
 * source stops playing. A null source means idle, so dropping it is how the sequence ends or is
 * cancelled.
 */
#include "Audio/PlayArrayClips.h"

#include "Audio/AudioManager.h"
#include "Events/GameEventUtility.h"

namespace Tarn_Audio {

using Tarn_GameEvent::GameEventData;

void PlayArrayClips::ResetSequence() {
    _audioSource = nullptr;
    _currentIndex = _startIndex;
    _currentLoop = _amountLoop;
}

void PlayArrayClips::OnEnable() {
    _currentIndex = _startIndex;
    _currentLoop = _amountLoop;
    Tarn_GameEvent::GameEventUtility::SubscribeEvent(*this, onSecondChanceEvent, secondChanceEvent,
                                                     GameEventData::Bind<&PlayArrayClips::SecondChanceListener>(this));
}

void PlayArrayClips::OnDisable() {
    ResetSequence();
    // The next enable subscribes again with this same record, so each disable has to end the
    // subscription.
    secondChanceEvent->isRemovelistener = true;
}

void PlayArrayClips::OnPlaySound() {
    // An index outside the clips, or a missing clip, finds no sound: the sequence goes idle.
    const bool inRange = _currentIndex >= 0 && _currentIndex < static_cast<int>(_arrAudioClips.size());
    // The conditional makes a temporary pointer, which this reference keeps alive until the method
    // returns.
    const auto& clip = inRange ? _arrAudioClips[_currentIndex] : nullptr;
    AudioManager* manager = AudioManager::Instance();
    _audioSource = manager ? manager->Play(clip ? clip->Name() : std::string()) : nullptr;
}

void PlayArrayClips::Update() {
    if (!_audioSource || _audioSource->isPlaying()) return;
    ++_currentIndex;
    if (_currentIndex >= static_cast<int>(_arrAudioClips.size())) {
        _currentIndex = 0;
        --_currentLoop;
        // The count drops at the end of each pass. With 2 passes it goes to 1 and playing
        // continues from clip 0, then to 0 and the sequence stops; an amount of 0 or 1 plays a
        // single pass.
        if (_currentLoop <= 0) {
            _audioSource = nullptr;
            return;
        }
    }
    OnPlaySound();
}

void PlayArrayClips::SecondChanceListener(const Tarn_GameEvent::GameEventPayload&) { ResetSequence(); }

}  // namespace Tarn_Audio

TARN_REFLECT(Tarn_Audio::PlayArrayClips, "PlayArrayClips") {
    using Tarn_Audio::PlayArrayClips;
    type.Field("_arrAudioClips", &PlayArrayClips::_arrAudioClips)
        .Field("_startIndex", &PlayArrayClips::_startIndex)
        .Field("_amountLoop", &PlayArrayClips::_amountLoop)
        .Field("onSecondChanceEvent", &PlayArrayClips::onSecondChanceEvent)
        .Field("_currentIndex", &PlayArrayClips::_currentIndex)
        .Field("_currentLoop", &PlayArrayClips::_currentLoop)
        .Operation("OnPlaySound", &PlayArrayClips::OnPlaySound);
}
