#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace tarn {

// Real sound through SDL_mixer: each voice takes a mixer channel of its own, and channels are
// added when all are taken. SDL_mixer reports a channel's end on its audio thread; the report is
// only queued there and acted on in Update, on the main thread. Update wants real seconds.
// SDL_mixer is process-wide, so at most one device is open at a time.
class MixerAudioDevice : public AudioDevice {
public:
    // Opens the audio output. Gives null and the reason when that fails (no audio driver, no
    // device, a device already open), so that the caller can fall back to the simulated device.
    static std::unique_ptr<MixerAudioDevice> Open(std::string& reason);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMuted(VoiceId voice, bool muted) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Update(double seconds) override;

    // The length of the clip as the mixer decodes it, or none when it cannot decode it.
    std::optional<double> DecodedLength(const std::shared_ptr<const AudioClip>& clip);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<Mix_Chunk> chunk;
        int channel = -1;
        float volume = 1;
        bool muted = false;
        bool loop = false;
        bool mixerLoops = false;  // played with endless repeats, as opposed to restarted by us
        double passSeconds = 0;
    };
    struct Decoded {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<Mix_Chunk> chunk;
    };

    MixerAudioDevice() = default;
    static void OnChannelFinished(int channel);

    std::shared_ptr<Mix_Chunk> Decode(const std::shared_ptr<const AudioClip>& clip);
    int FreeChannel();
    void Release(Voice& voice);
    void ApplyVolume(const Voice& voice) const;
    Voice* Find(VoiceId voice);

    std::unordered_map<VoiceId, Voice> _voices;
    std::vector<VoiceId> _channelVoices;
    std::unordered_map<const AudioClip*, Decoded> _decoded;
    std::uint32_t _lastId = 0;

    std::mutex _finishedMutex;
    std::vector<int> _finishedChannels;
};

}  // namespace tarn
