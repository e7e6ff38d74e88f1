/*
 * Maps a level number to a track and starts it through the audio manager, falling back to the
 * first track.
 */
#include "Audio/MusicTrack.h"

#include <cmath>

#include "Audio/AudioManager.h"

namespace Tarn_Audio {

int MusicTrack::Index(int currentLevel, int trackCount) {
    if (trackCount <= 0) return -1;
    // With 3 tracks, level 4 gives 2.5, which rounds to 2, and level 5 gives 3, which wraps to 0.
    const float half = static_cast<float>(currentLevel + 1) * 0.5f;
    // The default rounding mode, which nothing here changes, sends halves to the even neighbour.
    const int rounded = static_cast<int>(std::nearbyint(half));
    return rounded % trackCount;
}

bool MusicTrack::PlayForLevel(const std::vector<std::shared_ptr<tarn::AudioClip>>& tracks, int currentLevel) {
    auto play = [&tracks](int index) {
        if (index < 0 || index >= static_cast<int>(tracks.size())) return false;
        AudioManager* manager = AudioManager::Instance();
        if (!manager) return false;
        manager->PlayBGM(tracks[index]);
        return true;
    };
    // An empty list fails twice, first with index -1 and then with 0, so the result is false.
    return play(Index(currentLevel, static_cast<int>(tracks.size()))) || play(0);
}

}  // namespace Tarn_Audio
