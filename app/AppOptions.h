#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What the command line of tarn-game asks for.
struct AppOptions {
    bool headless = false;
    double seconds = 3.0;
    long frames = 0;
    std::string contentDir;
    std::uint32_t seed = 1;
    // Set: check the content under this folder and exit.
    std::string checkContent;
    // Set: print the events stored in this analytics file and exit.
    std::string dumpAnalytics;
    std::filesystem::path prefsFile;
    std::filesystem::path analyticsFile;

    // Fills `options` from the command line, with the stores' default paths where none is given.
    // Returns the exit code when the program should stop at once (help, a bad option).
    static std::optional<int> Parse(int argc, char** argv, AppOptions& options);
};
