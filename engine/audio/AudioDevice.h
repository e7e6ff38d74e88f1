#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace tarn {

// A voice is one clip sounding. Ids are never reused, so an id kept after its voice ended reads
// as not playing instead of reaching a later voice.
enum class VoiceId : std::uint32_t { None = 0 };

// What plays sound: the SDL_mixer device, or the simulated one for tests and headless runs.
// Main thread only. Calls with an id that is not playing do nothing.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts a voice; volume is 0..1 (clamped). Gives None when nothing could start (no clip,
    // a clip the device cannot decode).
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;

    // A voice plays until stopped or, when not looping, until its clip has run out; the end is
    // noticed in Update, so a voice reads as playing at least until the next Update.
    virtual bool IsPlaying(VoiceId voice) const = 0;

    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // A muted voice keeps playing, silently, and ends when it would have ended.
    virtual void SetMuted(VoiceId voice, bool muted) = 0;
    // Turning looping off lets the voice end after its current pass.
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    // Once a frame, with the seconds since the last call.
    virtual void Update(double seconds) = 0;
};

}  // namespace tarn
