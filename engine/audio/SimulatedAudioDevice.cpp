/*
 * Keeps the playing voices in a map and moves them on without making sound. Play adds an entry;
 * Stop, StopAll and a clip's end in Update erase it, so being in the map is what playing means
 * here. The setters and readers go through Find, so an id whose voice is gone is ignored or reads
 * as zero.
 */
#include "engine/audio/SimulatedAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

// Frame steps that add up to a clip's length in decimal fall a hair short of it in binary.
constexpr double kEndTolerance = 1e-9;

}  // namespace

// A null clip gives None and leaves no trace in the played list. The name is read before the clip
// is moved into the voice, because the pointer is empty afterwards.
VoiceId SimulatedAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    if (!clip) return VoiceId::None;
    _played.push_back(clip->Name());
    VoiceId id{++_lastId};
    _voices[id] = Voice{std::move(clip), std::clamp(volume, 0.0f, 1.0f), false, loop, 0};
    return id;
}

void SimulatedAudioDevice::Stop(VoiceId voice) { _voices.erase(voice); }

void SimulatedAudioDevice::StopAll() { _voices.clear(); }

bool SimulatedAudioDevice::IsPlaying(VoiceId voice) const { return Find(voice) != nullptr; }

void SimulatedAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* found = Find(voice)) found->volume = std::clamp(volume, 0.0f, 1.0f);
}

void SimulatedAudioDevice::SetMuted(VoiceId voice, bool muted) {
    if (Voice* found = Find(voice)) found->muted = muted;
}

void SimulatedAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (Voice* found = Find(voice)) found->loop = loop;
}

void SimulatedAudioDevice::Update(double seconds) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& voice = it->second;
        double length = voice.clip->Length();
        voice.position += std::max(seconds, 0.0);
        // Ten steps of 0.1 add up to 0.9999999999999999, which the tolerance accepts as the end of
        // a 1 second clip. An empty clip that does not loop ends on the first Update, even one of
        // 0 seconds.
        bool ended = !voice.loop && voice.position >= length - kEndTolerance;
        // A looping empty clip has no passes to count; it simply goes on.
        if (voice.loop && length > 0) voice.position = std::fmod(voice.position, length);
        // Erasing makes the iterator invalid, so the loop goes on from the one that erase returns.
        it = ended ? _voices.erase(it) : std::next(it);
    }
}

float SimulatedAudioDevice::AudibleVolume(VoiceId voice) const {
    const Voice* found = Find(voice);
    return found && !found->muted ? found->volume : 0.0f;
}

double SimulatedAudioDevice::Position(VoiceId voice) const {
    const Voice* found = Find(voice);
    return found ? found->position : 0.0;
}

SimulatedAudioDevice::Voice* SimulatedAudioDevice::Find(VoiceId voice) {
    auto found = _voices.find(voice);
    return found == _voices.end() ? nullptr : &found->second;
}

const SimulatedAudioDevice::Voice* SimulatedAudioDevice::Find(VoiceId voice) const {
    auto found = _voices.find(voice);
    return found == _voices.end() ? nullptr : &found->second;
}

}  // namespace tarn
