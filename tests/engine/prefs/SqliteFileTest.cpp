/*
 * Opens real SQLite files through PreferenceStore and LocalEventStore under awkward conditions: a
 * file of the other store, several processes starting at once, a lock held elsewhere, missing
 * write permission and writes without a pause. Each test prepares the file, opens a store on it,
 * and judges the outcome by the log entries, by InMemory or by the bytes on disk. Two helpers
 * bring in other processes: one spawns openers and collects their exit codes, the other runs a
 * check as an ordinary user. Log entries are cleared just before the opening under test, as the
 * counts are exact.
 */
#include "engine/prefs/SqliteFile.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/analytics/LocalEventStore.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace tarn;
using namespace std::chrono;
using tarn::testing::ReadFileBytes;
using tarn::testing::TempFolder;

namespace {

std::vector<std::string> EntriesAt(LogLevel level) {
    std::vector<std::string> found;
    for (const LogEntry& entry : Log::Entries()) {
        if (entry.level == level) found.push_back(entry.text);
    }
    return found;
}

// The order of a directory iterator is unspecified, so comparing this with a list is sound just
// for a folder with a single entry, as below.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(SqliteFileTest, AFileOfTheOtherStoreIsLeftAsItIs) {
    struct Case {
        const char* name;
        bool eventsInPrefsFile;  // else prefs opened on the events' file
    };
    for (const Case c : {Case{"events opened on the preference file", true}, Case{"prefs opened on the events' file", false}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "store.sqlite";
        if (c.eventsInPrefsFile) {
            PreferenceStore::Open(file)->SetInt("level", 4);
        } else {
            LocalEventStore::Open(file)->LogEvent("level_04_1");
        }
        // Both stores above were temporaries and are closed by now, so this is the complete file
        // before the wrong store meets it.
        const std::string bytes = ReadFileBytes(file);
        Log::ClearEntries();
        bool inMemory = false;
        if (c.eventsInPrefsFile) {
            auto events = LocalEventStore::Open(file);
            events->LogEvent("kept for this run");
            inMemory = events->InMemory();
        } else {
            auto prefs = PreferenceStore::Open(file);
            prefs->SetInt("level", 1);
            inMemory = prefs->InMemory();
        }
        EXPECT_TRUE(inMemory);
        const std::vector<std::string> errors = EntriesAt(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string() + " (it belongs to another store or program (application id "), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find("left it as it is"), std::string::npos) << errors[0];
        EXPECT_TRUE(EntriesAt(LogLevel::Warning).empty());
        EXPECT_TRUE(ReadFileBytes(file) == bytes) << "the other store's file changed";
        // A lone name shows that no log file was left behind and that no copy was set aside.
        EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"store.sqlite"});
        if (c.eventsInPrefsFile) {
            // The rightful store still opens the file and finds its value.
            EXPECT_EQ(PreferenceStore::Open(file)->GetInt("level"), 4);
        }
    }
}

// Starts `count` openers of both stores in `folder` that wait for the same moment; their exit codes.
std::vector<int> OpenAtOnce(const fs::path& folder, int count, std::vector<std::string>& outputs) {
    const std::string tool = std::string(TARN_TOOLS_DIR) + "/tool_store_opener";
    // The moment lies 150 ms ahead, to give all the processes time to start before any of them
    // opens a file. It is passed as nanoseconds since the epoch.
    const auto start = system_clock::now() + milliseconds(150);
    const std::string startText = std::to_string(duration_cast<nanoseconds>(start.time_since_epoch()).count());
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        // The output goes beside the folder, as in round0.out2, and not into it, so that
        // redirecting it does not depend on the folder having been created.
        const fs::path out = folder.string() + ".out" + std::to_string(i);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // argv needs writable strings, and these have to live until posix_spawn returns.
        std::string folderArg = folder.string(), startArg = startText, idArg = std::to_string(i);
        char* argv[] = {const_cast<char*>(tool.c_str()), folderArg.data(), startArg.data(), idArg.data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ), 0) << tool;
        posix_spawn_file_actions_destroy(&actions);
        children.push_back(pid);
    }
    std::vector<int> codes;
    for (std::size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        // All the children are already running, so waiting for them in order delays none. It also
        // keeps codes and outputs in step with the ids that were passed.
        waitpid(children[i], &status, 0);
        // A child ended by a signal has no exit status and counts as -1, which no caller can
        // mistake for success.
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        outputs.push_back(ReadFileBytes(folder.string() + ".out" + std::to_string(i)));
    }
    return codes;
}

TEST(SqliteFileTest, InstancesStartingTogetherOnNewStoresAllGetTheFiles) {
    TempFolder root;
    constexpr int kRounds = 12, kInstances = 4;
    for (int round = 0; round < kRounds; ++round) {
        // A new name each round, so every round begins with no files and repeats the race to
        // create them.
        const fs::path folder = root / ("round" + std::to_string(round));
        std::vector<std::string> outputs;
        const std::vector<int> codes = OpenAtOnce(folder, kInstances, outputs);
        for (int i = 0; i < kInstances; ++i) EXPECT_EQ(codes[i], 0) << "round " << round << ": " << outputs[i];
        auto prefs = PreferenceStore::Open(folder / "prefs.sqlite");
        for (int i = 0; i < kInstances; ++i) EXPECT_TRUE(prefs->HasKey("opened" + std::to_string(i))) << "round " << round;
        // One event from each of the 4 instances: a smaller number would mean that one of them
        // lost its event, a larger one that an event was stored twice.
        EXPECT_EQ(LocalEventStore::Open(folder / "analytics.sqlite")->ReadAll().size(), std::size_t{kInstances});
    }
}

