/*
 * Checks how an audio manager comes into being through a scene load, when no test instantiates it.
 * The fixture's tests register the initialiser, load small scenes, and then look at the instance,
 * the persistent scene and the clips the simulated device has recorded. The last test builds a
 * runtime of its own on the content folder of the source tree, so it also covers the real
 * templates, sounds and switches. Registration has to come before the first LoadScene, because
 * that load is what creates the manager.
 */
#include <gtest/gtest.h>

#include "Audio/AudioManagerInitializeOnLoad.h"
#include "Audio/MusicTrack.h"
#include "AudioContentFixture.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

using namespace audio_test;
using namespace tarn::testing::content;
using Tarn_Audio::AudioManager;

namespace {

// Looks through the persistent scene as well as each loaded scene, so a duplicate is counted
// wherever it was created. Only root objects are examined, and a root adds at most one.
int ManagersAlive(const tarn::Runtime& runtime) {
    int count = 0;
    for (const auto& root : runtime.dontDestroyOnLoadScene().roots()) count += root->GetComponent<AudioManager>() ? 1 : 0;
    for (const auto& scene : runtime.scenes()) {
        for (const auto& root : scene->roots()) count += root->GetComponent<AudioManager>() ? 1 : 0;
    }
    return count;
}

class AudioManagerInitializeOnLoadTest : public AudioContentFixture {
protected:
    // Log entries are reached through static calls and not through the session, so they are
    // cleared here before a test searches them.
    AudioManagerInitializeOnLoadTest() {
        tarn::Log::ClearEntries();
        session.Write("Scenes/Home", {{"kind", "scene"}, {"roots", {Node("HomeCanvas")}}});
        session.Write("Scenes/Game", {{"kind", "scene"}, {"roots", {Node("Level")}}});
        AudioManagerInitializeOnLoad::RegisterAudioManagerInitializer(session.runtime());
    }
};

}  // namespace

