/*
 * Parses sound bytes into clips and checks either the facts read from the headers or the error
 * text. WAV input is assembled from RIFF chunks, so a case can spoil a single header field; Ogg
 * input starts from a fixture file that is cut, patched or extended. A failed parse returns null,
 * fills the error string and logs the same text, which is why failure cases clear the log first.
 * The fixture class supplies a folder for the tests that need real files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"

using namespace tarn;
using namespace tarn::test;

namespace {

const std::filesystem::path kToneOgg = std::filesystem::path(TARN_SOURCE_DIR) / "tests/fixtures/audio/tone.ogg";

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class AudioClipTest : public testing::Test {
protected:
    void SetUp() override {
        Log::ClearEntries();
        // The process id and the test name keep the folders of tests running at the same time
        // apart.
        _dir = std::filesystem::temp_directory_path() /
               ("tarn-audio-clip-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::path path = _dir / name;
        // The stream is a temporary, so it is flushed and closed by the end of this statement,
        // before a caller reads the path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    std::filesystem::path _dir;
};

}  // namespace

TEST_F(AudioClipTest, WavLengthComesFromItsHeader) {
    struct Case {
        const char* what;
        std::vector<RiffChunk> chunks;
        int rate, channels;
        std::int64_t frames;
    };
    RiffChunk list{"LIST", std::vector<std::uint8_t>(7, 'x')};  // odd size: padded to even
    // For uncompressed sound, frames are data bytes divided by bytes per frame: 24-bit stereo
    // takes 2 * 3 = 6, so 72000 bytes hold 12000 frames. Compressed data cannot be divided that
    // way, so the count comes from the fact chunk, whose little-endian bytes E8 03 00 00 mean
    // 1000. A clip with no frames is still valid and has length 0.
    const Case cases[] = {
        {"16-bit mono", {FmtChunk(1, 1, 22050, 16), DataChunk(11025 * 2)}, 22050, 1, 11025},
        {"8-bit stereo", {FmtChunk(1, 2, 8000, 8), DataChunk(4000 * 2)}, 8000, 2, 4000},
        {"24-bit stereo", {FmtChunk(1, 2, 48000, 24), DataChunk(12000 * 6)}, 48000, 2, 12000},
        {"float mono", {FmtChunk(3, 1, 44100, 32), DataChunk(44100 * 4)}, 44100, 1, 44100},
        {"extensible pcm", {ExtensibleFmtChunk(1, 2, 44100, 16), DataChunk(441 * 4)}, 44100, 2, 441},
        {"odd chunk before data", {FmtChunk(1, 1, 8000, 16), list, DataChunk(800 * 2)}, 8000, 1, 800},
        {"data before fmt", {DataChunk(800 * 2), FmtChunk(1, 1, 8000, 16)}, 8000, 1, 800},
        {"compressed, counted by fact", {FmtChunk(2, 1, 8000, 4, 256), RiffChunk{"fact", {0xE8, 0x03, 0, 0}}, DataChunk(512)},
         8000, 1, 1000},
        {"no frames", {FmtChunk(1, 1, 8000, 16), DataChunk(0)}, 8000, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = AudioClip::FromBytes("clip", "memory", RiffBytes(c.chunks), &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Format(), AudioFormat::Wav);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frames(), c.frames);
        // Without the cast this would be integer division, and 11025 / 22050 would give 0 instead
        // of 0.5.
        EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(c.frames) / c.rate);
    }
}

TEST_F(AudioClipTest, LoadNamesTheClipAfterItsFile) {
    auto path = Write("btn_click.wav", PcmWav(22050, 1, 11025));
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "btn_click");
    // The origin keeps the whole path, while the name drops both the folder and the extension.
    EXPECT_EQ(clip->Origin(), path.string());
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
}

TEST_F(AudioClipTest, OggLengthComesFromItsLastPage) {
    auto clip = AudioClip::Load(kToneOgg);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Format(), AudioFormat::OggVorbis);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frames(), 11025);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
    // A sound file that loads well leaves no message about itself in the log.
    EXPECT_FALSE(Log::Contains("tone.ogg"));
}

TEST_F(AudioClipTest, BrokenFilesGiveNullAndAnErrorNamingThem) {
    std::vector<std::uint8_t> ogg = ReadAll(kToneOgg);
    // The patches and cuts below use fixed offsets, so a missing or tiny fixture has to stop the
    // test here.
    ASSERT_GT(ogg.size(), 100u);
    std::vector<std::uint8_t> notVorbis = ogg;
    // An Ogg page header is 27 bytes long and its last byte, at 26, gives the length of the
    // segment table that follows. The packet then starts with a type byte before the word, hence
    // the extra 1: with one segment, the byte changed is at 29.
    notVorbis[27 + ogg[26] + 1] = 'x';  // first packet no longer says "vorbis"
    std::vector<std::uint8_t> badVersion = ogg;
    // Byte 4, right after the OggS mark, is the version of the page format, normally 0.
    badVersion[4] = 1;

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Each input should reach the check it is meant for. The case with 0 channels passes a block
    // align of 2 explicitly, and the mp3 case passes 1, so neither stops at the block align check.
    // Forty bytes end inside the first page, since its header and the 30-byte Vorbis
    // identification packet need more than that.
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV or Ogg"},
        {"riff without chunks", RiffBytes({}), "no fmt chunk"},
        {"no data", RiffBytes({FmtChunk(1, 1, 8000, 16)}), "no data chunk"},
        {"short fmt", RiffBytes({RiffChunk{"fmt ", {1, 0, 1, 0}}, DataChunk(4)}), "too short"},
        {"no channels", RiffBytes({FmtChunk(1, 0, 8000, 16, 2), DataChunk(4)}), "0 channels"},
        {"no rate", RiffBytes({FmtChunk(1, 1, 0, 16), DataChunk(4)}), "sample rate 0"},
        {"no block align", RiffBytes({FmtChunk(1, 1, 8000, 0), DataChunk(4)}), "block align 0"},
        {"mp3 in wav without fact", RiffBytes({FmtChunk(0x55, 1, 8000, 0, 1), DataChunk(4)}), "unsupported WAV encoding 0x0055"},
        {"ogg cut in its first page", std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 40), "cut short"},
        {"ogg cut in its last page", std::vector<std::uint8_t>(ogg.begin(), ogg.end() - 1), "cut short"},
        {"ogg of another codec", notVorbis, "not an Ogg Vorbis stream"},
        {"ogg of an unknown version", badVersion, "unknown Ogg version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearEntries();
        std::string error;
        EXPECT_EQ(AudioClip::FromBytes("clip", "sounds/broken.wav", c.bytes, &error), nullptr);
        EXPECT_NE(error.find("sounds/broken.wav"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(Log::Contains(error));
    }
}

TEST_F(AudioClipTest, MissingOrUnreadableFileIsAnErrorNamingItsPath) {
    // The second case hands over the test's own folder, which exists but cannot be read as a file.
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {_dir / "nothing_here.ogg", "file not found"}, {_dir, "not a regular file"}, {Write("empty.wav", {}), "empty"}};
    for (const auto& [path, reason] : cases) {
        Log::ClearEntries();
        std::string error;
        EXPECT_EQ(AudioClip::Load(path, &error), nullptr);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_TRUE(Log::Contains(path.string()));
    }
}

// A WAV whose header promises more sound than the file holds is a broken file, found when the
// content is checked; an Ogg stream cut after a page still plays what it has.
TEST_F(AudioClipTest, ACutWavIsAFaultAndACutOggStreamPlaysWhatIsThere) {
    RiffChunk data = DataChunk(1000 * 2);
    // The chunk header now claims 10000 bytes, while only 2000 follow.
    data.claimedSize = 5000 * 2;
    std::string error;
    auto wav = AudioClip::FromBytes("cut", "cut.wav", RiffBytes({FmtChunk(1, 1, 8000, 16), data}), &error);
    EXPECT_EQ(wav, nullptr);
    EXPECT_EQ(error,
              "audio clip 'cut.wav': the data chunk claims 10000 bytes but the file holds 2000 (the file is "
              "cut short)");

    // Without its end page, an Ogg stream is as long as its last complete page says.
    std::vector<std::uint8_t> ogg = ReadAll(kToneOgg);
    // Searches backwards for the mark that opens the last page. Starting four bytes before the end
    // keeps the comparison within the buffer, and the resize then removes that page whole, leaving
    // a stream that ends on a page boundary.
    std::size_t lastPage = ogg.size() - 4;
    while (lastPage > 0 && std::string(ogg.begin() + lastPage, ogg.begin() + lastPage + 4) != "OggS") --lastPage;
    ogg.resize(lastPage);
    Log::ClearEntries();
    auto tone = AudioClip::FromBytes("tone", "tone.ogg", ogg);
    ASSERT_NE(tone, nullptr);
    EXPECT_LT(tone->Frames(), 11025);
    EXPECT_TRUE(Log::Contains("no end page"));
}

TEST_F(AudioClipTest, BytesAfterTheOggStreamAreIgnored) {
    std::vector<std::uint8_t> ogg = ReadAll(kToneOgg);
    // These six bytes do not begin with the OggS mark, so they are no page and must not change the
    // length.
    ogg.insert(ogg.end(), {'T', 'A', 'G', 0, 1, 2});
    auto clip = AudioClip::FromBytes("tone", "tone.ogg", ogg);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), 11025);
}
