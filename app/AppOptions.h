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
    std::uint32_t seed = 1;
    // Set: check the content under this folder and exit.
    std::string checkContent;
    // Set: print the events stored in this analytics file and exit.
    std::string dumpAnalytics;
    std::filesystem::path prefsFile;
    std::filesystem::path analyticsFile;

    static constexpr double kDefaultHeadlessSeconds = 3.0;

    // Fills `options` from the command line, with the stores' default paths where none is given.
    // Returns the exit code when the program should stop at once (help, a bad option).
    static std::optional<int> Parse(int argc, char** argv, AppOptions& options);
    // "SECONDS:FILE"; nothing and the reason when it is not that.
    static std::optional<ScheduledCapture> ParseCapture(const std::string& text, std::string& reason);
};
