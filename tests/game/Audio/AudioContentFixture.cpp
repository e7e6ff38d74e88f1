/*
 * Prepares a content session for audio tests: short generated sounds, saved on/off settings,
 * change events and an AudioManager template, played through a simulated device. The constructor
 * writes the content before Boot installs the device, and a test then calls StartManager to spawn
 * the manager and run its first frame.
 */
#include "AudioContentFixture.h"

#include "engine/audio/AudioSystem.h"
#include "tests/engine/audio/WavBytes.h"

namespace audio_test {

using namespace tarn::testing::content;

AudioContentFixture::AudioContentFixture() {
    WriteSound("a", 0.1);
    WriteSound("b", 0.2);
    WriteSound("c", 0.3);
    WriteSound("long", 2);
    session.Write("Events/OnSoundChanged", Asset("GameEventSO"));
    session.Write("Events/OnMusicChanged", Asset("GameEventSO"));
    session.Write("Saved/Sound", Asset("IntSaveAndLoadSO", {{"keyPrefab", "sound_on"}, {"value", 1}, {"valueDefault", 1}}));
    session.Write("Saved/Music", Asset("IntSaveAndLoadSO", {{"keyPrefab", "music_on"}, {"value", 1}, {"valueDefault", 1}}));
    WriteManager();
    Boot();
}

void AudioContentFixture::WriteSound(const std::string& name, double seconds) {
    const std::filesystem::path file = session.library().root() / "sounds" / (name + ".wav");
    std::filesystem::create_directories(file.parent_path());
    // One channel at 8000 samples per second, so 0.1 s becomes 800 samples.
    auto bytes = tarn::test::PcmWav(8000, 1, static_cast<std::size_t>(seconds * 8000));
    // Building the string from iterators keeps zero bytes, which a C string would cut off.
    tarn::testing::WriteFileBytes(file, std::string(bytes.begin(), bytes.end()));
}

json AudioContentFixture::ClipRow(const std::string& id, const std::string& sound) {
    return {{"clipId", id}, {"audioClip", "sounds/" + sound + ".wav"}};
}

json AudioContentFixture::ManagerTemplate(const json& fields) const {
    json manager = {
        {"bgm", ComponentRef("AudioManager/BGM", "AudioSource")},
        {"_soundOnSave", AssetRef("Saved/Sound")},
        {"_onSoundChangedEvent", AssetRef("Events/OnSoundChanged")},
        {"_musicOnSave", AssetRef("Saved/Music")},
        {"_onMusicChangedEvent", AssetRef("Events/OnMusicChanged")},
        {"arrAudioClipData", {ClipRow("a", "a"), ClipRow("b", "b"), ClipRow("c", "c"), ClipRow("long", "long")}},
    };
    // Overrides replace whole values by key and do not merge: passing arrAudioClipData drops all
    // four default rows. Unknown keys are added.
    for (auto it = fields.begin(); it != fields.end(); ++it) manager[it.key()] = it.value();
    // The source loops but does not play by itself, so any music heard was started by the manager.
    json bgm = Component("AudioSource", {{"_loop", true}, {"_playOnAwake", false}});
    return Template(Node("AudioManager", {Component("AudioManager", manager)}, {Node("BGM", {bgm})}));
}

void AudioContentFixture::Boot() {
    // The runtime takes ownership of the device; the member only points to it.
    device = &tarn::AudioSystem::Install(session.runtime(), std::make_unique<tarn::SimulatedAudioDevice>());
}

void AudioContentFixture::Restart() {
    // The device belongs to a runtime, so it must be installed again after a restart. Pointers
    // taken from device or the manager before this call are no longer usable.
    session.Restart();
    Boot();
}

Tarn_Audio::AudioManager* AudioContentFixture::StartManager() {
    tarn::GameObject* root = session.Instantiate(kManager);
    // EXPECT is used because ASSERT cannot return from a function with a result. The caller gets
    // null if the template cannot be spawned or has no manager.
    EXPECT_TRUE(session.library().errors().empty()) << session.Errors();
    if (!root) return nullptr;
    Steps(1);
    return root->GetComponent<Tarn_Audio::AudioManager>();
}

void AudioContentFixture::Steps(int frames) {
    for (int i = 0; i < frames; ++i) session.runtime().Step(1 / 60.0);
}

}  // namespace audio_test
