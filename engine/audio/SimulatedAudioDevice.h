#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace tarn {

// Plays nothing: a voice lasts its clip's length on the time given to Update (or forever while
// it loops), so tests and headless runs can step sound with the game clock. It records the
// names of the clips it was asked to play, in order.
class SimulatedAudioDevice : public AudioDevice {
public:
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(VoiceId voice, bool muted) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Update(double seconds) override;

    // What a listener would hear of the voice: 0 when muted or not playing.
    float AudibleVolume(VoiceId voice) const;
    // Seconds into the current pass of the voice, 0 when not playing.
    double Position(VoiceId voice) const;
    const std::vector<std::string>& PlayedClips() const { return _played; }
    void ClearPlayedClips() { _played.clear(); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        bool muted = false;
        bool loop = false;
        double position = 0;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    std::unordered_map<VoiceId, Voice> _voices;
    std::vector<std::string> _played;
    std::uint32_t _lastId = 0;
};

}  // namespace tarn
