/*
 * Plays the sound named in content through the audio manager when OnPlaySound is invoked; without
 * a manager the request is dropped.
 */
#include "Audio/PlayAudio.h"

#include "Audio/AudioManager.h"

namespace Tarn_Audio {

void PlayAudio::OnPlaySound() {
    if (AudioManager* manager = AudioManager::Instance()) manager->Play(_nameAudio);
}

}  // namespace Tarn_Audio

TARN_REFLECT(Tarn_Audio::PlayAudio, "PlayAudio") {
    using Tarn_Audio::PlayAudio;
    type.Field("_nameAudio", &PlayAudio::_nameAudio)
        .Describe("a sound of the audio manager's table, by name")
        .Operation("OnPlaySound", &PlayAudio::OnPlaySound)
        .Describe("plays that sound");
}
