/*
 * Exercises the audio manager from its start to its destruction: looking up clips, choosing and
 * growing the pool of effect sources, muting, the separate music source and the two switch
 * channels. Most tests start a manager from the fixture's template, drive it by direct calls or
 * raised channels, and compare source states with what the simulated device recorded. Switch
 * values live in a preference file that survives Restart(), so tests that relaunch can check
 * persistence but must also reset what an earlier round saved.
 */
#include <gtest/gtest.h>

#include <set>

#include "AudioContentFixture.h"
#include "Events/CustomCallbackList.h"
#include "engine/core/Log.h"

using namespace audio_test;
using Tarn_Audio::AudioManager;
using Tarn_GameEvent::GameEventPayload;

namespace {

class AudioManagerTest : public AudioContentFixture {
protected:
    AudioManagerTest() { tarn::Log::ClearEntries(); }

    // Takes a snapshot of the pool in order. It does not follow later growth, which lets a test
    // show that a source was added after the snapshot was made.
    std::vector<tarn::AudioSource*> Pool(const AudioManager& manager) const {
        std::vector<tarn::AudioSource*> pool;
        for (const auto& source : manager.ListAudioSourcePool()) pool.push_back(source.get());
        return pool;
    }
    // Comparing the whole vector checks the pool's size along with each mute flag.
    std::vector<bool> PoolMuted(const AudioManager& manager) const {
        std::vector<bool> muted;
        for (const auto& source : manager.ListAudioSourcePool()) muted.push_back(source->mute());
        return muted;
    }
};

}  // namespace

TEST_F(AudioManagerTest, StartMakesFiveQuietEffectSourcesUnderTheManager) {
    tarn::GameObject* root = session.Instantiate(kManager);
    ASSERT_NE(root, nullptr) << session.Errors();
    // Moves the root away from the origin, so the zero position expected of the sources below is
    // checked under a parent that is itself elsewhere.
    root->transform().SetPosition({40, -12, 3});
    auto* manager = root->GetComponent<AudioManager>();
    // Instantiation alone does not start the manager, so until the first frame there are no
    // sources and no clip can be found.
    EXPECT_TRUE(manager->ListAudioSourcePool().empty());
    EXPECT_EQ(manager->Play("a"), nullptr) << "the clip table is built when the manager starts";

    Steps(1);
    ASSERT_EQ(manager->ListAudioSourcePool().size(), 5u);
    // Collects the addresses to prove that the five entries are five different sources and not one
    // repeated.
    std::set<tarn::AudioSource*> distinct;
    for (tarn::AudioSource* source : Pool(*manager)) {
        distinct.insert(source);
        EXPECT_EQ(source->gameObject().name(), "audio_source");
        EXPECT_EQ(source->gameObject().parent(), root);
        EXPECT_FALSE(source->playOnAwake());
        EXPECT_FALSE(source->mute());
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->transform().position(), tarn::Vector3(0, 0, 0));
        EXPECT_EQ(source->transform().localScale(), tarn::Vector3::One());
    }
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_EQ(root->children().size(), 6u) << "the BGM child and the five sources";
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioManagerTest, PlayFindsTheClipByIdAndTheFirstRowOfAnIdWins) {
    // Two rows share the id "dup", first with sound b and then with c, so hearing b shows that the
    // later row does not replace the earlier one.
    WriteManager({{"arrAudioClipData", {ClipRow("btn_click", "a"), ClipRow("dup", "b"), ClipRow("dup", "c"), ClipRow("long", "long")}}});
    AudioManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);
    struct Case {
        std::string id;
        const char* plays;  // nullptr: nothing
    };
    // "Btn_Click" differs from a known id only in case and must find nothing; an empty id finds
    // nothing either.
    const Case cases[] = {{"btn_click", "a"}, {"dup", "b"}, {"long", "long"}, {"missing", nullptr}, {"", nullptr}, {"Btn_Click", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        device->ClearPlayedClips();
        tarn::AudioSource* source = manager->Play(c.id);
        if (!c.plays) {
            EXPECT_EQ(source, nullptr);
            EXPECT_TRUE(Played().empty());
            continue;
        }
        ASSERT_NE(source, nullptr);
        // The Stop at the end of each round leaves the pool idle, so the first source is the one
        // taken every time.
        EXPECT_EQ(source, manager->ListAudioSourcePool().front().get());
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(Played(), std::vector<std::string>{c.plays});
        manager->Stop();
    }
#if defined(TARN_DIAGNOSTICS)
    // The duplicate row and the unknown id are both reported, though neither keeps the other ids
    // from playing.
    EXPECT_TRUE(tarn::Log::Contains("Dupplicate Clip  dup"));
    EXPECT_TRUE(tarn::Log::Contains("missing Not Found"));
#else
    EXPECT_FALSE(tarn::Log::Contains("Dupplicate Clip ")) << "the framework logger is silent in release";
#endif
}

