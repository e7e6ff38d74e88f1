#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/audio/MixerAudioDevice.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"

using namespace tarn;
using namespace tarn::test;

// A voice's natural end comes from SDL's audio thread in real time, so it is not tested here:
// these tests hold only for what does not depend on how far the mixer has got.
namespace {

const std::filesystem::path kToneOgg = std::filesystem::path(TARN_SOURCE_DIR) / "tests/fixtures/audio/tone.ogg";

class MixerAudioDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        // No sound card is needed, nor wanted, for tests.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        Log::ClearEntries();
        std::string reason;
        _device = MixerAudioDevice::Open(reason);
        ASSERT_NE(_device, nullptr) << reason;
    }

    std::unique_ptr<MixerAudioDevice> _device;
    std::shared_ptr<const AudioClip> _halfSecond = AudioClip::FromBytes("half", "half.wav", PcmWav(22050, 1, 11025));
};

}  // namespace

TEST_F(MixerAudioDeviceTest, PlaysAndStopsVoices) {
    VoiceId once = _device->Play(_halfSecond, 1, false);
    VoiceId looping = _device->Play(_halfSecond, 0.5f, true);
    ASSERT_NE(once, VoiceId::None);
    ASSERT_NE(looping, VoiceId::None);
    EXPECT_TRUE(_device->IsPlaying(once));
    _device->SetMuted(looping, true);
    _device->SetVolume(looping, 0.2f);
    _device->Update(0);
    EXPECT_TRUE(_device->IsPlaying(looping));

    _device->Stop(looping);
    EXPECT_FALSE(_device->IsPlaying(looping));
    _device->Update(0);
    EXPECT_FALSE(_device->IsPlaying(looping));
    _device->StopAll();
    EXPECT_FALSE(_device->IsPlaying(once));
    EXPECT_EQ(_device->Play(nullptr, 1, false), VoiceId::None);
}

TEST_F(MixerAudioDeviceTest, ChannelsAreAddedWhenAllAreTakenAndReusedAfterAStop) {
    std::vector<VoiceId> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(_device->Play(_halfSecond, 1, true));
    EXPECT_EQ(std::set<VoiceId>(voices.begin(), voices.end()).size(), voices.size());
    EXPECT_NE(voices.back(), VoiceId::None);

    // The stopped voice's channel goes to the next voice; the stop must not end that one. The
    // next voice plays once (a looping one would be restarted) and far longer than this test.
    auto longClip = AudioClip::FromBytes("long", "long.wav", RiffBytes({FmtChunk(1, 1, 8000, 8), DataChunk(30 * 8000)}));
    _device->Stop(voices[3]);
    VoiceId next = _device->Play(longClip, 1, false);
    _device->Update(0);
    EXPECT_TRUE(_device->IsPlaying(next));
    for (std::size_t i = 0; i < voices.size(); ++i) EXPECT_EQ(_device->IsPlaying(voices[i]), i != 3) << i;
}

TEST_F(MixerAudioDeviceTest, DecodesToTheLengthTheHeadersGive) {
    auto ogg = AudioClip::Load(kToneOgg);
    ASSERT_NE(ogg, nullptr);
    for (const auto& clip : {_halfSecond, std::shared_ptr<const AudioClip>(ogg)}) {
        SCOPED_TRACE(clip->Origin());
        std::optional<double> decoded = _device->DecodedLength(clip);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_NEAR(*decoded, clip->Length(), 1e-3);
        EXPECT_NE(_device->Play(clip, 1, false), VoiceId::None);
    }
}

TEST_F(MixerAudioDeviceTest, UndecodableClipPlaysNothingAndIsReportedOnce) {
    // Headers we can time, an encoding the mixer cannot decode.
    auto mp3InWav = AudioClip::FromBytes("odd", "sounds/odd.wav",
                                         RiffBytes({FmtChunk(0x55, 1, 8000, 0, 1), RiffChunk{"fact", {0x40, 0x1F, 0, 0}},
                                                    DataChunk(64)}));
    ASSERT_NE(mp3InWav, nullptr);
    EXPECT_EQ(_device->Play(mp3InWav, 1, false), VoiceId::None);
    EXPECT_EQ(_device->Play(mp3InWav, 1, false), VoiceId::None);
    int reports = 0;
    for (const LogEntry& entry : Log::Entries()) {
        if (entry.level == LogLevel::Error && entry.text.find("sounds/odd.wav") != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(MixerAudioDeviceTest, OpeningFailsCleanlyWhenTheOutputIsTakenOrMissing) {
    std::string reason;
    EXPECT_EQ(MixerAudioDevice::Open(reason), nullptr);
    EXPECT_NE(reason.find("already open"), std::string::npos) << reason;

    _device.reset();
    std::string driver = std::getenv("SDL_AUDIODRIVER");
    ::setenv("SDL_AUDIODRIVER", "tarn-no-such-driver", 1);
    reason.clear();
    EXPECT_EQ(MixerAudioDevice::Open(reason), nullptr);
    EXPECT_FALSE(reason.empty());
    ::setenv("SDL_AUDIODRIVER", driver.c_str(), 1);

    _device = MixerAudioDevice::Open(reason);
    EXPECT_NE(_device, nullptr) << reason;
}
