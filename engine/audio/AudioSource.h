#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace tarn {

// Plays its clip through the runtime's AudioDevice service (see AudioSystem), one voice at a time.
// A source plays only while it is active and enabled: disabling it stops its voice, and with
// playOnAwake it starts its clip each time it is enabled (creation included). Mute, volume and
// loop reach a sounding voice at once. Without a device service nothing sounds and isPlaying reads
// false; the app always installs one (the mixer, or the simulated device when audio cannot open).
//
// Content: {"type": "AudioSource", "fields": {"_clip": "sounds/music_1.ogg", "_loop": true,
//           "_volume": 0.6, "_mute": false, "_playOnAwake": false}}
class AudioSource : public Component {
    TARN_REFLECTABLE;

public:
    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // A different clip stops the voice of the old one; the new one sounds at the next Play.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // Starts the clip from its beginning, stopping a voice that is still sounding. On a source that
    // is not active and enabled it does nothing but warn.
    void Play();
    void Stop();
    // Until stopped or, unless looping, until the clip has run out: the device notices that when it
    // advances, at the start of a frame.
    bool isPlaying() const;

    bool mute() const { return _mute; }
    void SetMute(bool mute);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    float volume() const { return _volume; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    // The device's voice of the current play, None when there is none.
    VoiceId voice() const { return _voice; }

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioDevice* Device();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = true;

    VoiceId _voice = VoiceId::None;
    bool _deviceMissingReported = false;
};

}  // namespace tarn
