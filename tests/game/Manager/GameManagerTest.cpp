/*
 * Checks how the game manager picks, loads, replaces and records levels, and how the level list
 * and home screen interpret saved numbers. Tests write small assets into a content session, start
 * a manager from a generated template, then call its play methods or raise its events and step
 * frames before looking at the result. The saved level asset, the preference store and the event
 * logs link the steps. Assets have to be written before the template that refers to them is
 * instantiated, and a requested level exists only once the load delay has passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "Game/Levels/LevelComponent.h"
#include "Game/Levels/LevelsContainerSO.h"
#include "Game/Popup/TarnPopupContainer.h"
#include "Manager/GameManager.h"
#include "UI/GamePlay/HomeScreen.h"
#include "Utility/DataAsset/Variable/BoolVariableSO.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Text.h"
#include "tests/game/Audio/AudioContentFixture.h"
#include "tests/game/GameContentFixture.h"
#include "tests/game/Levels/LevelContent.h"

using namespace tarn::testing::content;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventSO;

namespace {

// Adds level, save and popup assets to the audio fixture, whose restart, sound device and list of
// played clips the music test uses. Every test starts with five levels and a popup container that
// knows a single popup, "wrong".
class GameManagerTest : public audio_test::AudioContentFixture {
protected:
    GameManagerTest() {
        levels_test::WriteFlowAssets(session);
        // keyPrefab names the entry in the preference store, so the same number can be reached
        // through the asset or directly by "last_level".
        session.Write("Saved/LastLevel", Asset("IntSaveAndLoadSO", {{"keyPrefab", "last_level"}}));
        session.Write("Saved/Furthest", Asset("IntSaveAndLoadSO", {{"keyPrefab", "furthest"}}));
        session.Write("Saved/AllDone", Asset("IntSaveAndLoadSO", {{"keyPrefab", "all_done"}}));
        session.Write("Variables/RewardFilter", Asset("BoolVariableSO"));
        session.Write("Popups/Wrong", Template(Node("Wrong", {Component("TarnPopup", {{"popupId", "wrong"}})})));
        session.Write("Popups/Container", Template(Node("Popups", {Component("TarnPopupContainer", {
                                                                  {"popupsPrefab", {{{"template", "Popups/Wrong"}}}}})})));
        WriteLevels(5);
        // The log is static and Warnings counts its entries, so anything logged so far is dropped.
        tarn::Log::ClearEntries();
    }

    // Level i carries _levelIndex i, so the loaded instance tells which entry was played.
    void WriteLevels(int count) {
        // Entries are added in the order the levels are written, so list position and level index
        // agree. A count of 5 makes 4 the last valid index.
        json entries = json::array();
        for (int i = 0; i < count; ++i) {
            const std::string path = "Levels/Level" + std::to_string(i);
            session.Write(path, levels_test::LevelTemplate(i, 2));
            entries.push_back({{"template", path}});
        }
        session.Write("Levels/Container", Asset("LevelsContainerSO", {{"_levels", entries}}));
    }

    // Dereferences without a check, so the name must be that of an event asset already written.
    GameEventSO& Channel(const std::string& name) { return *session.Asset<GameEventSO>("Events/" + name); }

    // Instantiates the game manager and runs the frame in which it first starts.
    GameManager* StartGame(const json& fields = json::object()) {
        // A working set of fields. The progress assets are left out, so a test that needs the
        // furthest level passes WithProgress.
        json manager = {
            {"_bgmTracks", {"sounds/a.wav", "sounds/b.wav"}},
            {"_isRewardAdsAvailableFilter", AssetRef("Variables/RewardFilter")},
            {"_levelsContainerSO", AssetRef("Levels/Container")},
            {"_lastLevel", AssetRef("Saved/LastLevel")},
            {"_onGameResultEvent", AssetRef("Events/OnGameResult")},
            {"_onPlayLevelEvent", AssetRef("Events/OnPlayLevel")},
            {"_onPlayNextLevelEvent", AssetRef("Events/OnPlayNextLevel")},
            {"_onReplayLevelEvent", AssetRef("Events/OnReplayLevel")},
            {"_onWinGameEvent", {Call(ComponentRef("Game", "TestJournal"), "Note", "win")}},
            {"_onPlayEvent", {Call(ComponentRef("Game", "TestJournal"), "Note", "play")}},
        };
        // An override replaces the whole field and is not merged: passing one music track leaves
        // one track, not three. Keys absent from the defaults are added.
        for (auto it = fields.begin(); it != fields.end(); ++it) manager[it.key()] = it.value();
        // The journal sits on the manager's object so the "win" and "play" callbacks can write
        // notes into it, which shows whether and in what order they ran.
        session.Write("Prefab/Game", Template(Node("Game", {Component("GameManager", manager), Component("TestJournal")})));
        tarn::GameObject* root = session.Instantiate("Prefab/Game");
        EXPECT_EQ(session.Errors(), "");
        // Fatal assertions need a function returning void, so failure is passed back as null and
        // each caller asserts on the result.
        if (!root) return nullptr;
        journal = root->GetComponent<game_test::TestJournal>();
        // The listeners are attached before the first frame, so an announcement made during
        // start-up would be recorded too.
        log.Hear(Channel("OnStageStart"), "start");
        log.Hear(Channel("OnPlayLevel"), "play-level");
        Channel("OnPlayLevel").Subscribe(announced);
        Steps(1);
        return root->GetComponent<GameManager>();
    }
    // Long enough for the load delay and the music.
    void Settle() { Steps(6); }
    // Reads the store and not the asset, which proves the value was written out. No test expects
    // -100, so a missing entry cannot pass for a saved level.
    int SavedLevel() { return session.prefs()->GetInt("last_level", -100); }
    // An absent entry reads as the asset's default, 0.
    int Furthest() { return session.prefs()->GetInt("furthest", 0); }
    IntSaveAndLoadSO& LastLevel() { return *session.Asset<IntSaveAndLoadSO>("Saved/LastLevel"); }
    // These two fields let the manager keep the furthest level and read the all-done flag.
    static json WithProgress() {
        return {{"_furthestLevel", AssetRef("Saved/Furthest")}, {"_isCompletedAllLevel", AssetRef("Saved/AllDone")}};
    }
    // Counts matches instead of looking for one, since some tests require exactly one warning and
    // others none. The fragment may appear anywhere in the text.
    static int Warnings(const std::string& fragment) {
        int count = 0;
        for (const auto& entry : tarn::Log::Entries()) {
            count += entry.level == tarn::LogLevel::Warning && entry.text.find(fragment) != std::string::npos;
        }
        return count;
    }

    // Every level instance ever announced that is still in the scene.
    int LiveLevels() const {
        // A reference turns false once its level is destroyed, so old instances stay in the vector
        // without being counted.
        return static_cast<int>(std::count_if(levels.begin(), levels.end(), [](const auto& level) { return bool(level); }));
    }

    // Set by StartGame and null before it. The instantiated object owns the journal.
    game_test::TestJournal* journal = nullptr;
    levels_test::ChannelLog log;
    std::vector<tarn::Ref<LevelComponent>> levels;
    // Adds an entry for each announcement, so a level replaced later is still tracked and a
    // leftover instance would show in LiveLevels.
    std::shared_ptr<Tarn_GameEvent::GameEventData> announced = std::make_shared<Tarn_GameEvent::GameEventData>(
        "test", [this](const GameEventPayload& data) { levels.emplace_back(data.Get<LevelComponent>()); });
};

}  // namespace

TEST_F(GameManagerTest, TheSavedLevelIsClampedToTheListAndTheClampIsSaved) {
    struct Case {
        int saved;
        int loaded;
        int savedAfter;
    };
    // With five levels the last index is 4: 7 and 5 both become 4 and are written back as 4, while
    // 4, 2 and 0 stay as they are.
    const Case cases[] = {{7, 4, 4}, {5, 4, 4}, {4, 4, 4}, {2, 2, 2}, {0, 0, 0}};
    GameManager* manager = StartGame();
    ASSERT_NE(manager, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << " of 5 levels");
        // One manager serves the whole table, so each row also replaces the level loaded by the
        // row before.
        session.Asset<IntSaveAndLoadSO>("Saved/LastLevel")->Save(c.saved);
        manager->OnPlayGameToHomeScreen();
        Settle();
        ASSERT_NE(manager->CurrentLevel(), nullptr);
        EXPECT_EQ(manager->CurrentLevel()->LevelIndex(), c.loaded);
        EXPECT_EQ(manager->CurrentLevelIndex(), c.loaded);
        EXPECT_EQ(SavedLevel(), c.savedAfter);
    }
}

TEST_F(GameManagerTest, ThePlayRequestLoadsAfterTheDelayAndAnnouncesTheLevelAfterItsFirstStage) {
    GameManager* manager = StartGame();
    ASSERT_NE(manager, nullptr);
    session.Asset<IntSaveAndLoadSO>("Saved/LastLevel")->Save(3);
    manager->OnPlayGameToHomeScreen();
    // The play callback runs inside the request itself, before any frame and before the level
    // exists.
    EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"play"}));
    Steps(1);
    EXPECT_EQ(manager->CurrentLevel(), nullptr) << "0.017 s is less than the 0.02 s delay";
    EXPECT_TRUE(log.lines.empty());
    Steps(1);
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    // The second frame brings the time to about 0.033 s, past the delay. The order matters:
    // whoever hears the level announced can count on its first stage having started.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start Stage0", "play-level Level"}));
    EXPECT_EQ(manager->CurrentLevel()->CurrentStageIndex(), 0);
    EXPECT_TRUE(manager->CurrentLevel()->isActiveAndEnabled());
}

TEST_F(GameManagerTest, NextLevelAndReplayReplaceTheLevelWithAFreshInstanceWhateverTheirPayload) {
    GameManager* manager = StartGame();
    ASSERT_NE(manager, nullptr);
    manager->OnPlayGameToHomeScreen();
    Settle();
    struct Case {
        const char* channel;
        GameEventPayload payload;
        int saved;
    };
    LevelComponent* other = manager->CurrentLevel();
    // The saved number alone decides what loads; the payload is empty, a boxed integer or a level
    // object. The last row passes the first level, which the rows before it have already replaced.
    const Case cases[] = {
        {"OnReplayLevel", {}, 0},
        {"OnPlayNextLevel", {}, 1},
        {"OnReplayLevel", GameEventPayload::Box(3), 3},
        {"OnPlayNextLevel", GameEventPayload(other), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << " to level " << c.saved);
        // Cleared per row, so the exact comparison below means one play callback per event.
        journal->entries.clear();
        session.Asset<IntSaveAndLoadSO>("Saved/LastLevel")->Save(c.saved);
        // Held as a reference that notices destruction; a raw pointer could not be tested after
        // the level is gone.
        tarn::Ref<LevelComponent> old = manager->CurrentLevel();
        ASSERT_TRUE(old);
        Channel(c.channel).Raise(c.payload);
        EXPECT_EQ(journal->Texts(), (std::vector<std::string>{"play"}));
        Settle();
        EXPECT_FALSE(old) << "the old instance is destroyed";
        ASSERT_NE(manager->CurrentLevel(), nullptr);
        EXPECT_EQ(manager->CurrentLevel()->LevelIndex(), c.saved);
    }
    // Five levels were announced, the first one and four replacements, and one is left.
    EXPECT_EQ(LiveLevels(), 1);
}

TEST_F(GameManagerTest, TwoRequestsWithinTheDelayLeaveOneLevel) {
    GameManager* manager = StartGame();
    ASSERT_NE(manager, nullptr);
    // The second request comes one frame later, at about 0.017 s, while the first is still waiting
    // out its 0.02 s.
    manager->OnPlay();
    Steps(1);
    manager->OnPlay();
    Settle();
    EXPECT_EQ(LiveLevels(), 1);
    // One live level could also mean that one was loaded and then replaced. A single announcement
    // rules that out.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "play-level Level"), 1);
}

TEST_F(GameManagerTest, AWinRunsTheWinCallbacksAndALossOpensTheWrongPopup) {
    // Instantiated first, so a loss has a popup container to open "wrong" in.
    ASSERT_NE(session.Instantiate("Popups/Container"), nullptr);
    GameManager* manager = StartGame();
    ASSERT_NE(manager, nullptr);
    auto* popups = Tarn_Popup::TarnPopupContainer::Instance();
    ASSERT_NE(popups, nullptr);
    struct Case {
        GameEventPayload payload;
        bool win;
        bool wrong;
    };
    // The payload's type counts as well as its value: a boxed 0 is an integer, not false, so it is
    // neither a win nor a loss. An empty payload and an unrelated object are ignored too.
    const Case cases[] = {
        {GameEventPayload::Box(true), true, false},
        {GameEventPayload::Box(false), false, true},
        {GameEventPayload::Box(0), false, false},
        {{}, false, false},
        {GameEventPayload(manager), false, false},
    };
    for (const Case& c : cases) {
        // Notes and open popups are both cleared, or the loss row's popup would still be there for
        // the rows after it.
        journal->entries.clear();
        while (popups->LastPopup()) popups->HideLastPopup();
        Channel("OnGameResult").Raise(c.payload);
        // The empty check comes first because front() on an empty vector is undefined.
        EXPECT_EQ(!journal->Texts().empty() && journal->Texts().front() == "win", c.win);
        EXPECT_EQ(popups->LastPopup() != nullptr && popups->LastPopup()->PopupId() == "wrong", c.wrong);
    }
}

TEST_F(GameManagerTest, TheLevelsMusicStarts0_06sAfterTheRequest) {
    struct Case {
        int saved;
        json tracks;
        const char* heard;
    };
    // Rows whose level index is past the end of the track list must still get a track, as level 3
    // does with a single one.
    const Case cases[] = {
        {0, {"sounds/a.wav", "sounds/b.wav"}, "a"},
        {1, {"sounds/a.wav", "sounds/b.wav"}, "b"},
        {4, {"sounds/a.wav", "sounds/b.wav"}, "a"},
        {4, {"sounds/a.wav", "sounds/b.wav", "sounds/c.wav"}, "c"},
        {3, {"sounds/c.wav"}, "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.saved << " of " << c.tracks.size() << " tracks");
        // A fresh run per case: the manager's template is read once per run.
        Restart();
        ASSERT_NE(StartManager(), nullptr);
        // Written to the store before the game starts, so the fresh run begins from this level.
        session.prefs()->SetInt("last_level", c.saved);
        GameManager* manager = StartGame({{"_bgmTracks", c.tracks}});
        ASSERT_NE(manager, nullptr);
        // Drops whatever played during start-up, leaving only clips caused by the request.
        device->ClearPlayedClips();
        manager->OnPlayGameToHomeScreen();
        Steps(3);
        EXPECT_TRUE(Played().empty()) << "0.05 s after the request";
        // The fourth frame brings the time to about 0.067 s, past 0.06 s; three frames were only
        // 0.05 s.
        Steps(1);
        EXPECT_EQ(Played(), (std::vector<std::string>{c.heard}));
    }
}

TEST_F(GameManagerTest, TheFirstStartReloadsTheSavedLevelAndCopiesTheRewardSwitch) {
    session.prefs()->SetInt("last_level", 3);
    // The second switch is turned on to show that it does not block a later play request.
    GameManager* manager = StartGame({{"_enableRewardAdsFilter", true}, {"_runLevelOnHierarchy", true}});
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(session.Asset<BoolVariableSO>("Variables/RewardFilter")->ValueCondition());
    EXPECT_EQ(session.Asset<IntSaveAndLoadSO>("Saved/LastLevel")->Variable(), 3);
    EXPECT_EQ(manager->CurrentLevel(), nullptr) << "nothing plays before a request";
    manager->OnPlay();
    Settle();
    ASSERT_NE(manager->CurrentLevel(), nullptr) << "the loading switch is cleared at the first start";
    EXPECT_EQ(manager->CurrentLevel()->LevelIndex(), 3);
}

// The manager's own object stands for a popup fading out while the next level loads.
TEST_F(GameManagerTest, APlayRequestKillsTheTweensOfTheLevelInPlayAndNoOthers) {
    GameManager* manager = StartGame();
    ASSERT_NE(manager, nullptr);
    manager->OnPlay();
    Settle();
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    tarn::TweenEngine& tweens = tarn::TweenEngine::Of(session.runtime());
    // A child of the level, not its root, so the kill has to reach down into the level's
    // hierarchy.
    tarn::Transform& inLevel = manager->CurrentLevel()->gameObject().children().front()->transform();
    tarn::Transform& outside = manager->transform();
    bool levelTweenCompleted = false, outsideCompleted = false;
    // The durations are chosen against the frame counts: after 2 frames, about 0.033 s, both
    // tweens are still running.
    tweens.Move(inLevel, {100, 0, 0}, 1.f).OnComplete([&] { levelTweenCompleted = true; });
    tweens.Move(outside, {100, 0, 0}, 0.3f).OnComplete([&] { outsideCompleted = true; });
    Steps(2);
    ASSERT_EQ(tweens.activeCount(), 2);
    manager->OnPlay();
    // The count drops within the request itself, without waiting for the load delay.
    EXPECT_EQ(tweens.activeCount(), 1);
    // By now about 0.53 s have passed in all, enough for the 0.3 s tween but not for the 1 s one.
    // The unset level flag therefore shows that killing a tween does not run its completion
    // callback.
    Steps(30);
    EXPECT_FALSE(levelTweenCompleted);
    EXPECT_TRUE(outsideCompleted);
    EXPECT_FLOAT_EQ(outside.position().x, 100);
}

// A damaged store is read when the manager is created and again by a play request.
TEST_F(GameManagerTest, ASavedLevelOutsideTheListFallsBackToTheNearestLevelWithOneWarning) {
    struct Case {
        int stored;
        int loaded;
    };
    // Negative values go to level 0 and values past the end to level 4. The high case starts at 6
    // because 5, one past the end, is what winning the last level stores. The 2 is valid and must
    // cause no warning.
    const Case cases[] = {{-1, 0}, {INT_MIN, 0}, {6, 4}, {INT_MAX, 4}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        Restart();
        ASSERT_NE(StartManager(), nullptr);
        // The old entries are removed, the raw number is stored, and Load then makes the asset
        // take it up. The log is cleared last, so only the manager's own warnings are counted.
        session.prefs()->DeleteAll();
        session.prefs()->SetInt("last_level", c.stored);
        LastLevel().Load();
        tarn::Log::ClearEntries();
        GameManager* manager = StartGame(WithProgress());
        ASSERT_NE(manager, nullptr);
        manager->OnPlayGameToHomeScreen();
        Settle();
        ASSERT_NE(manager->CurrentLevel(), nullptr);
        EXPECT_EQ(manager->CurrentLevel()->LevelIndex(), c.loaded);
        EXPECT_EQ(SavedLevel(), c.loaded);
        EXPECT_EQ(Furthest(), c.loaded);
        // The value is read twice, but the first reading repairs it, so the play request finds a
        // valid level and adds no second warning.
        EXPECT_EQ(Warnings("'last_level'"), c.stored == c.loaded ? 0 : 1);
        // Something saving a bad value later meets the same fallback at the next play.
        LastLevel().Save(-3);
        manager->OnPlay();
        Settle();
        // The nearest level to -3 is 0, and the corrected number is written back to the store.
        EXPECT_EQ(manager->CurrentLevel()->LevelIndex(), 0);
        EXPECT_EQ(SavedLevel(), 0);
    }
}

TEST_F(GameManagerTest, AWinSavesTheNextLevelAndTheFurthestReachedWhichAPickNeverLowers) {
    ASSERT_NE(session.Instantiate("Popups/Container"), nullptr);
    GameManager* manager = StartGame(WithProgress());
    ASSERT_NE(manager, nullptr);
    LastLevel().Save(2);
    manager->OnPlay();
    Settle();
    // No frame passes between the event and the checks, so both values must be saved while the
    // event is handled.
    Channel("OnGameResult").Raise(GameEventPayload::Box(true));
    EXPECT_EQ(SavedLevel(), 3) << "saved with the win, before any NEXT";
    EXPECT_EQ(Furthest(), 3);
    // A pick of an earlier level, won: the furthest level stays.
    LastLevel().Save(0);
    Channel("OnReplayLevel").Raise({});
    Settle();
    // Winning level 0 saves 1 as the next level, while the furthest stays at 3, the larger of 3
    // and 1.
    Channel("OnGameResult").Raise(GameEventPayload::Box(true));
    EXPECT_EQ(SavedLevel(), 1);
    EXPECT_EQ(Furthest(), 3);
    // The last level won: one past the end, which the next play brings back to the last level.
    LastLevel().Save(4);
    manager->OnPlay();
    Settle();
    // Winning level 4 stores 5, the number of levels, unclamped. That value is how "all levels
    // won" is remembered until the next play.
    Channel("OnGameResult").Raise(GameEventPayload::Box(true));
    EXPECT_EQ(SavedLevel(), 5);
    EXPECT_EQ(Furthest(), 5);
    // Cleared so that the warning count covers just the play request that brings 5 back to 4.
    tarn::Log::ClearEntries();
    manager->OnPlay();
    Settle();
    EXPECT_EQ(manager->CurrentLevel()->LevelIndex(), 4);
    EXPECT_EQ(SavedLevel(), 4);
    EXPECT_EQ(Warnings("saved value"), 0) << "one past the end is not damage";
}

TEST_F(GameManagerTest, ANewManagerPlaysOnFromTheFurthestLevelAndReadsOlderStores) {
    struct Case {
        int last;
        int furthest;  // -1: no entry, a store from before the furthest level was kept
        int allDone;
        int after;
    };
    // The larger of last and furthest wins: 1 and 3 give 3, 2 and 5 give 5. Without a furthest
    // entry the last level stands in, so 3 stays 3. If the all-done flag is set as well, the
    // result is the list length: last 4 gives 5.
    const Case cases[] = {{1, 3, 0, 3}, {3, -1, 0, 3}, {4, -1, 1, 5}, {2, 5, 0, 5}, {0, -1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last " << c.last << ", furthest " << c.furthest << ", all done " << c.allDone);
        Restart();
        ASSERT_NE(StartManager(), nullptr);
        session.prefs()->DeleteAll();
        session.prefs()->SetInt("last_level", c.last);
        // The entry is left out, not stored as -1, so the manager meets a store that really lacks
        // it.
        if (c.furthest >= 0) session.prefs()->SetInt("furthest", c.furthest);
        session.prefs()->SetInt("all_done", c.allDone);
        // Each asset is loaded again after the store is rewritten, so none keeps a value read
        // earlier.
        for (const char* asset : {"Saved/LastLevel", "Saved/Furthest", "Saved/AllDone"}) session.Asset<IntSaveAndLoadSO>(asset)->Load();
        // No play request follows: starting the manager is enough to bring the asset, the saved
        // level and the furthest level to the same number.
        ASSERT_NE(StartGame(WithProgress()), nullptr);
        EXPECT_EQ(LastLevel().Variable(), c.after);
        EXPECT_EQ(SavedLevel(), c.after);
        EXPECT_EQ(Furthest(), c.after);
    }
}

TEST_F(GameManagerTest, ALevelTemplateWithoutALevelIsReportedAndLoadsNothing) {
    {
        // A valid template whose only node carries no components, so the failure comes from the
        // missing level and not from a missing asset.
        session.Write("Levels/NotALevel", Template(Node("Nothing")));
        session.Write("Levels/Broken", Asset("LevelsContainerSO", {{"_levels", {{{"template", "Levels/NotALevel"}}}}}));
        // The broken list has one entry, so index 0 makes the manager try exactly that template.
        session.prefs()->SetInt("last_level", 0);
        GameManager* manager = StartGame({{"_levelsContainerSO", AssetRef("Levels/Broken")}});
        ASSERT_NE(manager, nullptr);
        log.lines.clear();
        manager->OnPlay();
        Settle();
        // The message names the template's path, which tells a content author which entry to
        // correct.
        EXPECT_TRUE(tarn::Log::Contains("Levels/NotALevel has no LevelComponent"));
        EXPECT_EQ(manager->CurrentLevel(), nullptr);
        EXPECT_TRUE(log.lines.empty());
    }
}

TEST(LevelsContainerSOTest, KeysPastTheEndGiveTheLastLevelAndNegativeKeysAreReported) {
    tarn::testing::ContentSession session;
    json entries = json::array();
    // Each root is named after its index, so the name of the returned template shows which entry
    // was picked.
    for (int i = 0; i < 20; ++i) {
        session.Write("Levels/L" + std::to_string(i), Template(Node("L" + std::to_string(i))));
        entries.push_back({{"template", "Levels/L" + std::to_string(i)}});
    }
    session.Write("Levels/Container", Asset("LevelsContainerSO", {{"_levels", entries}}));
    auto* levels = session.Asset<LevelsContainerSO>("Levels/Container");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->LevelsLength(), 20);
    struct Case {
        int key;
        const char* level;
    };
    // 19 is the last valid key and 20 the first past the end; both give L19, and so does 1000.
    const Case cases[] = {{0, "L0"}, {7, "L7"}, {19, "L19"}, {20, "L19"}, {1000, "L19"}};
    for (const Case& c : cases) {
        tarn::ObjectTemplate* found = levels->Search(c.key);
        ASSERT_NE(found, nullptr) << c.key;
        EXPECT_EQ(found->root.name, c.level) << c.key;
    }
    tarn::Log::ClearEntries();
    // Negative keys are not clamped as large ones are: the result is null, so callers have to
    // check it.
    EXPECT_EQ(levels->Search(-1), nullptr);
    EXPECT_TRUE(tarn::Log::Contains("Levels Out Of Range -1"));
}

TEST(HomeScreenTest, ShowsTheSavedLevelPlusOne) {
    // A fresh session per value keeps the first saved number out of the second run. Levels are
    // stored from zero and shown from one, so 9 reads "Level 10".
    for (int saved : {0, 9}) {
        tarn::testing::ContentSession session;
        session.prefs()->SetInt("last_level", saved);
        session.Write("Saved/LastLevel", Asset("IntSaveAndLoadSO", {{"keyPrefab", "last_level"}}));
        session.Write("Prefab/Home", Template(Node("Home", {Component("Text"), Component("HomeScreen", {
                                                                  {"lastLevelIndex", AssetRef("Saved/LastLevel")},
                                                                  {"levelIndexText", ComponentRef("Home", "Text")}})})));
        tarn::GameObject* home = session.Instantiate("Prefab/Home");
        ASSERT_NE(home, nullptr) << session.Errors();
        // The text is read after one frame, which gives the screen time to start and fill it in.
        session.runtime().Step(1 / 60.0);
        EXPECT_EQ(home->GetComponent<tarn::Text>()->text(), "Level " + std::to_string(saved + 1));
    }
}

TEST(HomeScreenTest, OnceEveryLevelIsDoneItSaysSoAndPlayRunsTheDoneList) {
    struct Case {
        int furthest;
        const char* text;
        const char* played;
    };
    // The list has three levels. A furthest level of 2 is still a valid index and shows the saved
    // level as "Level 3"; 3 equals the length, so nothing is left to play.
    for (const Case& c : {Case{2, "Level 3", "play"}, Case{3, "All done!", "done"}}) {
        tarn::testing::ContentSession session;
        session.prefs()->SetInt("last_level", 2);
        session.prefs()->SetInt("furthest", c.furthest);
        session.Write("Saved/LastLevel", Asset("IntSaveAndLoadSO", {{"keyPrefab", "last_level"}}));
        session.Write("Saved/Furthest", Asset("IntSaveAndLoadSO", {{"keyPrefab", "furthest"}}));
        session.Write("Levels/L", Template(Node("L")));
        // The same template is listed three times, as only the length of the list matters here.
        session.Write("Levels/Container", Asset("LevelsContainerSO", {{"_levels", {{{"template", "Levels/L"}},
                                                                                   {{"template", "Levels/L"}},
                                                                                   {{"template", "Levels/L"}}}}}));
        // Both callback lists write to one journal with different words, so the note shows which
        // list ran.
        const json journal = ComponentRef("Home", "TestJournal");
        session.Write("Prefab/Home", Template(Node("Home", {Component("Text"), Component("TestJournal"),
                                                            Component("HomeScreen", {
                                                                {"lastLevelIndex", AssetRef("Saved/LastLevel")},
                                                                {"levelIndexText", ComponentRef("Home", "Text")},
                                                                {"_furthestLevel", AssetRef("Saved/Furthest")},
                                                                {"_levelsContainerSO", AssetRef("Levels/Container")},
                                                                {"_onPlayEvent", {Call(journal, "Note", "play")}},
                                                                {"_onAllLevelsDoneEvent", {Call(journal, "Note", "done")}}})})));
        tarn::GameObject* home = session.Instantiate("Prefab/Home");
        ASSERT_NE(home, nullptr) << session.Errors();
        session.runtime().Step(1 / 60.0);
        EXPECT_EQ(home->GetComponent<tarn::Text>()->text(), c.text);
        home->GetComponent<HomeScreen>()->OnPlayClicked();
        // Comparing the whole vector also proves that the other list did not run.
        EXPECT_EQ(home->GetComponent<game_test::TestJournal>()->Texts(), std::vector<std::string>{c.played});
    }
}
