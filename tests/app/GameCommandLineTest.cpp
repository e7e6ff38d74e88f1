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
    WriteFileBytes(content / "Prefab/Box.json", R"({"kind": "template", "root": {"name": "Box", "position": [1, 2]}})");
    WriteFileBytes(content / "Prefab/Broken.json", R"({"kind": "template", "root": {"name": "Broken", "components": [{"type": "Ghost"}]}})");

    GameRun broken = RunGame(folder, {"--check-content", content.string()});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out, "Prefab/Broken.json:/root/components/0/type: unknown component type 'Ghost'\n");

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
        auto store = tarn::LocalEventStore::Open(file, [&] { return now; });
        store->LogEvent("level_start", {{"level", 3.0}, {"pack", std::string("forest")}});
        now += std::chrono::seconds(90);
        store->LogEvent("level_end");
    }
    GameRun run = RunGame(folder, {"--dump-analytics", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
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
    tarn::PreferenceStore::Open(folder / "prefs.sqlite")->SetInt("level", 4);
    for (const auto& c : cases) {
        const fs::path file = folder / c.name;
        if (!c.bytes.empty()) WriteFileBytes(file, c.bytes);
        GameRun run = RunGame(folder, {"--dump-analytics", file.string()});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, "cannot read analytics file " + file.string() + ": " + c.reason + "\n");
        EXPECT_EQ(fs::exists(file) ? ReadFileBytes(file) : "", c.bytes) << c.name;
    }
    GameRun prefs = RunGame(folder, {"--dump-analytics", (folder / "prefs.sqlite").string()});
    EXPECT_EQ(prefs.exitCode, 1);
    EXPECT_NE(prefs.err.find("not an analytics event store"), std::string::npos) << prefs.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename().string());
    for (const auto& name : names) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
}

TEST(GameCommandLineTest, StoresGoWhereTheOptionsSay) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> created;
    };
    const std::vector<Case> cases = {
        {{}, {"data/tarn/prefs.sqlite", "data/tarn/analytics.sqlite"}},
        {{"--prefs", "{}/mine/prefs.sqlite"}, {"mine/prefs.sqlite", "mine/analytics.sqlite"}},
        {{"--prefs", "{}/p.sqlite", "--analytics", "{}/events/a.sqlite"}, {"p.sqlite", "events/a.sqlite"}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        std::vector<std::string> args = {"--headless", "--frames", "2"};
        for (std::string arg : c.args) {
            if (auto at = arg.find("{}"); at != std::string::npos) arg.replace(at, 2, folder.Path().string());
            args.push_back(arg);
        }
        GameRun run = RunGame(folder, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        for (const auto& created : c.created) EXPECT_TRUE(fs::exists(folder / created)) << created;
    }
}
