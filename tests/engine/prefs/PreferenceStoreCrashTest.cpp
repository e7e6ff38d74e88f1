#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

extern char** environ;

using tarn::testing::TempFolder;

namespace {

// The store's log is held to this size (the writer may pass it by what it writes while a checkpoint
// is on its way, up to twice the limit before a write waits for one).
constexpr std::int64_t kWalLimit = 256 * 1024;

// Starts the writer, kills it once it has reported `killAfter` sets, and returns the last index
// it reported complete (every line it printed has been read by then), or -1. `largestLog` is the
// largest size of the store's log seen while it wrote.
int RunWriterAndKill(const std::filesystem::path& file, const std::string& prefix, int killAfter,
                     std::uintmax_t& largestLog) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string tool = std::string(TARN_TOOLS_DIR) + "/tool_prefs_writer";
    std::string fileArg = file.string(), prefixArg = prefix, limitArg = std::to_string(kWalLimit);
    char* argv[] = {const_cast<char*>(tool.c_str()), fileArg.data(), prefixArg.data(), limitArg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        ADD_FAILURE() << "cannot start " << tool;
        return -1;
    }

    int last = -1, lines = 0;
    std::string pending;
    char buffer[4096];
    bool killed = false;
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<std::size_t>(got));
        std::error_code missing;
        const std::uintmax_t logSize = std::filesystem::file_size(file.string() + "-wal", missing);
        if (!missing) largestLog = std::max(largestLog, logSize);
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            last = std::stoi(pending.substr(0, end));
            ++lines;
        }
        if (!killed && lines >= killAfter) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
    return last;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

TEST(PreferenceStoreCrashTest, KilledWriterLosesNoCompletedSet) {
    TempFolder folder;
    const auto file = folder / "prefs.sqlite";
    const int killAfter[] = {300, 1500, 4000};
    int last[3];
    for (int round = 0; round < 3; ++round) {
        std::uintmax_t largestLog = 0;
        last[round] = RunWriterAndKill(file, "round" + std::to_string(round) + ".", killAfter[round], largestLog);
        ASSERT_GE(last[round], killAfter[round] - 1);
        // A log that never restarts holds every set: megabytes by the last round.
        EXPECT_LE(largestLog, static_cast<std::uintmax_t>(2 * kWalLimit + 64 * 1024)) << "round " << round;
    }

    EXPECT_EQ(IntegrityCheck(file), "ok");
    tarn::Log::ClearEntries();
    auto store = tarn::PreferenceStore::Open(file);
    EXPECT_FALSE(tarn::Log::Contains("not a readable store"));
    for (int round = 0; round < 3; ++round) {
        const std::string prefix = "round" + std::to_string(round) + ".";
        int missing = 0;
        for (int i = 0; i <= last[round]; ++i)
            missing += store->GetInt(prefix + std::to_string(i), -1) != i;
        EXPECT_EQ(missing, 0) << "round " << round << ", sets 0 to " << last[round];
    }
}

}  // namespace
