/*
 * Plays sources on a simulated device whose time moves only when the runtime steps, so the end of
 * a clip can be pinned to a frame. A test sets up a source, starts it with Play or by enabling it,
 * steps some frames, and asks both the source and the device what is sounding. The device's list
 * of played clips grows with each start, which tells a restart from a voice that simply went on.
 * The last tests build their own runtime to cover a missing device, a replaced one and the
 * fallback choice.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/WavBytes.h"

using namespace tarn;
using namespace tarn::test;

namespace {

constexpr int kRate = 8000;

// Made in memory, so no file is read. The frame count is the length times the rate: 0.1 seconds
// gives 800 frames.
std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    return AudioClip::FromBytes(name, name + ".wav", PcmWav(kRate, 1, static_cast<std::size_t>(seconds * kRate)));
}

// Counts entries since the log was last cleared, so a caller can show that a warning came once and
// not on every attempt.
int WarningsContaining(const std::string& fragment) {
    int count = 0;
    for (const auto& entry : Log::Entries()) {
        if (entry.level == LogLevel::Warning && entry.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : device(AudioSystem::Install(runtime, std::make_unique<SimulatedAudioDevice>())) {
        // Cleared after the install, so that a test counts only what its own steps log.
        Log::ClearEntries();
    }

    // Fields are set while the object is inactive, as content sets them before the source wakes.
    AudioSource* NewSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = false, bool loop = false) {
        GameObject* object = runtime.CreateGameObject("speaker");
        object->SetActive(false);
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        source->SetPlayOnAwake(playOnAwake);
        source->SetLoop(loop);
        // The source wakes here with its clip and flags in place. Were it active from the start,
        // play on awake would be decided before there was a clip.
        object->SetActive(true);
        return source;
    }
    void Steps(int frames, double step = 1 / 60.0) {
        for (int i = 0; i < frames; ++i) runtime.Step(step);
    }

    Runtime runtime;
    SimulatedAudioDevice& device;
};

}  // namespace

TEST_F(AudioSourceTest, PlaysForItsClipsLengthOnTheFrameClockWhateverTheTimeScale) {
    struct Case {
        const char* what;
        double seconds;
        double step;
        float timeScale;
        // The clip's length divided by the step: 0.1 / (1/60) is 6 and 0.1 / (1/30) is 3. The time
        // scale has no part in it, so a paused game gives 6 as well.
        int framesToEnd;
    };
    const Case cases[] = {
        {"a tenth at 60 Hz", 0.1, 1 / 60.0, 1, 6},
        {"a second at 60 Hz", 1.0, 1 / 60.0, 1, 60},
        {"a tenth at 30 Hz", 0.1, 1 / 30.0, 1, 3},
        {"a paused game", 0.1, 1 / 60.0, 0, 6},
        {"a game at double speed", 0.1, 1 / 60.0, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The runtime is shared by the cases, so the scale is set every time instead of carrying
        // over.
        runtime.SetTimeScale(c.timeScale);
        AudioSource* source = NewSource(Clip("tone", c.seconds));
        source->Play();
        // Stops one frame short, so that an end that comes too early fails as well as one that
        // comes too late.
        Steps(c.framesToEnd - 1, c.step);
        EXPECT_TRUE(source->isPlaying());
        Steps(1, c.step);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(device.PlayedClips().back(), "tone");
    }
}

TEST_F(AudioSourceTest, LoopPlaysOnUntilTurnedOffThenEndsAfterItsPass) {
    AudioSource* source = NewSource(Clip("music", 0.5), false, true);
    source->Play();
    Steps(100);
    EXPECT_TRUE(source->isPlaying());
    Steps(2);  // 102 frames: 0.2 s into the fourth pass
    source->SetLoop(false);
    // The fourth pass has 0.3 seconds left, which is 18 frames: still sounding after 17, over
    // after one more.
    Steps(17);
    EXPECT_TRUE(source->isPlaying());
    Steps(1);
    EXPECT_FALSE(source->isPlaying());
    // Going round the loop is not a new start, so the clip is listed once.
    EXPECT_EQ(device.PlayedClips().size(), 1u);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginningAndStopEndsAtOnce) {
    AudioSource* source = NewSource(Clip("tone", 0.1));
    source->Play();
    VoiceId first = source->voice();
    Steps(3);
    source->Play();
    EXPECT_FALSE(device.IsPlaying(first));
    EXPECT_EQ(device.Position(source->voice()), 0.0);
    // With the 3 frames before the restart this makes 8, more than the clip's 6, so only a voice
    // that began again can still be sounding.
    Steps(5);
    EXPECT_TRUE(source->isPlaying()) << "the restart gets the clip's whole length";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->voice(), VoiceId::None);
    EXPECT_EQ(device.PlayedClips(), (std::vector<std::string>{"tone", "tone"}));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipEachTimeTheSourceIsEnabled) {
    struct Case {
        const char* what;
        bool playOnAwake;
        bool hasClip;
        bool plays;
    };
    const Case cases[] = {
        {"switched on, with a clip", true, true, true},
        {"switched off", false, true, false},
        {"switched on, without a clip", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* source = NewSource(c.hasClip ? Clip("intro", 1) : nullptr, c.playOnAwake);
        EXPECT_EQ(source->isPlaying(), c.plays) << "on creation";
        // Both ways of silencing the source are tried, on the component and on its object. Coming
        // back from either has to decide again whether to play, with the same outcome as on
        // creation.
        source->SetEnabled(false);
        EXPECT_FALSE(source->isPlaying()) << "disabling stops it";
        source->SetEnabled(true);
        EXPECT_EQ(source->isPlaying(), c.plays) << "on enabling again";
        source->gameObject().SetActive(false);
        EXPECT_FALSE(source->isPlaying()) << "deactivating the object stops it";
        source->gameObject().SetActive(true);
        EXPECT_EQ(source->isPlaying(), c.plays) << "on activating again";
    }
}

TEST_F(AudioSourceTest, MuteVolumeAndLoopReachTheSoundingVoice) {
    AudioSource* source = NewSource(Clip("tone", 0.1));
    // Set before Play and while the source becomes muted: the volume is remembered and returns
    // when the mute is lifted.
    source->SetVolume(0.5f);
    source->SetMute(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "a muted source still plays, silently";
    EXPECT_EQ(device.AudibleVolume(source->voice()), 0.0f);
    source->SetMute(false);
    EXPECT_EQ(device.AudibleVolume(source->voice()), 0.5f);
    // Volumes above 1 are clamped, so 1.5 is stored and heard as 1.
    source->SetVolume(1.5f);
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(device.AudibleVolume(source->voice()), 1.0f);
    source->SetLoop(true);
    // Thirty frames are 0.5 seconds, five times the clip's length, so the loop flag set during
    // play must have reached the voice.
    Steps(30);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneAndSoundsAtTheNextPlay) {
    AudioSource* source = NewSource(Clip("first", 1));
    source->Play();
    source->SetClip(source->clip());
    EXPECT_TRUE(source->isPlaying()) << "the same clip again changes nothing";
    source->SetClip(Clip("second", 1));
    EXPECT_FALSE(source->isPlaying());
    // Changing the clip does not start the new one, even though the old one was sounding.
    source->Play();
    EXPECT_EQ(device.PlayedClips(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlayAndSaysWhy) {
    AudioSource* source = NewSource(Clip("tone", 1));
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device.PlayedClips().empty());
    EXPECT_EQ(WarningsContaining("audio source 'speaker' cannot play while it is disabled or inactive"), 1);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsVoice) {
    AudioSource* source = NewSource(Clip("tone", 1), true);
    // Taken before the destruction, because the source must not be used once its object is gone.
    VoiceId voice = source->voice();
    runtime.Destroy(&source->gameObject());
    Steps(1);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(AudioSourceWithoutDevice, NothingSoundsAndTheMissingDeviceIsReportedOnce) {
    Log::ClearEntries();
    Runtime runtime;
    auto* source = runtime.CreateGameObject("speaker")->AddComponent<AudioSource>();
    source->SetClip(Clip("tone", 1));
    source->Play();
    // The second attempt must fail quietly: the count below stays at one warning.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    runtime.Step(1 / 60.0);
    EXPECT_EQ(WarningsContaining("audio source 'speaker' has no audio device to play on"), 1);
}

TEST(AudioSystemTest, TheDeviceAdvancesOnceAFrameHoweverOftenOneIsInstalled) {
    Runtime runtime;
    AudioSystem::Install(runtime, std::make_unique<SimulatedAudioDevice>());
    // Replaces the first device, which is why only this reference is kept.
    auto& device = AudioSystem::Install(runtime, std::make_unique<SimulatedAudioDevice>());
    EXPECT_EQ(runtime.GetService<AudioDevice>(), &device);
    VoiceId voice = device.Play(Clip("tone", 0.1), 1, false);
    // A clip of 0.1 seconds lasts 6 frames. If both installs advanced the device, it would run at
    // double speed and be over after 3.
    for (int i = 0; i < 5; ++i) runtime.Step(1 / 60.0);
    EXPECT_TRUE(device.IsPlaying(voice));
    runtime.Step(1 / 60.0);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(AudioSystemTest, DefaultFallsBackToTheSimulatedDeviceWhenTheOutputCannotOpen) {
    Log::ClearEntries();
    // Whether or not this one opens, the mixer is then taken or absent for the next.
    std::string reason;
    // Has to stay alive until InstallDefault has run, since letting go of it could free the output
    // again. It may be null, which serves equally well.
    auto held = MixerAudioDevice::Open(reason);
    Runtime runtime;
    AudioDevice& chosen = AudioSystem::InstallDefault(runtime, false);
    // A pointer cast gives null for another device type, where a reference cast would throw.
    EXPECT_NE(dynamic_cast<SimulatedAudioDevice*>(&chosen), nullptr);
    EXPECT_EQ(runtime.GetService<AudioDevice>(), &chosen);
    EXPECT_TRUE(Log::Contains("sound is simulated"));
}