// Sets up chosen patterns of busy sources and checks which one Play picks. No frames are stepped,
// so a long clip cannot end in the middle of a case.
TEST_F(AudioManagerTest, PlayTakesTheFirstIdlePooledSourceElseOneMoreThatJoinsThePool) {
    AudioManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);
    const auto pool = Pool(*manager);
    struct Case {
        // Indices into the pool of the sources made busy before Play is called.
        std::set<int> busy;
        int taken;  // -1: a new source outside the pool
    };
    // The lowest idle index wins, not the one after the last busy source: with 1 and 3 busy the
    // answer is 0, and with 0, 2 and 3 busy it is 1. With all five busy a sixth source is made.
    const Case cases[] = {{{}, 0}, {{0}, 1}, {{0, 1, 2}, 3}, {{1, 3}, 0}, {{0, 2, 3}, 1}, {{0, 1, 2, 3, 4}, -1}};  // -1 last: the pool grows
    // The clip object is obtained by playing its id; the Stop at the top of the loop ends that
    // sound.
    const auto longClip = manager->Play("long")->clip();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.busy));
        manager->Stop();
        for (int index : c.busy) {
            // Starts the sources directly, because the manager's own Play fills from the front and
            // could not leave gaps such as {1, 3}.
            pool[index]->SetClip(longClip);
            pool[index]->Play();
        }
        // Counted before Play, so the check below can tell reuse, where the number stays, from
        // growth, where it rises by one.
        std::size_t children = manager->gameObject().children().size();
        tarn::AudioSource* taken = manager->Play("a");
        ASSERT_NE(taken, nullptr);
        if (c.taken >= 0) {
            EXPECT_EQ(taken, pool[c.taken]);
            EXPECT_EQ(manager->gameObject().children().size(), children);
        } else {
            EXPECT_EQ(std::count(pool.begin(), pool.end(), taken), 0);
            EXPECT_EQ(taken->gameObject().name(), "audio_source");
            EXPECT_EQ(taken->gameObject().parent(), &manager->gameObject());
            EXPECT_EQ(manager->gameObject().children().size(), children + 1);
            ASSERT_EQ(manager->ListAudioSourcePool().size(), 6u);
            EXPECT_EQ(manager->ListAudioSourcePool().back().get(), taken);
        }
    }
}

TEST_F(AudioManagerTest, ASixthSoundFollowsTheSoundSwitchAndItsSourceIsReusedLater) {
    AudioManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);
    const auto pool = Pool(*manager);
    manager->SoundMute(true);
    // A muted source still counts as playing, so five long sounds take the pool in order and the
    // sixth finds nothing idle.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(manager->Play("long"), pool[i]);
    tarn::AudioSource* sixth = manager->Play("long");
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(std::count(pool.begin(), pool.end(), sixth), 0);
    EXPECT_TRUE(sixth->isPlaying());
    EXPECT_TRUE(sixth->mute()) << "made while the sound is off";
    EXPECT_EQ(device->AudibleVolume(sixth->voice()), 0.0f);

    manager->SoundMute(false);
    // Six flags are expected, so the source added later must have joined the pool and follow the
    // switch like the first five.
    EXPECT_EQ(PoolMuted(*manager), std::vector<bool>(6, false));
    EXPECT_EQ(device->AudibleVolume(sixth->voice()), 1.0f);
    manager->SoundMute(true);
    EXPECT_EQ(device->AudibleVolume(sixth->voice()), 0.0f);
    manager->Stop();
    EXPECT_FALSE(sixth->isPlaying());

    // Bursts of six sounds again and again keep the six sources.
    for (int burst = 0; burst < 3; ++burst) {
        // A set of six after six calls means that no playing source was handed out twice. Sources
        // that were not reused would show up as extra children after the loop.
        std::set<tarn::AudioSource*> used;
        for (int i = 0; i < 6; ++i) used.insert(manager->Play("long"));
        EXPECT_EQ(used.size(), 6u);
        EXPECT_TRUE(used.count(sixth));
        manager->Stop();
    }
    EXPECT_EQ(manager->gameObject().children().size(), 7u) << "the BGM child and six sources";
    EXPECT_EQ(manager->ListAudioSourcePool().size(), 6u);
}

