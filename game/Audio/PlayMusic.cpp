/*
 * Hands the authored clip to the audio manager's music source; a missing clip leaves the current
 * music as it is.
 */
#include "Audio/PlayMusic.h"

#include "Audio/AudioManager.h"

namespace Tarn_Audio {

void PlayMusic::OnPlayMusic() {
    if (!_clip) return;
    if (AudioManager* manager = AudioManager::Instance()) manager->PlayBGM(_clip);
}

}  // namespace Tarn_Audio

TARN_REFLECT(Tarn_Audio::PlayMusic, "PlayMusic") {
    using Tarn_Audio::PlayMusic;
    type.Field("_clip", &PlayMusic::_clip).Operation("OnPlayMusic", &PlayMusic::OnPlayMusic);
}