TEST_F(AudioManagerInitializeOnLoadTest, TheFirstSceneLoadCreatesTheManagerWhichOutlivesEverySceneChange) {
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    ASSERT_TRUE(session.runtime().LoadScene("Home")) << session.Errors();
    AudioManager* manager = AudioManager::Instance();
    ASSERT_NE(manager, nullptr) << "created right after the load, inside it";
    EXPECT_EQ(manager->gameObject().scene(), &session.runtime().dontDestroyOnLoadScene());
    // Creation happens inside the load, but the pool is filled when the manager starts, which
    // takes one frame.
    Steps(1);
    ASSERT_EQ(manager->ListAudioSourcePool().size(), 5u);
    // Held as a Ref so that the loop can ask after each scene change whether the source still
    // exists.
    tarn::Ref<tarn::AudioSource> pooled(manager->ListAudioSourcePool().front().get());

    for (const char* scene : {"Game", "Home", "Game"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(session.runtime().LoadScene(scene));
        // Ten frames are about 0.17 s, longer than the 0.1 s of "a". Without the wait the first
        // source would still be busy and Play would return the second one.
        Steps(10);  // the previous "a" has ended
        EXPECT_EQ(AudioManager::Instance(), manager);
        EXPECT_EQ(ManagersAlive(session.runtime()), 1) << "the initialiser runs once per run";
        EXPECT_TRUE(pooled);
        EXPECT_EQ(manager->Play("a"), pooled.get());
        EXPECT_EQ(session.runtime().activeScene()->roots().size(), 1u) << "the pool lives under the manager";
    }
    // The record is not cleared between scenes, so the three loads leave one "a" each.
    EXPECT_EQ(Played(), (std::vector<std::string>{"a", "a", "a"}));
}

TEST_F(AudioManagerInitializeOnLoadTest, AMissingTemplateIsReportedAndTheGameGoesOn) {
    // The template is removed after registration but before the first load, which is when it is
    // needed.
    std::filesystem::remove(session.library().root() / "Prefab/AudioManager.json");
    ASSERT_TRUE(session.runtime().LoadScene("Home"));
    Steps(3);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    EXPECT_EQ(ManagersAlive(session.runtime()), 0);
    EXPECT_TRUE(tarn::Log::Contains("content 'Prefab/AudioManager' cannot be loaded: no such file"));
}

// Uses the shipped content and not the fixture's, so the ids and clip names below must match the
// real clip table.
TEST(AudioManagerOfTheGame, TheShippedTemplatePlaysEverySoundAndBothMusicTracks) {
    // Declared before the runtime and therefore destroyed after it, so the folder outlasts the
    // preference store that the runtime holds.
    tarn::testing::TempFolder folder;
    tarn::Runtime runtime;
    runtime.SetService(tarn::PreferenceStore::Open(folder / "prefs.sqlite", tarn::testing::FixedWallClock()));
    auto& device = tarn::AudioSystem::Install(runtime, std::make_unique<tarn::SimulatedAudioDevice>());
    tarn::ContentLibrary& library = tarn::ContentLibrary::Install(runtime, TARN_SOURCE_DIR "/content");
    // The scene builds nothing and reports success; loading it serves only to trigger the
    // initialiser.
    runtime.RegisterScene("Boot", [](tarn::Scene&, std::string&) { return true; });
    AudioManagerInitializeOnLoad::RegisterAudioManagerInitializer(runtime);
    ASSERT_TRUE(runtime.LoadScene("Boot"));
    // One frame lets the manager start and build its clip table; before that, Play returns null.
    runtime.Step(1 / 60.0);
    ASSERT_TRUE(library.errors().empty()) << library.errors().front().ToString();
    AudioManager* manager = AudioManager::Instance();
    ASSERT_NE(manager, nullptr);

    struct Case {
        const char* id;
        const char* sound;
    };
    const Case effects[] = {{"btn_click", "click"}, {"click", "click"}, {"right", "right"}, {"wrong", "wrong"},
                            {"win", "win"},         {"popup", "popup"}, {"star", "star"},   {"whoosh", "whoosh"}};
    for (const Case& c : effects) {
        SCOPED_TRACE(c.id);
        device.ClearPlayedClips();
        tarn::AudioSource* source = manager->Play(c.id);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(device.PlayedClips(), std::vector<std::string>{c.sound});
        EXPECT_GT(source->clip()->Length(), 0.0);
        // Ends the effect so that the next row begins with idle sources and the pool does not
        // grow.
        manager->Stop();
    }

    std::string error;
    // The manager's music source holds only the first track, so the second is loaded through the
    // runtime's clip cache.
    auto second = tarn::AudioClipCache::Of(runtime).Load(library.root() / "sounds/music_2.ogg", "sounds/music_2.ogg", error);
    ASSERT_NE(second, nullptr) << error;
    const std::vector<std::shared_ptr<tarn::AudioClip>> tracks = {manager->Bgm()->clip(), second};
    ASSERT_EQ(tracks[0]->Name(), "music_1");
    // Half of level + 1, with halves rounded to even, modulo two tracks: level 2 gives 1.5, then
    // 2, then track 0; level 4 gives 2.5, then 2, again track 0; level 5 gives 3, then track 1.
    const char* heard[] = {"music_1", "music_2", "music_1", "music_1", "music_1", "music_2"};
    for (int level = 0; level < 6; ++level) {
        device.ClearPlayedClips();
        EXPECT_TRUE(Tarn_Audio::MusicTrack::PlayForLevel(tracks, level));
        EXPECT_EQ(device.PlayedClips(), std::vector<std::string>{heard[level]}) << "level " << level;
    }
    for (int frame = 0; frame < 60 * 30; ++frame) runtime.Step(1 / 60.0);
    EXPECT_TRUE(manager->Bgm()->isPlaying()) << "the music loops";

    auto* sound = dynamic_cast<IntSaveAndLoadSO*>(library.LoadAsset("Saved/Sound"));
    auto* soundChanged = dynamic_cast<Tarn_GameEvent::GameEventSO*>(library.LoadAsset("Events/OnSoundChanged"));
    ASSERT_TRUE(sound && soundChanged);
    EXPECT_EQ(sound->Variable(), 1) << "sound is on in a fresh install";
    // Saving alone does not reach the manager: the raised channel makes it read the saved value
    // again and mute its effect sources.
    sound->Save(0);
    soundChanged->Raise({});
    EXPECT_TRUE(manager->ListAudioSourcePool().front()->mute());
    EXPECT_FALSE(manager->Bgm()->mute());
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(runtime.GetService<tarn::PreferenceStore>()->GetInt("sound_on", -1), 0);
}
