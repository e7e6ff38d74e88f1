#include "AppOptions.h"

#include <CLI/CLI.hpp>

#include "GameInfo.h"
#include "engine/prefs/PreferenceStore.h"

std::optional<int> AppOptions::Parse(int argc, char** argv, AppOptions& options) {
    CLI::App app{std::string(tarn_game::kGameTitle) + ": a portrait puzzle game"};
    options.contentDir = TARN_SOURCE_DIR "/content";
    std::string prefs, analytics;
    app.add_flag("--headless", options.headless, "Run without a window at a fixed step of 1/60 s");
    app.add_option("--seconds", options.seconds, "Quit after this many seconds of game time");
    app.add_option("--frames", options.frames, "Quit after this many frames");
    app.add_option("--content", options.contentDir, "Folder of the game's content")->type_name("DIR");
    app.add_option("--seed", options.seed, "Seed of every random choice");
    app.add_option("--check-content", options.checkContent,
                   "Check every content file under DIR, print each fault, exit 1 on any")
        ->type_name("DIR");
    app.add_option("--prefs", prefs, "Preference file (default: " + tarn::PreferenceStore::DefaultPath().string() + ")")
        ->type_name("FILE");
    app.add_option("--analytics", analytics, "Analytics event file (default: analytics.sqlite beside the preference file)")
        ->type_name("FILE");
    app.add_option("--dump-analytics", options.dumpAnalytics,
                   "Print the events stored in FILE as JSON lines, oldest first, and exit")
        ->type_name("FILE");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    options.prefsFile = prefs.empty() ? tarn::PreferenceStore::DefaultPath() : std::filesystem::path(prefs);
    options.analyticsFile = analytics.empty() ? options.prefsFile.parent_path() / "analytics.sqlite"
                                              : std::filesystem::path(analytics);
    return std::nullopt;
}
