/*
 * Turns the command line into an AppOptions, or into an exit code when the process should stop
 * there. Parse binds the options to a CLI11 parser, whose checks use small validators that return
 * an empty string for a good value and the fault's text for a bad one. Once the parser has
 * accepted the line, Parse fills in the defaults that depend on other options and applies the
 * rules that span several of them. Faults from either stage leave through Refuse, while an empty
 * result tells the caller to carry on with the filled options.
 */
#include "AppOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "GameInfo.h"
#include "engine/device/DeviceProfile.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// The separator is empty before the first name, so the list has no comma at either end. The
// --device help and its refusal both show this list.
std::string DeviceNames() {
    std::string names;
    for (const auto& profile : tarn::DeviceProfile::All()) names += (names.empty() ? "" : ", ") + profile.name;
    return names;
}

// Checks that leave CLI11's own conversion nothing to refuse, so that every bad value gets a line
// naming it rather than a range of CLI11's making.
std::string NumberOfSeconds(const std::string& text) {
    // stod throws when the text does not start with a number and when the number is out of range;
    // both cases fall through to the one message below.
    try {
        std::size_t used = 0;
        const double seconds = std::stod(text, &used);
        // stod stops at the first character it cannot use: "2s" gives 2 with `used` at 1, so
        // comparing with the full length refuses it. It also accepts "inf" and "nan", which
        // isfinite turns away.
        if (used == text.size() && std::isfinite(seconds) && seconds >= 0) return {};
    } catch (const std::exception&) {
    }
    return "expected a number of seconds, 0 or more, got '" + text + "'";
}

std::string Chance(const std::string& text) {
    try {
        std::size_t used = 0;
        const double chance = std::stod(text, &used);
        // No isfinite is needed here: a NaN fails both comparisons and infinity is above 1.
        if (used == text.size() && chance >= 0 && chance <= 1) return {};
    } catch (const std::exception&) {
    }
    return "expected a chance from 0 to 1, got '" + text + "'";
}

// A whole number of `least` or more (and at most `most`), in plain digits.
std::function<std::string(const std::string&)> WholeNumber(std::string what, long long least, long long most) {
    // The lambda takes `what` over by value because the parser keeps the returned function long
    // after this call has ended.
    return [what = std::move(what), least, most](const std::string& text) -> std::string {
        // At most 18 digits are let through, and any such number fits a long long, so stoll below
        // cannot throw. Signs, spaces and decimal points are not digits, so "-3" and "+3" are
        // refused.
        const bool digits = !text.empty() && text.size() < 19 &&
                            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        const long long value = digits ? std::stoll(text) : -1;
        if (digits && value >= least && value <= most) return {};
        // With a range of 1 to 2147483647, "3000000000" is named as too large here, while "0" and
        // "abc" get the message below.
        if (digits && value > most) return what + " must be at most " + std::to_string(most) + ", got '" + text + "'";
        return what + " must be a whole number of " + std::to_string(least) + " or more, got '" + text + "'";
    };
}

// One line and the usage exit code.
int Refuse(const std::string& fault) {
    // The fault is passed as an argument and not as the format, since it quotes what the user
    // typed and that may hold percent signs.
    std::fprintf(stderr, "%s (see --help)\n", fault.c_str());
    return AppOptions::kBadCommandLine;
}

std::string ExistingFolder(const std::string& text) {
    std::error_code error;
    // This overload reports through the error code instead of throwing. It follows symlinks, so a
    // link to a folder passes as a folder.
    const fs::file_status status = fs::status(text, error);
    if (!fs::exists(status)) return "the folder '" + text + "' does not exist";
    if (!fs::is_directory(status)) return "'" + text + "' is not a folder";
    return {};
}

std::string ScriptFile(const std::string& text) {
    std::error_code error;
    const fs::file_status status = fs::status(text, error);
    if (!fs::exists(status)) return "the file '" + text + "' does not exist";
    // Only folders are refused, so a pipe can serve as a script. What the script says is judged
    // later, when App::LoadScript reads it.
    if (fs::is_directory(status)) return "'" + text + "' is a folder, not a script file";
    return {};
}

// Whether two paths reach one file: the same path once symlinks and dots are resolved, or one
// file under two names.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // This compares the files themselves, which finds hard links under different names. It needs
    // files that exist, and a store may not have been created yet, so a negative answer is not
    // final and the paths are compared next.
    if (fs::equivalent(a, b, error) && !error) return true;
    // weakly_canonical resolves the part of the path that exists and tidies the rest as text. It
    // starts from an absolute path so that a relative name and a full one for the same missing
    // file come out equal.
    const fs::path first = fs::weakly_canonical(fs::absolute(a), error);
    // A path that cannot be resolved counts as a different file, so the run is not refused on a
    // guess.
    if (error) return false;
    const fs::path second = fs::weakly_canonical(fs::absolute(b), error);
    return !error && first == second;
}

}  // namespace

