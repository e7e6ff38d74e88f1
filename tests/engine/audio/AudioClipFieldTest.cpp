/*
 * Loads templates whose AudioSource names a sound file, and follows that name from JSON through
 * the content library to the clip on the source and the voice on the device. A test writes
 * template files into a temporary content folder, lets the library load or check them, and
 * instantiates the results in the runtime. A bad sound path becomes an entry in the library's
 * error list, while the template still loads and its source has no clip. The simulated device
 * lists what was played.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "support/TempFolder.h"
#include "tests/engine/audio/WavBytes.h"

using namespace tarn;
using json = nlohmann::json;

namespace {

// Content in a temporary folder: a short sound, and templates with one AudioSource each.
class AudioClipFieldTest : public ::testing::Test {
protected:
    // The reference has to be bound here, to the device that Install hands back; runtime is
    // declared before it and so already exists.
    AudioClipFieldTest() : device(AudioSystem::Install(runtime, std::make_unique<SimulatedAudioDevice>())) {
        std::filesystem::create_directories(content / "sounds");
        // 800 frames at 8000 Hz last 0.1 seconds.
        auto wav = test::PcmWav(8000, 1, 800);
        tarn::testing::WriteFileBytes(content / "sounds/beep.wav", std::string(wav.begin(), wav.end()));
        library = &ContentLibrary::Install(runtime, content);
    }

    // The path comes without an extension, in the form LoadTemplate takes; .json is added when the
    // file is written. The innermost braces make a list of one component, hence the components/0
    // in error locations.
    void WriteSpeaker(const std::string& path, const json& fields) {
        std::filesystem::create_directories((content / path).parent_path());
        json document = {{"kind", "template"},
                         {"root", {{"name", "Speaker"}, {"components", {{{"type", "AudioSource"}, {"fields", fields}}}}}}};
        tarn::testing::WriteFileBytes(content / (path + ".json"), document.dump(2));
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& error : library->errors()) lines.push_back(error.ToString());
        return lines;
    }

    tarn::testing::TempFolder folder;
    // Declaration order counts: content is built from folder, and device is bound from runtime.
    std::filesystem::path content = folder / "content";
    Runtime runtime;
    SimulatedAudioDevice& device;
    ContentLibrary* library = nullptr;
};

}  // namespace

TEST_F(AudioClipFieldTest, AuthoredSourcePlaysItsSoundFileReadOnceForEveryUse) {
    const json fields = {{"_clip", "sounds/beep.wav"}, {"_playOnAwake", true}, {"_loop", true}, {"_volume", 0.25}};
    WriteSpeaker("Prefab/Speaker", fields);
    WriteSpeaker("Prefab/OtherSpeaker", {{"_clip", "sounds/beep.wav"}, {"_playOnAwake", false}});
    ObjectTemplate* speaker = library->LoadTemplate("Prefab/Speaker");
    ObjectTemplate* other = library->LoadTemplate("Prefab/OtherSpeaker");
    ASSERT_TRUE(speaker && other);
    // ErrorLines() runs only if the assertion fails, so front() is not called on an empty list.
    ASSERT_TRUE(library->errors().empty()) << ErrorLines().front();

    auto* first = runtime.Instantiate(*speaker)->GetComponent<AudioSource>();
    auto* second = runtime.Instantiate(*speaker)->GetComponent<AudioSource>();
    auto* third = runtime.Instantiate(*other)->GetComponent<AudioSource>();
    EXPECT_TRUE(first->isPlaying() && second->isPlaying());
    EXPECT_FALSE(third->isPlaying());
    // 0.25 has an exact float value, so no tolerance is needed.
    EXPECT_EQ(device.AudibleVolume(first->voice()), 0.25f);
    EXPECT_EQ(device.PlayedClips(), (std::vector<std::string>{"beep", "beep"}));
    // Two different templates name the same file, yet both sources hold the same clip object.
    EXPECT_EQ(first->clip(), third->clip());
    EXPECT_EQ(AudioClipCache::Of(runtime).size(), 1u);
    EXPECT_NEAR(first->clip()->Length(), 0.1, 1e-9);

    // Only the authored keys are compared; further fields that the encoder writes do not matter
    // here.
    json back = library->EncodeFields(*first);
    for (auto it = fields.begin(); it != fields.end(); ++it) EXPECT_EQ(back[it.key()], it.value()) << it.key();
}

TEST_F(AudioClipFieldTest, SoundPathsThatFindNoPlayableFileAreContentFaults) {
    std::filesystem::create_directories(folder / "elsewhere");
    // The file outside the content folder exists, so the two cases that reach for it must fail
    // because of where it lies, not because it is missing.
    tarn::testing::WriteFileBytes(folder / "elsewhere/secret.wav", "RIFF");
    tarn::testing::WriteFileBytes(content / "sounds/notes.txt", "not a sound");
    std::filesystem::create_symlink(folder / "elsewhere/secret.wav", content / "sounds/link.wav");
    struct Case {
        const char* what;
        // Held as JSON so that one case can pass a number where a path belongs.
        json value;
        std::string message;
    };
    const Case cases[] = {
        {"missing file", "sounds/missing.wav", "sound 'sounds/missing.wav': no such file"},
        {"a folder", "sounds", "sound 'sounds': it is not a file"},
        {"leaving the folder", "../elsewhere/secret.wav",
         "sound '../elsewhere/secret.wav': paths that leave the content folder are refused"},
        {"a link out of the folder", "sounds/link.wav",
         "sound 'sounds/link.wav': it is a link that leads out of the content folder"},
        {"an absolute path", "/etc/hostname", "sound '/etc/hostname': absolute paths are refused"},
        {"not a sound", "sounds/notes.txt", "audio clip 'sounds/notes.txt': not a WAV or Ogg Vorbis file"},
        {"not a string", 42,
         "expected the path of a WAV or Ogg Vorbis file in the content folder, got an integer"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name per case makes the library load a new file instead of meeting an earlier
        // template.
        const std::string path = "Prefab/Bad" + std::to_string(index++);
        WriteSpeaker(path, {{"_clip", c.value}, {"_playOnAwake", true}});
        // Errors pile up across the cases, so each load is measured against the count before it
        // and must add exactly one.
        std::size_t before = library->errors().size();
        ObjectTemplate* bad = library->LoadTemplate(path);
        ASSERT_EQ(library->errors().size(), before + 1);
        EXPECT_EQ(library->errors().back().ToString(), path + ".json:/root/components/0/fields/_clip: " + c.message);
        ASSERT_NE(bad, nullptr);
        auto* source = runtime.Instantiate(*bad)->GetComponent<AudioSource>();
        EXPECT_EQ(source->clip(), nullptr);
        EXPECT_FALSE(source->isPlaying());
    }
    // The broken sources asked to play on awake, but without a clip nothing was started.
    EXPECT_TRUE(device.PlayedClips().empty());
}

TEST_F(AudioClipFieldTest, EveryFieldNamingABrokenSoundIsReportedAndNullMeansNoClip) {
    WriteSpeaker("Prefab/A", {{"_clip", "sounds/gone.wav"}});
    WriteSpeaker("Prefab/B", {{"_clip", "sounds/gone.wav"}});
    WriteSpeaker("Prefab/Silent", {{"_clip", nullptr}});
    // No template was loaded beforehand, so CheckAll has to find the files itself. A and B share
    // one missing sound and are both reported; the null clip in Silent adds no error.
    ContentErrors errors = library->CheckAll();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].file, "Prefab/A.json");
    EXPECT_EQ(errors[1].file, "Prefab/B.json");
    EXPECT_EQ(errors[1].message, "sound 'sounds/gone.wav': no such file");
}
