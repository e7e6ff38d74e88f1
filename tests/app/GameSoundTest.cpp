#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"
#include "support/TempFolder.h"
#include "tests/app/GameRun.h"
#include "tests/app/TraceLines.h"

// What the player hears and what the game remembers of sound and analytics, on the built
// tarn-game with the shipped content.
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using tarn::testing::Find;
using tarn::testing::GameRun;
using tarn::testing::ReadTrace;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;
using tarn::testing::WriteFileBytes;

// Screen points of the phone profile (origin bottom left): the home screen's PLAY and settings
// buttons, and the sound and music switches of the settings popup.
constexpr const char* kPlay = "540 409";
constexpr const char* kSettings = "123 409";
constexpr const char* kSoundSwitch = "788 1487";
constexpr const char* kMusicSwitch = "788 1296";

struct Played {
    GameRun run;
    std::vector<json> trace;
};

// A run of the home scene with `script` on the preference file of `folder`. Headless runs play on
// the simulated audio device; a run given `audioFile` opens a window on SDL's dummy video driver
// so that the game plays through the real mixer, whose output SDL's disk driver writes to the file.
Played Play(const TempFolder& folder, const std::string& name, const std::string& script, double seconds,
            const fs::path& audioFile = {}) {
    const fs::path trace = folder / name / "trace.jsonl";
    const fs::path scriptFile = folder / (name + ".txt");
    WriteFileBytes(scriptFile, script);
    std::vector<std::string> args = {"--content", TARN_SOURCE_DIR "/content", "--seed", "1",
                                     "--prefs", (folder / "prefs.sqlite").string(), "--trace", trace.string(),
                                     "--scene", "Home", "--script", scriptFile.string(),
                                     "--seconds", std::to_string(seconds)};
    std::vector<std::string> env;
    if (audioFile.empty()) {
        args.insert(args.begin(), "--headless");
    } else {
        env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audioFile.string()};
    }
    Played played{RunGame(folder, args, {}, env), {}};
    if (fs::exists(trace)) played.trace = ReadTrace(trace);
    return played;
}

struct Heard {
    std::size_t samples = 0;
    std::size_t loud = 0;  // samples other than silence
};

// The mixer's output as SDL's disk driver wrote it: 16-bit samples.
Heard Listen(const fs::path& audioFile) {
    const std::string bytes = tarn::testing::ReadFileBytes(audioFile);
    Heard heard;
    heard.samples = bytes.size() / 2;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + i, 2);
        heard.loud += sample != 0;
    }
    return heard;
}

std::vector<std::string> Warnings(const std::vector<json>& trace, const std::string& naming) {
    std::vector<std::string> lines;
    for (const json& line : Find(trace, "log", {{"level", "warning"}})) {
        const std::string text = line["text"];
        if (text.find(naming) != std::string::npos) lines.push_back(text);
    }
    return lines;
}

}  // namespace

TEST(GameSoundTest, SwitchesTurnedOffInSettingsKeepARelaunchSilentEvenForSixClicksAtOnce) {
    TempFolder folder;
    // The first run: the player opens the settings and switches sound and music off.
    const std::string switchOff = std::string("AT 0.3 tap ") + kSettings + "\nAT 1.0 tap " + kSoundSwitch + "\nAT 1.2 tap " +
                                  kMusicSwitch + "\n";
    Played first = Play(folder, "first", switchOff, 1.5);
    ASSERT_EQ(first.run.exitCode, 0) << first.run.out << first.run.err;
    ASSERT_FALSE(Find(first.trace, "prefs", {{"key", "sound_on"}, {"value", "0"}}).empty());
    ASSERT_FALSE(Find(first.trace, "prefs", {{"key", "music_on"}, {"value", "0"}}).empty());

    // The relaunch: settings open, six taps at once on the music switch (six clicks together,
    // one more than the sources made up front, the music left off), then a level with its music.
    std::string relaunch = std::string("AT 0.2 tap ") + kSettings + "\n";
    for (int i = 0; i < 6; ++i) relaunch += std::string("AT 0.9 tap ") + kMusicSwitch + "\n";
    relaunch += std::string("AT 1.1 key back\nAT 1.4 tap ") + kPlay + "\n";
    const fs::path silent = folder / "relaunch.raw";
    Played again = Play(folder, "relaunch", relaunch, 2.6, silent);
    ASSERT_EQ(again.run.exitCode, 0) << again.run.out << again.run.err;
    ASSERT_FALSE(Find(again.trace, "log", {{"text", "audio: SDL_mixer open on driver 'disk', 44100 Hz, 2 channels"}}).empty())
        << again.run.out;
    EXPECT_GE(Find(again.trace, "audio.play", {{"clip", "sounds/click.wav"}}).size(), 8u) << "the game asked for the clicks";
    EXPECT_FALSE(Find(again.trace, "audio.bgm").empty()) << "and for the level's music";
    EXPECT_EQ(Find(again.trace, "prefs", {{"key", "music_on"}}).size(), 6u);
    const Heard heard = Listen(silent);
    EXPECT_GT(heard.samples, 2 * 44100u) << "the mixer played for a second or more (stereo)";
    EXPECT_EQ(heard.loud, 0u);

    // The same relaunch with both switches on is heard: the silence above is the switches'.
    TempFolder other;
    const fs::path audible = other / "relaunch.raw";
    Played on = Play(other, "relaunch", relaunch, 2.6, audible);
    ASSERT_EQ(on.run.exitCode, 0) << on.run.out << on.run.err;
    EXPECT_GT(Listen(audible).loud, 1000u);
}

