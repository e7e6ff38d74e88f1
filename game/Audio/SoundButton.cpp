/*
 * Asks the audio manager for the authored sound on each pointer click, and stays silent when no
 * manager exists.
 */
#include "Audio/SoundButton.h"

#include "Audio/AudioManager.h"

namespace Tarn_Audio {

void SoundButton::OnPointerClick(const tarn::PointerEventData&) {
    if (AudioManager* manager = AudioManager::Instance()) manager->Play(nameSoundClicked);
}

}  // namespace Tarn_Audio

TARN_REFLECT(Tarn_Audio::SoundButton, "SoundButton") {
    type.Field("nameSoundClicked", &Tarn_Audio::SoundButton::nameSoundClicked);
}
