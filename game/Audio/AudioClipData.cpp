/*
 * Registers a clip table row's fields with reflection, so that authored content can fill in the
 * audio manager's table.
 */
#include "Audio/AudioClipData.h"

#include "engine/reflect/Reflect.h"

TARN_REFLECT(Tarn_Audio::AudioClipData, "AudioClipData") {
    using Tarn_Audio::AudioClipData;
    type.Field("clipId", &AudioClipData::clipId)
        .Describe("the name content plays the sound by")
        .Field("audioClip", &AudioClipData::audioClip)
        .Describe("the sound file, a WAV or Ogg Vorbis file");
}
