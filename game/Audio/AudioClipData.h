#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Tarn_Audio {

// One row of the audio manager's clip table: Play finds `audioClip` under `clipId`.
class AudioClipData {
public:
    std::string clipId;
    std::shared_ptr<tarn::AudioClip> audioClip;
};

}  // namespace Tarn_Audio
