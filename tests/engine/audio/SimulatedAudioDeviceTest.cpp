/*
 * Drives the simulated audio device by hand, so that the end, position and volume of a voice can
 * be checked without sound or waiting. The tests move time on by the seconds they give to Update,
 * and each builds a device of its own. Voices are started from half-second clips made in memory
 * and then followed through the ids that Play returns.
 */
#include <gtest/gtest.h>

#include "engine/audio/SimulatedAudioDevice.h"
#include "tests/engine/audio/WavBytes.h"

using namespace tarn;
using namespace tarn::test;

namespace {

// 0.5 s at 8000 Hz.
std::shared_ptr<const AudioClip> HalfSecond(const std::string& name) {
    return AudioClip::FromBytes(name, name + ".wav", PcmWav(8000, 1, 4000));
}

}  // namespace

TEST(SimulatedAudioDeviceTest, VoiceEndsOnceItsLengthHasPassed) {
    struct Case {
        const char* what;
        double step;
        int stepsToEnd;
    };
    // Each count is the step on which 0.5 s is reached: 2 x 0.25, 30 x 1/60, or the first step
    // when it overshoots. 1/60 has no exact binary form, so a bare comparison of the summed time
    // could end a step late.
    const Case cases[] = {{"quarter seconds", 0.25, 2}, {"frames at 60 Hz", 1.0 / 60, 30}, {"one long step", 3.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedAudioDevice device;
        VoiceId voice = device.Play(HalfSecond("a"), 1, false);
        EXPECT_TRUE(device.IsPlaying(voice));
        // Starts at 1 to leave the last step for below; with one long step the loop does not run.
        for (int i = 1; i < c.stepsToEnd; ++i) device.Update(c.step);
        EXPECT_TRUE(device.IsPlaying(voice));
        device.Update(c.step);
        EXPECT_FALSE(device.IsPlaying(voice));
    }
}

TEST(SimulatedAudioDeviceTest, LoopingVoicePlaysUntilLoopingIsTurnedOffThenFinishesItsPass) {
    SimulatedAudioDevice device;
    VoiceId voice = device.Play(HalfSecond("music"), 1, true);
    // 25 s is exactly 50 passes, so the further 0.1 s leaves the voice 0.1 s into its clip.
    for (int i = 0; i < 100; ++i) device.Update(0.25);
    device.Update(0.1);
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_NEAR(device.Position(voice), 0.1, 1e-9);

    device.SetLoop(voice, false);
    // 0.1 + 0.3 is 0.4 s, still short of the end; the next 0.1 s completes the pass.
    device.Update(0.3);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.Update(0.1);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(SimulatedAudioDeviceTest, LoopTurnedOnBeforeTheEndKeepsTheVoiceGoing) {
    SimulatedAudioDevice device;
    VoiceId voice = device.Play(HalfSecond("a"), 1, false);
    device.Update(0.4);
    device.SetLoop(voice, true);
    // 0.8 s in all wraps once, to 0.3 s.
    device.Update(0.4);
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_NEAR(device.Position(voice), 0.3, 1e-9);
}

TEST(SimulatedAudioDeviceTest, StoppedVoicesEndAtOnceAndTheirIdsStayEnded) {
    SimulatedAudioDevice device;
    VoiceId first = device.Play(HalfSecond("a"), 1, true);
    VoiceId second = device.Play(HalfSecond("b"), 1, false);
    device.Stop(first);
    EXPECT_FALSE(device.IsPlaying(first));
    EXPECT_TRUE(device.IsPlaying(second));
    device.Stop(first);
    device.Stop(VoiceId::None);

    VoiceId third = device.Play(HalfSecond("c"), 1, true);
    // A fresh id keeps the old one from naming the new voice.
    EXPECT_NE(third, first);
    EXPECT_FALSE(device.IsPlaying(first));
    device.StopAll();
    EXPECT_FALSE(device.IsPlaying(second));
    EXPECT_FALSE(device.IsPlaying(third));
}

TEST(SimulatedAudioDeviceTest, MutedVoiceKeepsPlayingSilentlyAndEndsOnTime) {
    SimulatedAudioDevice device;
    VoiceId voice = device.Play(HalfSecond("a"), 0.8f, false);
    device.SetMuted(voice, true);
    device.Update(0.25);
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_EQ(device.AudibleVolume(voice), 0.0f);
    device.SetMuted(voice, false);
    EXPECT_FLOAT_EQ(device.AudibleVolume(voice), 0.8f);
    device.SetMuted(voice, true);
    // The muted time counts too: 0.25 + 0.25 s reaches the end.
    device.Update(0.25);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(SimulatedAudioDeviceTest, VolumeIsKeptWithinZeroAndOne) {
    SimulatedAudioDevice device;
    VoiceId loud = device.Play(HalfSecond("a"), 3, false);
    VoiceId quiet = device.Play(HalfSecond("b"), -1, false);
    EXPECT_EQ(device.AudibleVolume(loud), 1.0f);
    EXPECT_EQ(device.AudibleVolume(quiet), 0.0f);
    device.SetVolume(quiet, 0.25f);
    EXPECT_FLOAT_EQ(device.AudibleVolume(quiet), 0.25f);
}

TEST(SimulatedAudioDeviceTest, RecordsPlayedClipNamesInOrder) {
    SimulatedAudioDevice device;
    auto a = HalfSecond("btn_click");
    auto b = HalfSecond("correct");
    device.Play(a, 1, false);
    device.Play(b, 1, false);
    device.Play(a, 1, false);
    // A null clip gets no voice and adds no name to the list.
    EXPECT_EQ(device.Play(nullptr, 1, false), VoiceId::None);
    EXPECT_EQ(device.PlayedClips(), (std::vector<std::string>{"btn_click", "correct", "btn_click"}));
    device.ClearPlayedClips();
    EXPECT_TRUE(device.PlayedClips().empty());
}
