/*
 * Covers the choice of a music track from a level number, first as plain arithmetic and then by
 * playing the chosen clip on the manager's music source. A choice outside the list falls back to
 * the first track, while an empty list or an absent manager starts nothing.
 */
#include <gtest/gtest.h>

#include "Audio/MusicTrack.h"
#include "AudioContentFixture.h"

using namespace audio_test;
using Tarn_Audio::MusicTrack;

TEST(MusicTrackTest, LevelPlusOneHalvedRoundsHalvesToEvenThenWrapsAroundTheTracks) {
    // Level 4 gives 2.5, which rounds to 2 and stays 2; level 6 gives 3.5, which rounds to 4 and
    // wraps to 1.
    const int threeTracks[] = {0, 1, 2, 2, 2, 0, 1, 1, 1, 2, 0, 0, 0};
    for (int level = 0; level < 13; ++level) EXPECT_EQ(MusicTrack::Index(level, 3), threeTracks[level]) << "level " << level;
    // Zero or fewer tracks give -1. The remainder keeps the sign of a negative level: -4 gives
    // -1.5, which rounds to -2, and -2 % 3 is -2.
    struct Case {
        int level;
        int tracks;
        int index;
    };
    // 1000 and 1002: 500.5 rounds down to 500 and 501.5 up to 502.
    const Case cases[] = {
        {4, 2, 0},   {6, 3, 1},  {0, 1, 0},     {7, 1, 0},    {99, 1, 0},    {1000, 7, 3}, {1002, 7, 5},
        {0, 0, -1},  {5, 0, -1}, {-1, 3, 0},    {-2, 3, 0},   {-4, 3, -2},   {0, -2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MusicTrack::Index(c.level, c.tracks), c.index) << "level " << c.level << ", " << c.tracks << " tracks";
    }
}

namespace {

class MusicTrackPlayTest : public AudioContentFixture {
protected:
    // Gets each clip by playing its id, so a non-empty id must be in the clip table; an empty one
    // yields a null track. The sounds are then stopped and the record cleared.
    std::vector<std::shared_ptr<tarn::AudioClip>> Tracks(Tarn_Audio::AudioManager& manager, std::vector<std::string> ids) {
        std::vector<std::shared_ptr<tarn::AudioClip>> tracks;
        for (const auto& id : ids) tracks.push_back(id.empty() ? nullptr : manager.Play(id)->clip());
        manager.Stop();
        device->ClearPlayedClips();
        return tracks;
    }
};

}  // namespace

TEST_F(MusicTrackPlayTest, TheLevelsTrackPlaysOnTheMusicSourceAndAFailedChoiceFallsBackToTheFirst) {
    Tarn_Audio::AudioManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);
    struct Case {
        int level;
        std::vector<std::string> tracks;
        std::vector<std::string> heard;
        bool started;
    };
    // Level -4 of three tracks has index -2, outside the list, so "a" plays.
    const Case cases[] = {
        {0, {"a", "b"}, {"a"}, true},
        {1, {"a", "b"}, {"b"}, true},
        {4, {"a", "b"}, {"a"}, true},
        {6, {"a", "b", "c"}, {"b"}, true},
        {-4, {"a", "b", "c"}, {"a"}, true},
        {3, {"c"}, {"c"}, true},
        {2, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " of " << c.tracks.size() << " tracks");
        auto tracks = Tracks(*manager, c.tracks);
        EXPECT_EQ(MusicTrack::PlayForLevel(tracks, c.level), c.started);
        EXPECT_EQ(Played(), c.heard);
        if (c.started) {
            EXPECT_TRUE(manager->Bgm()->isPlaying());
            EXPECT_EQ(manager->Bgm()->clip()->Name(), c.heard.front());
        }
        manager->StopBGM();
    }
}

TEST_F(MusicTrackPlayTest, WithoutAnAudioManagerNoMusicStarts) {
    EXPECT_FALSE(MusicTrack::PlayForLevel({nullptr, nullptr}, 1));
    EXPECT_TRUE(Played().empty());
}
