#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A frame to write as a PNG: the first frame drawn at or after `seconds` of unscaled game time.
struct ScheduledCapture {
    double seconds = 0;
    std::filesystem::path file;
};

// What the command line of tarn-game asks for.
struct AppOptions {
    bool headless = false;
    // Either bound ends the run; with neither, a window stays until closed and a headless run
    // lasts kDefaultHeadlessSeconds or until its last capture, whichever is later.
    std::optional<double> seconds;
    std::optional<long> frames;
    std::string device = "phone";
    std::string scene = "Loading";
    std::vector<ScheduledCapture> captures;
    std::string contentDir;
    // The simulated ad network's settings: ads/NAME.json in the content folder. Without the
    // default file the network runs with its own defaults; another name must exist.
    static constexpr const char* kDefaultAdNetwork = "simulated_network";
    std::string adNetwork = kDefaultAdNetwork;
    std::uint32_t seed = 1;
    // Set: check the content under this folder and exit.
    std::string checkContent;
    // Set: check the layout of the shipped screens on deviceGiven ? device : every profile, and exit.
    bool checkLayout = false;
    bool deviceGiven = false;
    // Set: write the content reference (Markdown) into this folder, or the content schema into
    // this file, and exit.
    std::string referenceDir;
    std::string schemaFile;
    // Set: print the events stored in this analytics file and exit.
    std::string dumpAnalytics;
    std::filesystem::path prefsFile;
    std::filesystem::path analyticsFile;
    // Set: every traced event as one JSON line in this file.
    std::filesystem::path traceFile;
    // Set: input played from this file (see tarn::InputScript).
    std::filesystem::path scriptFile;
    // Where a headless run writes its level captures; empty: captures/ beside the trace file, or
    // kDefaultCapturesDir without a trace.
    std::filesystem::path capturesDir;
    // The autoplay driver's settings: how often it answers wrong, how often it takes a hint, and how
    // many levels it plays (unset: until the run ends).
    bool autoplay = false;
    double wrongRate = 0;
    double hintRate = kDefaultHintRate;
    std::optional<int> levels;
    std::optional<int> pickLevel;  // 1-based
    // Start straight in level `level` (from 1) at its stage `stage` (from 1); the first scene is
    // then the home screen unless --scene names another.
    std::optional<int> level;
    std::optional<int> stage;
    // Reload saved content files while the game runs.
    bool watch = false;
    // Whether --prefs named the preference file: an autoplay run without one plays on stores of its
    // own, so it never moves a player's saved progress.
    bool prefsGiven = false;

    // The exit code of a command line that cannot run: one line on stderr says why.
    static constexpr int kBadCommandLine = 2;
    static constexpr double kDefaultHintRate = 0.15;
    static constexpr double kDefaultHeadlessSeconds = 3.0;
    // An autoplay run without a bound stops here (game time) and fails if the game has not ended:
    // room for every level of the game with mistakes, ads and replays (about a minute each).
    static constexpr double kAutoplayLimitSeconds = 3600.0;
    // Where a run that wanted a window but found no display writes its trace and level captures.
    static constexpr const char* kNoDisplayTrace = "headless-run/trace.jsonl";
    // Level captures of a headless run given no trace: a folder of their own (git ignores it in
    // the source tree), never loose files in the working directory.
    static constexpr const char* kDefaultCapturesDir = "headless-run/captures";
    // ... and makes a mistake now and then, so the run shows the whole loop: retries, ads, replays.
    static constexpr double kNoDisplayWrongRate = 0.25;

    // Fills `options` from the command line, with the stores' default paths where none is given.
    // Returns the exit code when the program should stop at once (help, a bad option).
    static std::optional<int> Parse(int argc, char** argv, AppOptions& options);
    // "SECONDS:FILE"; nothing and the reason when it is not that.
    static std::optional<ScheduledCapture> ParseCapture(const std::string& text, std::string& reason);
};