// Covers each switch at its valid and out-of-range values, then flips it. The other switch stays
// on, so a row also shows that sound does not mute music and music does not mute sound.
TEST_F(AudioManagerTest, TheSavedSwitchesHoldFromStartAndFollowTheirChannels) {
    struct Case {
        const char* what;
        const char* key;
        int value;
        bool on;          // as started
        bool reported;    // a warning naming the key, the nearest value saved
    };
    // Values outside 0 and 1 go to the nearer end: 2 and 7 become 1, while -1 and -3 become 0.
    // Only these rows expect a warning.
    const Case cases[] = {
        {"sound off", "sound_on", 0, false, false},  {"sound on", "sound_on", 1, true, false},
        {"sound at 2", "sound_on", 2, true, true},   {"sound at -1", "sound_on", -1, false, true},
        {"sound at 7", "sound_on", 7, true, true},   {"music off", "music_on", 0, false, false},
        {"music on", "music_on", 1, true, false},    {"music at -3", "music_on", -3, false, true},
        {"music at 7", "music_on", 7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the case a fresh runtime, so the switches are read from the preferences again. The
        // log is cleared afterwards so that only this case's warnings are counted.
        Restart();
        tarn::Log::ClearEntries();
        const bool sound = std::string(c.key) == "sound_on";
        const char* saved = sound ? "Saved/Sound" : "Saved/Music";
        const char* channel = sound ? "Events/OnSoundChanged" : "Events/OnMusicChanged";
        // The preference file survives the restart, so the other switch is put back to on;
        // otherwise a value left by an earlier row would mute the wrong side.
        session.prefs()->SetInt(sound ? "music_on" : "sound_on", 1);
        // Has to be written before the manager starts, because the starting mute state comes from
        // the saved value.
        session.prefs()->SetInt(c.key, c.value);
        AudioManager* manager = StartManager();
        ASSERT_NE(manager, nullptr);
        tarn::AudioSource* effect = manager->Play("long");
        // Playing the effect's clip as music gives the music source a voice whose audible volume
        // can be read below.
        manager->PlayBGM(effect->clip());
        const bool effectsMuted = sound && !c.on, musicMuted = !sound && !c.on;
        EXPECT_EQ(PoolMuted(*manager), std::vector<bool>(5, effectsMuted));
        EXPECT_EQ(device->AudibleVolume(effect->voice()), effectsMuted ? 0.0f : 1.0f);
        EXPECT_EQ(manager->Bgm()->mute(), musicMuted);
        EXPECT_EQ(device->AudibleVolume(manager->Bgm()->voice()) == 0.0f, musicMuted);

        int warnings = 0;
        for (const auto& entry : tarn::Log::Entries()) {
            // Adds one for each warning that contains the key in single quotes, so unrelated
            // warnings do not count.
            warnings += entry.level == tarn::LogLevel::Warning && entry.text.find(std::string("'") + c.key + "'") != std::string::npos;
        }
        EXPECT_EQ(warnings, c.reported ? 1 : 0);
        EXPECT_EQ(Switch(saved).Variable(), c.on ? 1 : 0) << "what every switch on screen shows";
        // The corrected value is written back to the preferences and not merely used in memory: a
        // stored 7 now reads 1.
        EXPECT_EQ(session.prefs()->GetInt(c.key, -9), c.on ? 1 : 0);

        // What a settings toggle does: save the other value, then raise the channel. The
        // payload is ignored: only the saved value counts.
        Switch(saved).Save(c.on ? 0 : 1);
        // The payload carries the old state, the opposite of what was just saved, so a manager
        // that trusted it would fail the next two checks.
        Channel(channel).Raise(GameEventPayload::Box(c.on));
        // The switch was flipped, so whatever started on is now muted. For the music rows the
        // effects stay audible, as their switch is still 1.
        EXPECT_EQ(PoolMuted(*manager), std::vector<bool>(5, sound && c.on));
        EXPECT_EQ(manager->Bgm()->mute(), !sound && c.on);
    }
}

TEST_F(AudioManagerTest, ASwitchTurnedOffSurvivesARelaunch) {
    AudioManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);
    Switch("Saved/Sound").Save(0);
    Channel("Events/OnSoundChanged").Raise({});
    Switch("Saved/Music").Save(0);
    Channel("Events/OnMusicChanged").Raise({});
    EXPECT_EQ(PoolMuted(*manager), std::vector<bool>(5, true));
    EXPECT_TRUE(manager->Bgm()->mute());

    // The relaunch keeps the preference file but not the objects, so the manager pointer has to be
    // fetched again before use.
    Restart();
    manager = StartManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(PoolMuted(*manager), std::vector<bool>(5, true)) << "no channel raised since the relaunch";
    EXPECT_TRUE(manager->Bgm()->mute());
    tarn::AudioSource* source = manager->Play("a");
    // A sound played while muted still runs and occupies its source; the switch silences it and
    // does not refuse it.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(device->AudibleVolume(source->voice()), 0.0f);
}