TEST(SqliteFileTest, AFileLockedForLongerThanTheOpenWaitsGivesTheRealReason) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    // Another program's write holds a new file, set to a write-ahead log but with no tables yet.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, so the lock is
    // in place before the store opens.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::ClearEntries();
    auto store = PreferenceStore::Open(file);
    // Released after Open has returned, so the lock outlasts all of its tries.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->InMemory());
    const std::vector<std::string> errors = EntriesAt(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "PreferenceStore: cannot keep " + file.string() +
                             " (still locked by another program after 8 tries (database is locked)); values are kept "
                             "in memory only until the game closes");
}

// Runs `check` where the store's files cannot be written: as root, in a child that drops to an
// ordinary user (root writes anything). Returns what `check` returned, or why it could not run.
std::string AsOrdinaryUser(const std::function<std::string()>& check) {
    // An ordinary user is already bound by file permissions, so the check can run in this process.
    if (geteuid() != 0) return check();
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    // The child works on a copy of the memory: log entries and failed expectations there never
    // reach the parent. That is why a check reports its findings as a string, which comes back
    // through the pipe.
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        // The group has to go first, because a process that has given up root may no longer change
        // it.
        std::string result = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot become an ordinary user";
        ssize_t ignored = write(ends[1], result.data(), result.size());
        (void)ignored;
        // Ends the child without running exit handlers or flushing buffers copied from the parent;
        // returning instead would carry on with the test in two processes.
        _exit(0);
    }
    // While the parent held its own write end open, read would never report the end of the data.
    close(ends[1]);
    std::string result;
    char buffer[512];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return result;
}

TEST(SqliteFileTest, AReadOnlyStoreIsReadAndSaysOnceThatChangesAreNotSaved) {
    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
    };
    // Without write permission on the folder, SQLite cannot create its log files beside the
    // database; without it on the file, the database itself cannot be changed.
    for (const Case c : {Case{"read-only folder", 0555, 0666}, Case{"read-only file", 0777, 0444}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "prefs.sqlite";
        {
            auto store = PreferenceStore::Open(file);
            store->SetInt("level", 4);
            store->SetInt("sound", 0);
        }
        const std::string bytes = ReadFileBytes(file);
        // The modes are set after the store has closed, since creating and filling the file needs
        // write access.
        chmod(file.c_str(), c.fileMode);
        chmod(folder.Path().c_str(), c.folderMode);
        const std::string result = AsOrdinaryUser([&]() -> std::string {
            Log::ClearEntries();
            auto store = PreferenceStore::Open(file);
            std::string faults;
            if (store->GetInt("level") != 4) faults += "level not read; ";
            store->SetInt("sound", 1);
            if (store->GetInt("sound") != 1) faults += "a change is not seen in this run; ";
            const std::vector<std::string> warnings = EntriesAt(LogLevel::Warning);
            const std::string expected =
                "PreferenceStore: " + file.string() + " is read-only: what it holds is read, but changes will not be saved";
            if (warnings != std::vector<std::string>{expected}) {
                faults += "warnings:";
                for (const auto& warning : warnings) faults += " [" + warning + "]";
            }
            for (const auto& error : EntriesAt(LogLevel::Error)) faults += " error: " + error;
            return faults;
        });
        // Gives the owner write access again, so that the folder's contents can be removed.
        chmod(folder.Path().c_str(), 0700);
        EXPECT_EQ(result, "");
        EXPECT_TRUE(ReadFileBytes(file) == bytes) << "the read-only file changed";
        // The 1 set in the read-only run was seen there but never saved, so the file still gives
        // 0.
        EXPECT_EQ(PreferenceStore::Open(file)->GetInt("sound", -1), 0);
    }
}

TEST(SqliteFileTest, TheLogStaysNearItsLimitUnderWritesThatNeverPause) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    const SqliteCheckpointPolicy policy{.afterWrites = 16, .interval = milliseconds(50), .walLimitBytes = 256 * 1024};
    auto store = PreferenceStore::Open(file, {}, policy);
    std::uintmax_t largest = 0;
    for (int i = 0; i < 6000; ++i) {
        // The 6000 writes go round 500 keys, so the live text stays at 300000 bytes while 3.6
        // million bytes of it pass through the log.
        store->SetString("key" + std::to_string(i % 500), std::string(600, static_cast<char>('a' + i % 26)));
        std::error_code missing;
        // The error_code overload does not throw when there is no log file; that sample is
        // skipped.
        const std::uintmax_t logSize = fs::file_size(file.string() + "-wal", missing);
        if (!missing) largest = std::max(largest, logSize);
    }
    // Without a restart the log holds every write, megabytes of it; it may pass the limit by what
    // is written while a checkpoint is on its way, up to twice the limit before a write waits.
    EXPECT_LE(largest, 2u * 256 * 1024 + 64 * 1024);
    EXPECT_EQ(store->GetString("key7").size(), 600u);
}

}  // namespace
