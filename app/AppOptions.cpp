#include "AppOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>

#include "GameInfo.h"
#include "engine/device/DeviceProfile.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

std::string DeviceNames() {
    std::string names;
    for (const auto& profile : tarn::DeviceProfile::All()) names += (names.empty() ? "" : ", ") + profile.name;
    return names;
}

}  // namespace

std::optional<ScheduledCapture> AppOptions::ParseCapture(const std::string& text, std::string& reason) {
    // The first colon splits, so a file path may hold colons of its own.
    std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        reason = "expected SECONDS:FILE, got '" + text + "'";
        return std::nullopt;
    }
    std::string time = text.substr(0, colon);
    double seconds = 0;
    try {
        std::size_t used = 0;
        seconds = std::stod(time, &used);
        if (used != time.size()) throw std::invalid_argument(time);
    } catch (const std::exception&) {
        reason = "'" + time + "' is not a number of seconds (in '" + text + "')";
        return std::nullopt;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        reason = "the time must be zero or more seconds, got '" + time + "'";
        return std::nullopt;
    }
    return ScheduledCapture{seconds, text.substr(colon + 1)};
}

std::optional<int> AppOptions::Parse(int argc, char** argv, AppOptions& options) {
    CLI::App app{std::string(tarn_game::kGameTitle) + ": a portrait puzzle game"};
    options.contentDir = TARN_SOURCE_DIR "/content";
    std::string prefs, analytics;
    std::vector<std::string> captures;
    app.add_flag("--headless", options.headless, "Run without a window at a fixed step of 1/60 s");
    app.add_option("--seconds", options.seconds, "Quit after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--frames", options.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    CLI::Option* device = app.add_option("--device", options.device, "Screen to lay the game out for: " + DeviceNames())
        ->check([](const std::string& name) -> std::string {
            if (tarn::DeviceProfile::Find(name)) return {};
            return "unknown device '" + name + "'; known devices: " + DeviceNames();
        })
        ->type_name("NAME");
    app.add_option("--scene", options.scene, "First scene, from Scenes/NAME.json in the content folder")
        ->type_name("NAME");
    app.add_option("--screenshot-at", captures,
                   "Write the frame at SECONDS of game time to FILE as a PNG (repeatable)")
        ->type_name("SECONDS:FILE")
        ->check([](const std::string& text) -> std::string {
            std::string reason;
            return AppOptions::ParseCapture(text, reason) ? std::string() : reason;
        });
    app.add_option("--content", options.contentDir, "Folder of the game's content")->type_name("DIR");
    app.add_option("--ad-network", options.adNetwork,
                   "Ad network settings, from ads/NAME.json in the content folder (default simulated_network)")
        ->type_name("NAME");
    app.add_option("--seed", options.seed, "Seed of every random choice");
    app.add_option("--check-content", options.checkContent,
                   "Check every content file under DIR, print each fault, exit 1 on any")
        ->type_name("DIR");
    app.add_flag("--check-layout", options.checkLayout,
                 "Lay out the home screen, every popup and a stage of every level on the --device profile (every "
                 "profile without one), print each fault as 'DEVICE SCREEN OBJECT-PATH: fault', exit 1 on any");
    app.add_option("--prefs", prefs, "Preference file (default: " + tarn::PreferenceStore::DefaultPath().string() + ")")
        ->type_name("FILE");
    app.add_option("--analytics", analytics, "Analytics event file (default: analytics.sqlite beside the preference file)")
        ->type_name("FILE");
    app.add_option("--dump-analytics", options.dumpAnalytics,
                   "Print the events stored in FILE as JSON lines, oldest first, and exit")
        ->type_name("FILE");
    std::string trace, script, capturesDir;
    app.add_option("--trace", trace,
                   "Write every game event (channels, popups, levels, ads, analytics, preferences, sounds, "
                   "log lines) to FILE, one JSON object per line")
        ->type_name("FILE");
    app.add_option("--script", script,
                   "Play input from FILE, one per line: 'AT SECONDS tap X Y' (screen pixels from the bottom left), "
                   "'AT SECONDS key back', 'AT SECONDS focus true|false', 'AT SECONDS pause true|false', "
                   "'AT SECONDS quit'; SECONDS of unscaled game time, '#' comments. A bad line exits 2")
        ->type_name("FILE");
    app.add_option("--captures", capturesDir,
                   "Headless: folder for level_01.png... (the last frame of each won level); default captures/ "
                   "beside the trace, or the working directory")
        ->type_name("DIR");
    CLI::Option* autoplay = app.add_flag("--autoplay", options.autoplay, "Let the game play itself");
    app.add_option("--wrong-rate", options.wrongRate, "Autoplay: chance of a wrong answer, from 0 to 1 (default 0)")
        ->check(CLI::Range(0.0, 1.0))
        ->needs(autoplay)
        ->type_name("P");
    auto wholeNumber = [](const char* what) {
        return [what](const std::string& text) -> std::string {
            try {
                std::size_t used = 0;
                if (std::stol(text, &used) >= 1 && used == text.size()) return {};
            } catch (const std::exception&) {
            }
            return std::string("the ") + what + " must be a whole number of 1 or more, got '" + text + "'";
        };
    };
    app.add_option("--levels", options.levels, "Autoplay: stop after this many levels (1 or more)")
        ->check(wholeNumber("number of levels"))
        ->needs(autoplay)
        ->type_name("N");
    app.add_option("--pick-level", options.pickLevel,
                   "Autoplay: first choose level N (from 1) in the level list of the home screen, then play on")
        ->check(wholeNumber("level to pick"))
        ->needs(autoplay)
        ->type_name("N");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    options.deviceGiven = device->count() > 0;
    options.prefsGiven = !prefs.empty();
    options.prefsFile = prefs.empty() ? tarn::PreferenceStore::DefaultPath() : std::filesystem::path(prefs);
    options.analyticsFile = analytics.empty() ? options.prefsFile.parent_path() / "analytics.sqlite"
                                              : std::filesystem::path(analytics);
    options.traceFile = trace;
    options.scriptFile = script;
    options.capturesDir = capturesDir;
    for (const std::string& text : captures) {
        std::string reason;
        options.captures.push_back(*ParseCapture(text, reason));
    }
    std::stable_sort(options.captures.begin(), options.captures.end(),
                     [](const ScheduledCapture& a, const ScheduledCapture& b) { return a.seconds < b.seconds; });
    return std::nullopt;
}
