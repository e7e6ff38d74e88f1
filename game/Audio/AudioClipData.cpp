#include "Audio/AudioClipData.h"

#include "engine/reflect/Reflect.h"

TARN_REFLECT(Tarn_Audio::AudioClipData, "AudioClipData") {
    using Tarn_Audio::AudioClipData;
    type.Field("clipId", &AudioClipData::clipId).Field("audioClip", &AudioClipData::audioClip);
}