// Gives the capture, or nothing with `reason` set; on success `reason` is left as it was.
// "2.5:shots/a:b.png" becomes 2.5 seconds and the file "shots/a:b.png".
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
        // Thrown only to reach the handler below, so that "2s" gets the same message as text with
        // no number at all.
        if (used != time.size()) throw std::invalid_argument(time);
    } catch (const std::exception&) {
        reason = "'" + time + "' is not a number of seconds (in '" + text + "')";
        return std::nullopt;
    }
    // stod has accepted these as numbers, so they get a message about the range. A NaN is caught
    // by isfinite, as it would pass the comparison with zero.
    if (!std::isfinite(seconds) || seconds < 0) {
        reason = "the time must be zero or more seconds, got '" + time + "'";
        return std::nullopt;
    }
    return ScheduledCapture{seconds, text.substr(colon + 1)};
}

// The parser writes straight into `options`, so after a refusal it may be partly filled and should
// not be used to run the game.
std::optional<int> AppOptions::Parse(int argc, char** argv, AppOptions& options) {
    CLI::App app{std::string(tarn_game::kGameTitle) + ": a portrait puzzle game"};
    // Set before parsing so that --content can replace it. The macro is joined to the literal at
    // compile time, which ties the default to the source tree of the build.
    options.contentDir = TARN_SOURCE_DIR "/content";
    // These are read as plain text first; for the two stores, an empty string later means that the
    // option was not given.
    std::string prefs, analytics;
    std::vector<std::string> captures;
    app.add_flag("--headless", options.headless, "Run without a window at a fixed step of 1/60 s");
    app.add_option("--seconds", options.seconds, "Quit after this many seconds of game time")
        ->check(NumberOfSeconds)
        ->type_name("S");
    // Zero is allowed: App::Finished is asked before each step, so the loop then ends without
    // stepping a frame.
    app.add_option("--frames", options.frames, "Quit after this many frames")
        ->check(WholeNumber("the number of frames", 0, std::numeric_limits<long>::max()))
        ->type_name("N");
    // App's constructor falls back to the phone profile for a name it cannot find, so a mistyped
    // device has to be stopped here to be noticed.
    CLI::Option* device = app.add_option("--device", options.device, "Screen to lay the game out for: " + DeviceNames())
        ->check([](const std::string& name) -> std::string {
            if (tarn::DeviceProfile::Find(name)) return {};
            return "unknown device '" + name + "'; known devices: " + DeviceNames();
        })
        ->type_name("NAME");
    CLI::Option* scene =
        app.add_option("--scene", options.scene, "First scene, from Scenes/NAME.json in the content folder")
            ->type_name("NAME");
    app.add_option("--screenshot-at", captures,
                   "Write the frame at SECONDS of game time to FILE as a PNG (repeatable)")
        ->type_name("SECONDS:FILE")
        ->check([](const std::string& text) -> std::string {
            std::string reason;
            // Only the verdict is used here; the text stays in `captures` and is parsed again once
            // the whole command line has been accepted.
            return AppOptions::ParseCapture(text, reason) ? std::string() : reason;
        });
    CLI::Option* content = app.add_option("--content", options.contentDir, "Folder of the game's content")->type_name("DIR");
    app.add_option("--ad-network", options.adNetwork,
                   "Ad network settings, from ads/NAME.json in the content folder (default simulated_network)")
        ->type_name("NAME");
    app.add_option("--seed", options.seed, "Seed of every random choice")
        ->check(WholeNumber("the seed", 0, std::numeric_limits<std::uint32_t>::max()))
        ->type_name("N");
    app.add_option("--check-content", options.checkContent,
                   "Check every content file under DIR, print each fault, exit 1 on any")
        ->type_name("DIR");
    app.add_flag("--check-layout", options.checkLayout,
                 "Lay out the home screen, every popup and a stage of every level on the --device profile (every "
                 "profile without one), print each fault as 'DEVICE SCREEN OBJECT-PATH: fault', exit 1 on any");
    // The folder may be left out. The option's count then shows that it was given although
    // referenceDir is empty, and the default name is filled in after parsing.
    CLI::Option* reference =
        app.add_option("--reference", options.referenceDir,
                       "Write the reference of every content type as Markdown pages into DIR "
                       "(default: reference), and exit")
            ->type_name("[DIR]")
            ->expected(0, 1);
    app.add_option("--schema", options.schemaFile,
                   "Write the JSON Schema of the content files to FILE, and exit")
        ->type_name("FILE");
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
        ->check(ScriptFile)
        ->type_name("FILE");
    app.add_option("--captures", capturesDir,
                   "Headless: folder for level_01.png... (the last frame of each won level); default captures/ "
                   "beside the trace, or headless-run/captures")
        ->type_name("DIR");
    // The pointer is kept for the needs() calls below: the parser refuses those options without
    // --autoplay, as App reads them only when it sets up the autoplay driver.
    CLI::Option* autoplay = app.add_flag("--autoplay", options.autoplay, "Let the game play itself");
    app.add_option("--wrong-rate", options.wrongRate, "Autoplay: chance of a wrong answer, from 0 to 1 (default 0)")
        ->check(Chance)
        ->needs(autoplay)
        ->type_name("P");
    app.add_option("--hint-rate", options.hintRate,
                   "Autoplay: chance of taking a hint for a row of answers, from 0 to 1 (default 0.15); with no free "
                   "hints left, half of those are asked for by video")
        ->check(Chance)
        ->needs(autoplay)
        ->type_name("P");
    // The lower bound of 1, here and for --pick-level, --level and --stage, keeps 0 free: App
    // passes 0 on when the option is absent.
    app.add_option("--levels", options.levels, "Autoplay: stop after this many levels (1 or more)")
        ->check(WholeNumber("the number of levels", 1, std::numeric_limits<int>::max()))
        ->needs(autoplay)
        ->type_name("N");
    app.add_option("--pick-level", options.pickLevel,
                   "Autoplay: first choose level N (from 1) in the level list of the home screen, then play on")
        ->check(WholeNumber("the level to pick", 1, std::numeric_limits<int>::max()))
        ->needs(autoplay)
        ->type_name("N");
    CLI::Option* level = app.add_option("--level", options.level,
                                        "Start straight in level N (from 1), as if picked in the level list")
                             ->check(WholeNumber("the level", 1, std::numeric_limits<int>::max()))
                             ->type_name("N");
    app.add_option("--stage", options.stage, "With --level: start at stage S (from 1) of that level")
        ->check(WholeNumber("the stage", 1, std::numeric_limits<int>::max()))
        ->needs(level)
        ->type_name("S");
    app.add_flag("--watch", options.watch,
                 "Reload a saved content file while the game runs (the level in play restarts at its stage); "
                 "a file with faults is not applied and its faults are shown");
    // CallForHelp derives from ParseError, so it must be caught first; otherwise asking for help
    // would be reported as a bad command line.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // exit prints the help text and returns the code for success.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        return Refuse(error.what());
    }
    // The game's content is checked here only when the game is to run: the other modes read no content
    // or a folder of their own. The default folder is checked too, for a binary moved away from its tree.
    if (reference->count() > 0 && options.referenceDir.empty())
        options.referenceDir = "reference";
    // Worked out after the default folder name is filled in, so that a bare --reference counts as
    // a tool mode too.
    const bool writesTools = !options.referenceDir.empty() || !options.schemaFile.empty();
    // --check-layout is not among the exceptions, so it needs the content folder just as a normal
    // run does.
    if (options.checkContent.empty() && options.dumpAnalytics.empty() && !writesTools) {
        if (std::string fault = ExistingFolder(options.contentDir); !fault.empty()) {
            return Refuse((content->count() > 0 ? "--content: " : "the content folder: ") + fault);
        }
    }
    // Tells a --device that names the default profile from no --device at all, the difference on
    // which the help of --check-layout rests.
    options.deviceGiven = device->count() > 0;
    // A scene named with --scene wins over the one that --level implies.
    if (options.level && scene->count() == 0)
        options.scene = "Home";
    // App::UseOwnStoresForAutoplay moves both stores to a temporary folder unless this is set, so
    // it records what was typed and not the default filled in below.
    options.prefsGiven = !prefs.empty();
    options.prefsFile = prefs.empty() ? tarn::PreferenceStore::DefaultPath() : std::filesystem::path(prefs);
    // Depends on prefsFile being settled just above: "--prefs saves/p.sqlite" alone puts the
    // events in "saves/analytics.sqlite".
    options.analyticsFile = analytics.empty() ? options.prefsFile.parent_path() / "analytics.sqlite"
                                              : std::filesystem::path(analytics);
    // Each store would take the other's file for a damaged one of its own and set it aside: refused
    // before either is opened.
    if (options.checkContent.empty() && options.dumpAnalytics.empty() && !writesTools &&
        SameFile(options.prefsFile, options.analyticsFile)) {
        // The message depends on which option was typed. With only --prefs, a name such as
        // "saves/analytics.sqlite" lands on the path just derived for the events.
        if (analytics.empty()) {
            return Refuse("--prefs: '" + prefs + "' is where the analytics events go by default (analytics.sqlite beside "
                          "the preference file); name the preference file otherwise, or the events' file with --analytics");
        }
        if (prefs.empty()) {
            return Refuse("--analytics: '" + analytics + "' is the preference file (" + options.prefsFile.string() +
                          " by default); each store needs a file of its own");
        }
        return Refuse("--prefs and --analytics name one file, '" + analytics + "'; each store needs a file of its own");
    }
    options.traceFile = trace;
    options.scriptFile = script;
    options.capturesDir = capturesDir;
    for (const std::string& text : captures) {
        std::string reason;
        // The result can be dereferenced unchecked because the check on --screenshot-at ran this
        // same function on the same text, and a failure there has already ended Parse.
        options.captures.push_back(*ParseCapture(text, reason));
    }
    // App looks only at the next capture in the list and takes the last one as the latest, so the
    // times must ascend: 5 s then 2 s on the command line becomes 2 s, 5 s. The stable sort keeps
    // captures of equal time in the order they were typed.
    std::stable_sort(options.captures.begin(), options.captures.end(),
                     [](const ScheduledCapture& a, const ScheduledCapture& b) { return a.seconds < b.seconds; });
    return std::nullopt;
}