TEST(GameSoundTest, ADamagedSwitchIsTakenAsTheNearestPositionWithOneWarningAndTheGamePlays) {
    TempFolder folder;
    {
        auto prefs = tarn::PreferenceStore::Open(folder / "prefs.sqlite");
        prefs->SetInt("sound_on", 7);
        prefs->SetInt("music_on", -3);
    }
    Played played = Play(folder, "damaged", std::string("AT 0.5 tap ") + kPlay + "\n", 1.5);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out << played.run.err;
    const std::vector<std::string> sound = Warnings(played.trace, "'sound_on'");
    const std::vector<std::string> music = Warnings(played.trace, "'music_on'");
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_NE(sound[0].find("7"), std::string::npos) << sound[0];
    EXPECT_EQ(music.size(), 1u);
    EXPECT_FALSE(Find(played.trace, "prefs", {{"key", "sound_on"}, {"value", "1"}}).empty());
    EXPECT_FALSE(Find(played.trace, "prefs", {{"key", "music_on"}, {"value", "0"}}).empty());
    EXPECT_FALSE(Find(played.trace, "level.load").empty()) << "PLAY still starts the level";
}

TEST(GameSoundTest, MilestonesKeepOffTheGamesKeysAndThoseAnOlderBuildMarkedAreNotSentAgain) {
    TempFolder folder;
    {
        // An older build marked milestones under their bare names.
        auto prefs = tarn::PreferenceStore::Open(folder / "prefs.sqlite");
        prefs->SetInt("level_01_1", 1);
    }
    const fs::path trace = folder / "played" / "trace.jsonl";
    GameRun run = RunGame(folder, {"--headless", "--autoplay", "--levels", "1", "--content", TARN_SOURCE_DIR "/content", "--seed",
                                   "1", "--prefs", (folder / "prefs.sqlite").string(), "--trace", trace.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::vector<json> lines = ReadTrace(trace);
    std::vector<std::string> sent;
    for (const json& line : Find(lines, "analytics")) sent.push_back(line["name"]);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "level_01_1"), 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "level_01_2"), 1);
    for (const json& line : Find(lines, "prefs")) {
        const std::string key = line["key"];
        EXPECT_NE(key.rfind("level_", 0), 0u) << "a milestone marker written over a bare key: " << key;
    }
    EXPECT_FALSE(Find(lines, "prefs", {{"key", "analytics_sent:level_01_2"}, {"value", "1"}}).empty());
}

namespace {

std::vector<std::string> Clips(const std::vector<json>& events) {
    std::vector<std::string> clips;
    for (const json& event : events) clips.push_back(event["clip"]);
    return clips;
}

}  // namespace

// The home screen has its own tune, a level its own, and going home brings the home tune back;
// the kid on the home screen giggles through the clips once per tap.
TEST(GameSoundTest, TheHomeScreenPlaysItsTuneAndTheKidGigglesWhenTapped) {
    TempFolder folder;
    const std::string script = std::string("AT 1.0 tap 540 945\n") +  // the kid
                               "AT 3.0 tap " + kPlay + "\n" +             //
                               "AT 5.0 key back\n" +                      // pause
                               "AT 6.0 tap 540 1291\n";                   // the pause popup's HOME
    Played played = Play(folder, "home", script, 9);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out << played.run.err;
    const std::vector<std::string> music = Clips(Find(played.trace, "audio.bgm"));
    ASSERT_EQ(music.size(), 3u);
    EXPECT_EQ(music[0], "sounds/music_home.ogg");
    EXPECT_NE(music[1], "sounds/music_home.ogg") << "the level plays its own track";
    EXPECT_EQ(music[2], "sounds/music_home.ogg");

    std::vector<json> giggles;
    for (const json& event : Find(played.trace, "audio.play")) {
        if (event["clip"].get<std::string>().find("giggle") != std::string::npos) giggles.push_back(event);
    }
    ASSERT_EQ(Clips(giggles), (std::vector<std::string>{"sounds/giggle_1.wav", "sounds/giggle_2.wav", "sounds/giggle_3.wav"}));
    EXPECT_GE(giggles.front()["time"].get<double>(), 1.0);
    for (std::size_t i = 1; i < giggles.size(); ++i) {
        EXPECT_GT(giggles[i]["time"].get<double>() - giggles[i - 1]["time"].get<double>(), 0.3) << "one after the other";
    }
}