TEST_F(AudioManagerTest, MusicPlaysOnItsOwnSourceWhichTheEffectControlsLeaveAlone) {
    AudioManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);
    tarn::AudioSource* bgm = manager->Bgm();
    ASSERT_NE(bgm, nullptr);
    // Borrows the long clip through an effect source, then stops it and clears the record so that
    // only the music start is seen.
    const auto track = manager->Play("long")->clip();
    manager->Stop();
    device->ClearPlayedClips();

    manager->PlayBGM(track);
    EXPECT_EQ(bgm->clip(), track);
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_EQ(Played(), std::vector<std::string>{"long"});
    // At 60 frames a second this is 5 s, more than twice the 2 s clip, so only a looping source
    // can still be playing.
    Steps(300);
    EXPECT_TRUE(bgm->isPlaying()) << "the template's music source loops";

    manager->SoundMute(true);
    manager->Stop();
    EXPECT_FALSE(bgm->mute());
    EXPECT_TRUE(bgm->isPlaying());

    manager->MusicMute(true);
    EXPECT_TRUE(bgm->mute());
    // The effects are still muted from the SoundMute call above; muting the music has not changed
    // them.
    EXPECT_EQ(PoolMuted(*manager), std::vector<bool>(5, true));
    // Unmuting the effects must not bring back music that was muted on its own.
    manager->SoundMute(false);
    EXPECT_TRUE(bgm->mute());

    manager->StopBGM();
    EXPECT_FALSE(bgm->isPlaying());
}

TEST_F(AudioManagerTest, ADestroyedManagerLeavesItsChannelsAtTheirNextRaise) {
    AudioManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);
    auto& sound = Channel("Events/OnSoundChanged");
    auto& music = Channel("Events/OnMusicChanged");
    ASSERT_EQ(sound.ListGameEvent().size(), 1u);
    ASSERT_EQ(music.ListGameEvent().size(), 1u);
    EXPECT_EQ(sound.ListGameEvent()[0]->listener, "AudioManager");

    // The extra frame lets the destruction take effect before the instance is checked.
    session.runtime().Destroy(&manager->gameObject());
    Steps(1);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    Switch("Saved/Sound").Save(0);
    // A channel drops a dead listener when it is raised, so the lists are checked only after both
    // raises, which must also not fail on the destroyed manager.
    sound.Raise({});
    music.Raise({});
    EXPECT_TRUE(sound.ListGameEvent().empty());
    EXPECT_TRUE(music.ListGameEvent().empty());
}

TEST_F(AudioManagerTest, WithoutChannelsOrSwitchesTheManagerStillPlays) {
    WriteManager({{"_soundOnSave", nullptr}, {"_onSoundChangedEvent", nullptr}, {"_musicOnSave", nullptr}, {"_onMusicChangedEvent", nullptr}});
    AudioManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);
    // The channel asset still exists in the content, but a manager without a reference to it does
    // not subscribe.
    EXPECT_TRUE(Channel("Events/OnSoundChanged").ListGameEvent().empty());
    tarn::AudioSource* source = manager->Play("b");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
#if defined(TARN_DIAGNOSTICS)
    EXPECT_TRUE(tarn::Log::Contains("onGameEvent Not Found "));
#endif
}

// Lists five manager operations as authored calls in a template and raises them together, which
// shows that content can reach them by name with a string, a bool or no argument.
TEST_F(AudioManagerTest, AuthoredCallsReachTheEntryOperations) {
    using namespace tarn::testing::content;
    const json manager = ComponentRef("AudioManager", "AudioManager");
    json prefab = ManagerTemplate();
    // Appended after the template's own components, which is why the list is found at the back of
    // the component array below.
    prefab["root"]["components"].push_back(Component(
        "CustomCallbackList",
        {{"_response", {Call(manager, "Play", "c"), Call(manager, "SoundMute", true), Call(manager, "MusicMute", true),
                        Call(manager, "StopBGM"), Call(manager, "Stop")}}}));
    session.Write(kManager, prefab);
    AudioManager* audio = StartManager();
    ASSERT_NE(audio, nullptr);
    tarn::Object* list = audio->gameObject().components().back().get();
    auto* callbacks = dynamic_cast<Tarn_GameEvent::CustomCallbackList*>(list);
    ASSERT_NE(callbacks, nullptr);
    audio->PlayBGM(audio->Bgm()->clip());
    // The order of the calls matters: "c" has to start before Stop, so that the record shows it
    // while its source ends up idle.
    callbacks->In_Raise();
    Steps(1);
    EXPECT_EQ(Played().front(), "c");
    EXPECT_EQ(PoolMuted(*audio), std::vector<bool>(5, true));
    EXPECT_TRUE(audio->Bgm()->mute());
    // The sound "c" lasts 0.3 s and only one frame has passed, so an idle source means that Stop
    // was reached.
    EXPECT_FALSE(audio->ListAudioSourcePool().front()->isPlaying());
}
