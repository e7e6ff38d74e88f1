/*
 * Drives one voice on the runtime's AudioDevice from a component's settings. Play starts a voice
 * with the stored clip, volume and loop flag and keeps its id; the setters store their value first
 * and then pass it to that voice, so it also holds for the next Play. The device is looked up at
 * each use and may be absent. The id can outlast its voice, so only the device can tell whether it
 * still sounds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace tarn {

// Used by Play alone, so a missing device is warned about once per source, while the other methods
// pass over it silently.
AudioDevice* AudioSource::Device() {
    AudioDevice* device = runtime().GetService<AudioDevice>();
    if (!device && !_deviceMissingReported) {
        _deviceMissingReported = true;
        Log::Warning("audio source '" + gameObject().name() + "' has no audio device to play on");
    }
    return device;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves its voice sounding.
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("audio source '" + gameObject().name() + "' cannot play while it is disabled or inactive");
        return;
    }
    AudioDevice* device = Device();
    if (!device) return;
    if (_voice != VoiceId::None) device->Stop(_voice);
    // Without a clip the old voice is still stopped and the id is cleared.
    _voice = _clip ? device->Play(_clip, _volume, _loop) : VoiceId::None;
    // The device's Play takes no mute flag, so a muted source has to silence its voice right after
    // the start.
    if (_mute && _voice != VoiceId::None) device->SetMuted(_voice, true);
}

void AudioSource::Stop() {
    if (_voice == VoiceId::None) return;
    if (AudioDevice* device = runtime().GetService<AudioDevice>()) device->Stop(_voice);
    // Cleared even when there is no device, so later calls do not act on an old id.
    _voice = VoiceId::None;
}

bool AudioSource::isPlaying() const {
    if (_voice == VoiceId::None) return false;
    const AudioDevice* device = runtime().GetService<AudioDevice>();
    return device && device->IsPlaying(_voice);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_voice == VoiceId::None) return;
    if (AudioDevice* device = runtime().GetService<AudioDevice>()) device->SetMuted(_voice, mute);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice == VoiceId::None) return;
    if (AudioDevice* device = runtime().GetService<AudioDevice>()) device->SetLoop(_voice, loop);
}

void AudioSource::SetVolume(float volume) {
    // The clamped value is what is stored: 1.5 is kept and sent as 1.
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_voice == VoiceId::None) return;
    if (AudioDevice* device = runtime().GetService<AudioDevice>()) device->SetVolume(_voice, _volume);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace tarn

TARN_REFLECT(tarn::AudioSource, "AudioSource") {
    using tarn::AudioSource;
    // Fields are bound to the members themselves, not to the setters, so values set this way do
    // not pass through SetVolume's clamp; the device clamps the volume when a voice starts.
    type.Field("_clip", &AudioSource::_clip)
        .Field("_volume", &AudioSource::_volume)
        .Field("_mute", &AudioSource::_mute)
        .Field("_loop", &AudioSource::_loop)
        .Field("_playOnAwake", &AudioSource::_playOnAwake)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("SetMute", &AudioSource::SetMute)
        .Operation("SetLoop", &AudioSource::SetLoop)
        .Operation("SetVolume", &AudioSource::SetVolume);
}
