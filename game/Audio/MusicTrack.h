#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Tarn_Audio {

// The music of a level, as the game manager's music routine picks it from its track list.
class MusicTrack {
public:
    // (level + 1) × 0.5 in single precision, rounded half to even, then the remainder of division
    // by the track count (negative for negative levels below -2, like the remainder it is); -1
    // without tracks. Levels 0..6 with 3 tracks give 0, 1, 2, 2, 2, 0, 1.
    static int Index(int currentLevel, int trackCount);

    // Plays the level's track on the audio manager's music source. When that fails (no audio
    // manager, an index outside the list) it plays the first track instead, once; false when no
    // music started that way.
    static bool PlayForLevel(const std::vector<std::shared_ptr<tarn::AudioClip>>& tracks, int currentLevel);
};

}  // namespace Tarn_Audio
