/*
 * Runs the built game on a small scene made for the purpose and checks the trace it writes, line
 * by line as JSON. PlayContent writes that scene into a copy of the shipped content, and RunPlay
 * starts the game on it with a script of timed input. The scene plays itself: a level wins, a
 * popup opens, and after a chosen delay the next level loads. Since game time runs at 60 frames a
 * second, the tests can work out which frame an event or a picture belongs to. The last test
 * covers a script that is refused before anything runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "support/ContentSession.h"
#include "support/TempFolder.h"
#include "tests/app/GameRun.h"
#include "tests/app/TraceLines.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace tarn::testing::content;
using tarn::testing::GameRun;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;
using tarn::testing::WriteFileBytes;
using tarn::testing::Find;
using tarn::testing::ReadTrace;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The demo content plus a small play scene: a full-screen button (a channel, a sound, an analytics
// event), a back key and a background tracker that raise channels, and a game manager over two
// one-stage levels that win by themselves 0.3 s after they start. A win (which saves the next level)
// shows the "done" popup and, `nextDelay` later, hides the popup and plays the next level.
class PlayContent {
public:
    // Copies the shipped content first and then adds the test's own assets, the two levels and the
    // scene. References are paths, so a name used in AssetRef or ComponentRef must match the file
    // or node written here. A shorter nextDelay brings the next level sooner after a win.
    explicit PlayContent(double nextDelay) {
        fs::copy(TARN_SOURCE_DIR "/content", root(), fs::copy_options::recursive);
        // These three channels do nothing in the game; each stands for one kind of input, so that
        // its arrival can be read in the trace.
        for (const char* channel : {"Tapped", "Back", "Away"}) Write(std::string("Events/") + channel, Asset("GameEventSO"));
        Write("Test/StageChoiceData", Asset("StageChoiceDataSO", {{"IsCorrectAnswer", true}}));
        Write("Test/LastLevel", Asset("IntSaveAndLoadSO", {{"keyPrefab", "test_last_level"}}));
        Write("Test/Done", Template(Node("Done", {Component("TarnPopup", {{"popupId", "done"}})})));
        // The order in this list is the order of play, and it matches the _levelIndex that Level
        // gives each template.
        json levels = json::array();
        for (int i = 0; i < 2; ++i) {
            Write("Test/Level" + std::to_string(i), Level(i));
            levels.push_back({{"template", "Test/Level" + std::to_string(i)}});
        }
        Write("Test/Levels", Asset("LevelsContainerSO", {{"_levels", levels}}));
        const json popups = ComponentRef("Popups", "TarnPopupContainer");
        const json manager = ComponentRef("Game", "GameManager");
        // Anchors in opposite corners with no extra size stretch the button over the whole canvas,
        // so the script's tap at 540 1200 hits it.
        json rect = {{"type", "RectTransform"}, {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}};
        // One click makes three calls: it raises the channel, plays the sound and logs the
        // analytics event. The test looks for all three in the trace.
        json button = Node("Tap", {Component("Image"), Component("PlayAudio", {{"_nameAudio", "click"}}),
                                   Component("AnalyticsLogEvent", {{"_nameEvent", "tapped"}}),
                                   Component("Button", {{"_onClick", {Call(AssetRef("Events/Tapped"), "OnRaise"),
                                                                      Call(ComponentRef("Canvas/Tap", "PlayAudio"), "OnPlaySound"),
                                                                      Call(ComponentRef("Canvas/Tap", "AnalyticsLogEvent"), "OnLogEvent")}}})});
        button["transform"] = rect;
        json canvas = Node("Canvas", {Component("Canvas")}, {button});
        canvas["transform"] = {{"type", "RectTransform"}, {"fields", json::object()}};
        // The tracker's limit of 0.2 s lies below the 0.3 s absences in the script, so each return
        // raises Events/Away.
        json keys = Node("Keys", {Component("BackButton", {{"_onNoPopupOpenEvent", {Call(AssetRef("Events/Back"), "OnRaise")}}}),
                                  Component("AppBackgroundTimeTracker",
                                            {{"_durationInBackground", 0.2},
                                             {"_onBackgroundTimeExceeded", {Call(AssetRef("Events/Away"), "OnRaise")}}})});
        // The loop runs through this node. Start calls the manager when the scene begins, which
        // gets the first level going. A win shows the popup and invokes Next, which waits
        // nextDelay, hides the popup and raises OnPlayNextLevel, the channel the manager was given
        // for moving on.
        json game = Node("Game",
                         {Component("GameManager",
                                    {{"_levelsContainerSO", AssetRef("Test/Levels")},
                                     {"_lastLevel", AssetRef("Test/LastLevel")},
                                     {"_onGameResultEvent", AssetRef("Events/OnGameResult")},
                                     {"_onPlayLevelEvent", AssetRef("Events/OnPlayLevel")},
                                     {"_onPlayNextLevelEvent", AssetRef("Events/OnPlayNextLevel")},
                                     {"_onReplayLevelEvent", AssetRef("Events/OnReplayLevel")},
                                     {"_onWinGameEvent", {Call(popups, "Show", "done"),
                                                          Call(ComponentRef("Game/Next", "InvokeCallbackList"), "OnInvoke")}}})},
                         {Node("Start", {Component("InvokeCallbackList", {{"_invokeStartMethod", true},
                                                                          {"_response", {Call(manager, "OnPlayGameToHomeScreen")}}})}),
                          Node("Next", {Component("InvokeCallbackList",
                                                  {{"_delayed", nextDelay},
                                                   {"_response", {Call(popups, "Hide", "done"),
                                                                  Call(AssetRef("Events/OnPlayNextLevel"), "OnRaise")}}})})});
        json popupRoot = Node("Popups", {Component("TarnPopupContainer", {{"popupsPrefab", {{{"template", "Test/Done"}}}}})});
        // The popup container last: a root listed after it is not activated when the scene loads
        // (it moves itself to the kept scene while the roots are walked).
        Write("Scenes/Play", {{"kind", "scene"}, {"roots", {canvas, keys, game, popupRoot}}});
    }

    std::string root() const { return (_folder / "content").string(); }

private:
    // Builds a level that needs no player. Setting up its stage invokes the End node's list, and
    // 0.3 s later that list calls EndStage on the level.
    static json Level(int index) {
        json stage = Component("StageComponent", {
            {"_arrButtonsChoiceData", {{{"IsCorrectAnswer", true}}}},
            {"_onShowButtonsChoiceEvent", AssetRef("Events/OnShowButtonsChoice")},
            {"_onResultAnswerEvent", AssetRef("Events/OnResultAnswer")},
            {"_onSetupEvent", {Call(ComponentRef("Level/End", "InvokeCallbackList"), "OnInvoke")}},
        });
        json end = Component("InvokeCallbackList",
                             {{"_delayed", 0.3}, {"_response", {Call(ComponentRef("Level", "LevelComponent"), "EndStage")}}});
        json level = Component("LevelComponent", {
            {"_levelIndex", index},
            {"_arrStages", {ComponentRef("Level/Stage0", "StageComponent")}},
            {"_stageChoiceData", AssetRef("Test/StageChoiceData")},
            {"_onButtonAnswerClickedEvent", AssetRef("Events/OnButtonAnswerClicked")},
            {"_onSecondChanceClickedEvent", AssetRef("Events/OnSecondChanceClicked")},
            {"_onStageStartEvent", AssetRef("Events/OnStageStart")},
            {"_onGameResultEvent", AssetRef("Events/OnGameResult")},
        });
        // The node names here are the ones that the references above spell out as Level/Stage0 and
        // Level/End; rename them together.
        return Template(Node("Level", {level}, {Node("Stage0", {stage}), Node("End", {end})}));
    }
    // Takes a content path without its extension, as references use it: "Test/Done" becomes
    // content/Test/Done.json. Folders that the shipped content lacks are made on the way.
    void Write(const std::string& path, const json& document) {
        fs::path file = _folder / "content" / (path + ".json");
        fs::create_directories(file.parent_path());
        WriteFileBytes(file, document.dump(2));
    }

    // Keeps the content apart from the folder of a run, so that one PlayContent can serve several
    // runs.
    TempFolder _folder;
};

// The trace goes to out/trace.jsonl in the run's folder, and captures land beside it in
// out/captures unless `extra` names another place. The script file is written anew for each call.
GameRun RunPlay(const TempFolder& folder, const PlayContent& content, const std::string& script, std::vector<std::string> extra) {
    WriteFileBytes(folder / "play.txt", script);
    std::vector<std::string> args = {"--headless", "--content", content.root(), "--scene", "Play", "--script",
                                     (folder / "play.txt").string(), "--trace", (folder / "out/trace.jsonl").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(folder, args);
}

}  // namespace

TEST(GameTraceTest, ScriptedInputAndTheGameLoopShowInTheTrace) {
    TempFolder folder;
    PlayContent content(0.5);
    // Checks the generated assets on their own first, so that a mistake in the JSON above shows up
    // here and not as a missing event later.
    GameRun check = RunGame(folder, {"--check-content", content.root()});
    ASSERT_EQ(check.exitCode, 0) << check.out;
    GameRun run = RunPlay(folder, content,
                          "AT 0.1 tap 540 1200   # the full-screen button\n"
                          "AT 0.2 key back\n"
                          "AT 0.3 focus false\nAT 0.6 focus true\n"
                          "AT 0.7 pause true\nAT 1.0 pause false\n"
                          "AT 1.4 quit\n",
                          {});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<json> trace = ReadTrace(folder / "out/trace.jsonl");
    ASSERT_FALSE(trace.empty());
    for (const json& line : trace) {
        EXPECT_TRUE(line.contains("frame") && line.contains("time") && line.contains("event")) << line.dump();
    }
    // 1.4 s x 60 = 84 frames.
    EXPECT_TRUE(Contains(run.out, "headless for 84 frames")) << "the quit ends the run after its frame\n" << run.out;

    // The tap reached the button as a click in the frame of its time: channel, sound and analytics.
    auto tapped = Find(trace, "channel", {{"name", "Events/Tapped"}, {"payload", "none"}});
    ASSERT_EQ(tapped.size(), 1u);
    // 0.1 s x 60 = frame 6. Exactly one event means that one tap is one click.
    EXPECT_EQ(tapped[0]["frame"], 6);
    EXPECT_EQ(Find(trace, "audio.play", {{"frame", 6}}).size(), 1u);
    EXPECT_EQ(Find(trace, "analytics", {{"name", "tapped"}, {"params", json::object()}}).size(), 1u);
    // Back with no popup open; each return after more than 0.2 s away.
    EXPECT_EQ(Find(trace, "channel", {{"name", "Events/Back"}, {"frame", 12}}).size(), 1u);
    // Both ways of being away count: focus is lost from 0.3 to 0.6 s and the pause lasts from 0.7
    // to 1.0 s. Each event belongs to the frame of the return, 0.6 x 60 = 36 and 1.0 x 60 = 60.
    auto away = Find(trace, "channel", {{"name", "Events/Away"}});
    ASSERT_EQ(away.size(), 2u);
    EXPECT_EQ(away[0]["frame"], 36);
    EXPECT_EQ(away[1]["frame"], 60);

    // The level loop: loads, typed payloads, the popup, the saved level.
    auto loads = Find(trace, "level.load");
    // Exactly two: each level takes at least 0.3 s to win and 0.5 s to move on, so a third load
    // could not come before 1.6 s, and the script quits at 1.4 s.
    ASSERT_EQ(loads.size(), 2u) << run.err;
    EXPECT_EQ(loads[0]["index"], 0);
    EXPECT_EQ(loads[1]["index"], 1);
    EXPECT_FALSE(Find(trace, "channel", {{"name", "Events/OnPlayLevel"}, {"payload", "LevelComponent"}}).empty());
    EXPECT_FALSE(Find(trace, "channel", {{"name", "Events/OnStageStart"}, {"payload", "StageComponent"}}).empty());
    EXPECT_FALSE(Find(trace, "channel", {{"name", "Events/OnGameResult"}, {"payload", "bool:true"}}).empty());
    EXPECT_FALSE(Find(trace, "level.result", {{"index", 0}, {"won", true}}).empty());
    EXPECT_FALSE(Find(trace, "popup.show", {{"id", "done"}}).empty());
    EXPECT_FALSE(Find(trace, "popup.hide", {{"id", "done"}}).empty());
    // Winning level 0 saves index 1, the level to play next. The trace gives the value as text.
    EXPECT_FALSE(Find(trace, "prefs", {{"key", "test_last_level"}, {"value", "1"}}).empty());
    // The services of a normal run: the ad manager's first call (the SDK is not ready this early,
    // so nothing is asked of any ad format yet), the log.
    EXPECT_FALSE(Find(trace, "ad", {{"op", "Initialise"}}).empty());
    EXPECT_FALSE(Find(trace, "log").empty());
}

TEST(GameTraceTest, HeadlessRunsTellWonLevelsAndPopupsAndCaptureEachLevelsLastFrame) {
    struct Case {
        double nextDelay;
        // The captured frame: the one before the next load, or the popup's 60th after it opened.
        bool beforeNextLoad;
    };
    // The popup opens at the win. With 0.5 s the next level loads about 30 frames later, before
    // the popup's 60th frame, so the frame before that load is kept. With 1.5 s the load is about
    // 90 frames away and the 60th frame comes first.
    for (const Case& c : {Case{0.5, true}, Case{1.5, false}}) {
        TempFolder folder;
        PlayContent content(c.nextDelay);
        // 4 s leaves room for the slower case: two wins take about 0.3 + 1.5 + 0.3 = 2.1 s, and
        // the second popup's 60 frames end near 3.1 s.
        GameRun run = RunPlay(folder, content, "AT 4 quit\n", {});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<json> trace = ReadTrace(folder / "out/trace.jsonl");
        auto wins = Find(trace, "level.result", {{"won", true}});
        // At least two, because the faster case has time to go on past the second level.
        ASSERT_GE(wins.size(), 2u);
        char expected[64];
        // Players' level numbers start at 1 and indexes at 0. The time comes from the trace, so
        // the printed line and the trace must agree, and the popup line must follow the win
        // directly.
        std::snprintf(expected, sizeof expected, "level 1 won (index 0) at %.1f s\npopup done\n", wins[0]["time"].get<double>());
        EXPECT_TRUE(Contains(run.out, expected)) << run.out;
        std::snprintf(expected, sizeof expected, "level 2 won (index 1) at %.1f s\npopup done\n", wins[1]["time"].get<double>());
        EXPECT_TRUE(Contains(run.out, expected)) << run.out;

        auto shows = Find(trace, "popup.show");
        auto loads = Find(trace, "level.load");
        ASSERT_GE(loads.size(), 2u);
        // Works out from the trace which frame the game should have kept for the first level, by
        // whichever of the two rules applies.
        const long frame = c.beforeNextLoad ? loads[1]["frame"].get<long>() - 1 : shows[0]["frame"].get<long>() + 60;
        EXPECT_TRUE(Contains(run.out, "capture level_01.png (frame " + std::to_string(frame) + ")\n")) << run.out;
        EXPECT_TRUE(Contains(run.out, "capture level_02.png")) << run.out;
        EXPECT_TRUE(Contains(run.out, "trace: " + (folder / "out/trace.jsonl").string() + "\n")) << run.out;
        EXPECT_TRUE(Contains(run.out, " in " + (folder / "out/captures").string() + "\n")) << run.out;
        for (const char* name : {"level_01.png", "level_02.png"}) {
            std::optional<tarn::Image> image = tarn::Image::Load((folder / "out/captures" / name).string());
            ASSERT_TRUE(image.has_value()) << name;
            EXPECT_EQ(image->Size(), (tarn::PixelSize{1080, 2400}));
        }

        // Only kept frames are rasterised: the level's picture is the one a capture asked for at
        // that frame's time gives, drawn in that frame.
        TempFolder again;
        // The second run has its own folder, so its files cannot overwrite the pictures it is
        // compared with.
        const fs::path shot = again / "frame.png";
        char at[32];
        // Turns the frame back into the time that --screenshot-at expects, with the colon that
        // parts it from the file name: frame 47 becomes "0.783333:".
        std::snprintf(at, sizeof at, "%.6f:", frame / 60.0);
        GameRun asked = RunPlay(again, content, "AT 4 quit\n", {"--screenshot-at", at + shot.string()});
        ASSERT_EQ(asked.exitCode, 0) << asked.err;
        std::optional<tarn::Image> level = tarn::Image::Load((folder / "out/captures/level_01.png").string());
        std::optional<tarn::Image> explicitly = tarn::Image::Load(shot.string());
        ASSERT_TRUE(level && explicitly);
        // The sizes are compared first because std::equal is given no end for the second picture.
        // The bytes must then match exactly, with no tolerance.
        EXPECT_TRUE(level->Size() == explicitly->Size() &&
                    std::equal(level->Data(), level->Data() + level->Pitch() * level->Height(), explicitly->Data()))
            << "level_01.png is not the picture of frame " << frame;
    }

    TempFolder folder;
    PlayContent content(0.5);
    // The first win comes at about 0.3 s and the next load at about 0.8 s, so the picture of level
    // 1 is due before the quit at 1 s. This time --captures sends it to a folder of the test's
    // choice.
    GameRun run = RunPlay(folder, content, "AT 1 quit\n", {"--captures", (folder / "shots").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(folder / "shots/level_01.png")) << run.out;
}

TEST(GameTraceTest, ABadScriptStopsTheRunBeforeItStarts) {
    TempFolder folder;
    PlayContent content(0.5);
    // The first line is valid. The second taps at x = 5000 on a screen 1080 wide, and the third
    // has no number for its time.
    GameRun run = RunPlay(folder, content, "AT 1 tap 10 10\nAT 2 tap 5000 10\nAT x quit\n", {});
    EXPECT_EQ(run.exitCode, 2);
    const std::string file = (folder / "play.txt").string();
    // The whole of stderr is compared: both bad lines are reported in one go, each with its line
    // number, and nothing is said of the valid one.
    EXPECT_EQ(run.err, file + ":2: tap at (5000, 10) is outside the screen (1080x2400)\n" + file +
                           ":3: 'x' is not a number of seconds\n");
    EXPECT_FALSE(fs::exists(folder / "out/trace.jsonl")) << "nothing ran";
}
