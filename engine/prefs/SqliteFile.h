#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/prefs/SqliteStatement.h"

struct sqlite3;

namespace tarn {

// Wall time for names and records; passed in so that tests step it. Empty means the system clock.
using WallClock = std::function<std::chrono::system_clock::time_point()>;

std::chrono::system_clock::time_point WallNow(const WallClock& clock);

// `time` in UTC through strftime's `format`.
std::string FormatUtc(std::chrono::system_clock::time_point time, const char* format);

// What makes a file one of this store's files.
struct SqliteSchema {
    std::string_view owner;  // names the store in log lines
    std::int32_t applicationId = 0;
    int version = 1;
    std::string_view create;  // run once on a new file
    std::string_view probe;   // prepares only where the expected tables and columns exist
};

struct SqliteCheckpointPolicy {
    int afterWrites = 256;
    std::chrono::milliseconds interval{2000};
    // Under writes that never pause, a checkpoint never catches up with the log, so the log would
    // grow without end: past this size a checkpoint waits for the writer, copies everything and
    // restarts the log from its start, and the log file is cut back to this size.
    std::int64_t walLimitBytes = 4 << 20;
};

// The SQLite file under a store: one connection in WAL mode for the store's statements, with the
// WAL copied back into the database by a background thread on its own connection, so that a
// write seldom waits for a checkpoint. A file that is not a readable store is set aside, never
// deleted, and the store starts empty; a file stamped by another store or program is left alone.
// A file that cannot be written is read into memory. Where no file can be kept the store lives in
// memory. Instances of the game opening one file at once wait for each other.
class SqliteFile {
public:
    static std::unique_ptr<SqliteFile> Open(const std::filesystem::path& file, const SqliteSchema& schema,
                                            const WallClock& clock = {}, SqliteCheckpointPolicy policy = {});
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;
    ~SqliteFile();

    sqlite3* Connection() const { return _connection; }
    const std::filesystem::path& File() const { return _file; }
    bool InMemory() const { return _inMemory; }
    std::string LastError() const;

    // Steps a write. A failure is logged, naming `what` and the file, once until a write succeeds again:
    // a full disk must not flood the log every frame.
    bool Commit(SqliteStatement::Run& run, std::string_view what);
    // The same, `what` naming a thing called `name`: "event 'level_01_1'"; the message is put
    // together only when it is logged.
    bool Commit(SqliteStatement::Run& run, std::string_view what, std::string_view name);

    // Renames `file` (and its -wal and -shm companions) to `<file>.corrupt-<YYYYMMDD-HHMMSS>` in
    // UTC, with a number added if that name is taken. Returns the new path, or empty with `error` set.
    static std::filesystem::path MoveAside(const std::filesystem::path& file,
                                           std::chrono::system_clock::time_point now, std::error_code& error);

private:
    SqliteFile(sqlite3* connection, std::filesystem::path file, std::string_view owner, bool inMemory);
    static std::unique_ptr<SqliteFile> OpenReadOnly(const std::filesystem::path& file, const SqliteSchema& schema);
    static std::unique_ptr<SqliteFile> OpenInMemory(const std::filesystem::path& file,
                                                    const SqliteSchema& schema, std::string_view reason);
    bool Commit(SqliteStatement::Run& run, std::string_view what, const std::string_view* name);
    void NoteWrite();
    void StartCheckpoints(SqliteCheckpointPolicy policy);
    void RunCheckpoints();
    // SQLite's WAL hook on the writing connection: sees the log's size after each commit.
    static int HearCommit(void* context, sqlite3* connection, const char* database, int logFrames);
    void Checkpoint();

    sqlite3* _connection = nullptr;
    std::filesystem::path _file;
    std::string _owner;
    bool _inMemory = false;
    bool _writesFailing = false;

    sqlite3* _checkpointConnection = nullptr;
    SqliteCheckpointPolicy _policy;
    std::int64_t _frameBytes = 4096 + 24;
    std::mutex _mutex;
    std::condition_variable _wake;
    int _pendingWrites = 0;
    bool _logPastLimit = false;
    bool _stopping = false;
    std::thread _checkpointer;
};

}  // namespace tarn
