/*
 * Runs the game with different options and holds it to its exit code, its output and the files it
 * leaves. Code 0 means the job was done, 1 that it ran into faults in its content or data, and 2
 * that the command line itself was refused. Most expected texts are compared whole, so a changed
 * word or an extra line fails. Inputs are written into a temporary folder before the run, and any
 * store opened here is closed before the game reads its file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/analytics/LocalEventStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempFolder.h"
#include "tests/app/GameRun.h"

namespace fs = std::filesystem;
using tarn::testing::GameRun;
using tarn::testing::ReadFileBytes;
using tarn::testing::RunGame;
using tarn::testing::TempFolder;
using tarn::testing::WriteFileBytes;

TEST(GameCommandLineTest, CheckContentPrintsEachFaultAndFailsUntilFixed) {
    TempFolder folder;
    const fs::path content = folder / "content";
    fs::create_directories(content / "Prefab");
    // This file is sound and must add nothing to the output, which is compared whole below.
    WriteFileBytes(content / "Prefab/Box.json", R"({"kind": "template", "root": {"name": "Box", "position": [1, 2]}})");
    WriteFileBytes(content / "Prefab/Broken.json", R"({"kind": "template", "root": {"name": "Broken", "components": [{"type": "Ghost"}]}})");

    GameRun broken = RunGame(folder, {"--check-content", content.string()});
    EXPECT_EQ(broken.exitCode, 1);
    // A fault is named by its file, then by the path to the value inside the JSON: component 0 of
    // the root, its type.
    EXPECT_EQ(broken.out, "Prefab/Broken.json:/root/components/0/type: unknown component type 'Ghost'\n");

    // Only the faulty file is rewritten, so the change from 1 to 0 comes from this edit alone.
    WriteFileBytes(content / "Prefab/Broken.json", R"({"kind": "template", "root": {"name": "Fixed"}})");
    GameRun fixed = RunGame(folder, {"--check-content", content.string()});
    EXPECT_EQ(fixed.exitCode, 0);
    EXPECT_EQ(fixed.out, "");

    GameRun missing = RunGame(folder, {"--check-content", (folder / "nowhere").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("cannot read the content folder"), std::string::npos) << missing.out;
}

TEST(GameCommandLineTest, DumpAnalyticsPrintsTheStoredEventsOldestFirst) {
    TempFolder folder;
    const fs::path file = folder / "analytics.sqlite";
    auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(1709618828009));
    {
        // The store asks this function for the time, and it reads `now` by reference, so moving
        // `now` moves the store's clock. The first event is at 06:07:08.009 and 90 seconds later
        // gives 06:08:38.009 for the second. The block around the store closes it before the game
        // opens the file.
        auto store = tarn::LocalEventStore::Open(file, [&] { return now; });
        store->LogEvent("level_start", {{"level", 3.0}, {"pack", std::string("forest")}});
        now += std::chrono::seconds(90);
        store->LogEvent("level_end");
    }
    GameRun run = RunGame(folder, {"--dump-analytics", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The milliseconds are kept, the level stays a floating-point 3.0, and an event without
    // parameters still prints an empty object.
    EXPECT_EQ(run.out,
              "{\"time\":\"2024-03-05T06:07:08.009Z\",\"name\":\"level_start\",\"params\":{\"level\":3.0,\"pack\":\"forest\"}}\n"
              "{\"time\":\"2024-03-05T06:08:38.009Z\",\"name\":\"level_end\",\"params\":{}}\n");
}

TEST(GameCommandLineTest, DumpAnalyticsOfAnUnreadableFileFailsAndLeavesItAlone) {
    struct Case {
        std::string name;
        std::string bytes;  // empty: no file at all
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"garbage.sqlite", std::string(4096, 'x'), "file is not a database"},
        {"missing.sqlite", "", "no such file"},
    };
    TempFolder folder;
    // A sound database of the wrong kind, used after the loop: it opens as SQLite but holds no
    // events.
    tarn::PreferenceStore::Open(folder / "prefs.sqlite")->SetInt("level", 4);
    for (const auto& c : cases) {
        const fs::path file = folder / c.name;
        if (!c.bytes.empty()) WriteFileBytes(file, c.bytes);
        GameRun run = RunGame(folder, {"--dump-analytics", file.string()});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, "cannot read analytics file " + file.string() + ": " + c.reason + "\n");
        // The garbage must read back as the same 4096 bytes. For the missing file both sides are
        // empty.
        EXPECT_EQ(fs::exists(file) ? ReadFileBytes(file) : "", c.bytes) << c.name;
    }
    GameRun prefs = RunGame(folder, {"--dump-analytics", (folder / "prefs.sqlite").string()});
    EXPECT_EQ(prefs.exitCode, 1);
    EXPECT_NE(prefs.err.find("not an analytics event store"), std::string::npos) << prefs.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename().string());
    // A dump only reads, so it must not set a file it cannot use aside under a new name.
    for (const auto& name : names) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
}

TEST(GameCommandLineTest, StoresGoWhereTheOptionsSay) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> created;
    };
    // In the second case only the preference file is named, and the events go beside it. The
    // folders mine and events do not exist beforehand, so the game has to make them.
    const std::vector<Case> cases = {
        {{}, {"data/tarn/prefs.sqlite", "data/tarn/analytics.sqlite"}},
        {{"--prefs", "{}/mine/prefs.sqlite"}, {"mine/prefs.sqlite", "mine/analytics.sqlite"}},
        {{"--prefs", "{}/p.sqlite", "--analytics", "{}/events/a.sqlite"}, {"p.sqlite", "events/a.sqlite"}},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that a file left by one cannot satisfy the next.
        TempFolder folder;
        std::vector<std::string> args = {"--headless", "--frames", "2"};
        // The argument is a copy because the placeholder is replaced in it. Only the first one is
        // replaced, which is enough for the arguments above.
        for (std::string arg : c.args) {
            if (auto at = arg.find("{}"); at != std::string::npos) arg.replace(at, 2, folder.Path().string());
            args.push_back(arg);
        }
        GameRun run = RunGame(folder, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        for (const auto& created : c.created) EXPECT_TRUE(fs::exists(folder / created)) << created;
    }
}

TEST(GameCommandLineTest, ACommandLineThatCannotRunGetsOneLineAndExitsTwo) {
    struct Case {
        std::vector<std::string> args;  // "{}" stands for the test's folder
        std::string line;
    };
    // Several values sit just past a limit: 4294967296 is one more than the largest 32-bit
    // unsigned number, and 1e999 is too large for a double. The path with x/.. shows that the two
    // store paths are compared after they are simplified, since both come out as one.sqlite in the
    // test's folder.
    const std::vector<Case> cases = {
        {{"--content", "{}/nowhere"}, "--content: the folder '{}/nowhere' does not exist"},
        {{"--content", "{}/file"}, "--content: '{}/file' is not a folder"},
        {{"--seconds", "abc"}, "--seconds: expected a number of seconds, 0 or more, got 'abc'"},
        {{"--seconds", "1e999"}, "--seconds: expected a number of seconds, 0 or more, got '1e999'"},
        {{"--frames", "2.5"}, "--frames: the number of frames must be a whole number of 0 or more, got '2.5'"},
        {{"--seed", "x1"}, "--seed: the seed must be a whole number of 0 or more, got 'x1'"},
        {{"--seed", "4294967296"}, "--seed: the seed must be at most 4294967295, got '4294967296'"},
        {{"--autoplay", "--wrong-rate", "1.5"}, "--wrong-rate: expected a chance from 0 to 1, got '1.5'"},
        {{"--script", "{}"}, "--script: '{}' is a folder, not a script file"},
        {{"--script", "{}/none.txt"}, "--script: the file '{}/none.txt' does not exist"},
        {{"--bogus"}, "The following argument was not expected: --bogus"},
        {{"--levels", "3"}, "--levels requires --autoplay"},
        // Each store would set the other's file aside as damaged.
        {{"--prefs", "{}/x/../one.sqlite", "--analytics", "{}/one.sqlite"},
         "--prefs and --analytics name one file, '{}/one.sqlite'; each store needs a file of its own"},
        {{"--prefs", "{}/analytics.sqlite"},
         "--prefs: '{}/analytics.sqlite' is where the analytics events go by default (analytics.sqlite beside the "
         "preference file); name the preference file otherwise, or the events' file with --analytics"},
    };
    TempFolder folder;
    WriteFileBytes(folder / "file", "not a folder");
    // Replaces every placeholder, as an expected line may hold more than one. The search starts
    // again from the front each time, so the folder's own path must not contain the placeholder.
    auto fill = [&](std::string text) {
        for (auto at = text.find("{}"); at != std::string::npos; at = text.find("{}")) text.replace(at, 2, folder.Path().string());
        return text;
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless"};
        for (const std::string& arg : c.args) args.push_back(fill(arg));
        GameRun run = RunGame(folder, args);
        EXPECT_EQ(run.exitCode, 2) << c.line;
        EXPECT_EQ(run.err, fill(c.line) + " (see --help)\n");
        EXPECT_EQ(run.out, "") << c.line;
    }
    // The clashing options must be refused before either store is opened, so neither file may
    // exist.
    EXPECT_FALSE(fs::exists(folder / "one.sqlite"));
    EXPECT_FALSE(fs::exists(folder / "analytics.sqlite"));
}

TEST(GameCommandLineTest, ASceneThatDoesNotLoadEndsTheRunWithItsFaults) {
    TempFolder folder;
    const fs::path content = folder / "content";
    // The whole content is copied so that the home scene is the only thing that differs from the
    // shipped game.
    fs::copy(TARN_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    // The loading screen loads the home scene, cut short in the middle of an array. (A scene whose
    // elements are faulty still loads without them; one that cannot be read at all cannot.)
    std::string home = ReadFileBytes(content / "Scenes/Home.json");
    const std::size_t cut = home.find("\"roots\"");
    ASSERT_NE(cut, std::string::npos);
    // Keeps the text up to and including the bracket that opens the array. For a text starting
    // {"roots": [ the bracket is at index 10, so 11 characters stay and the parser meets the end
    // of the input inside the array.
    home.resize(home.find('[', cut) + 1);
    WriteFileBytes(content / "Scenes/Home.json", home);

    GameRun run = RunGame(folder, {"--headless", "--seconds", "30", "--content", content.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The leading line break checks that the fault starts a line of its own.
    EXPECT_NE(run.err.find("\nScenes/Home.json:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("unexpected end of input"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\nthe run stops: scene 'Home' did not load from " + content.string() + " (Scenes/Home.json)\n"),
              std::string::npos)
        << run.err;
    // The run must stop at the failed scene rather than play out its 30 seconds.
    EXPECT_EQ(run.out.find("30.00 s of game time"), std::string::npos) << run.out;
}
