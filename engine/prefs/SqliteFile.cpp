#include "engine/prefs/SqliteFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>

#include "engine/core/Log.h"

namespace tarn {

namespace {

namespace fs = std::filesystem;

enum class OpenOutcome { Ready, Unreadable, Failed };

bool IsCorruption(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// quick_check reports over several lines; a log line stays one line.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > 200)
        text = text.substr(0, 200) + "...";
    return text;
}

// Runs fixed SQL and keeps the first column of its first row as text.
int QueryText(sqlite3* connection, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            const auto* value = sqlite3_column_text(statement, 0);
            text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        }
        if (code == SQLITE_ROW || code == SQLITE_DONE)
            code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return code;
}

int CreateSchema(sqlite3* connection, const SqliteSchema& schema) {
    const std::string sql = "BEGIN IMMEDIATE;" + std::string(schema.create) +
                            ";PRAGMA application_id=" + std::to_string(schema.applicationId) +
                            ";PRAGMA user_version=" + std::to_string(schema.version) + ";COMMIT;";
    int code = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK && !sqlite3_get_autocommit(connection)) {
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return code;
}

// Checks that an open file is a readable store of this schema, then sets the connection up.
OpenOutcome PrepareFile(sqlite3* connection, const fs::path& file, const SqliteSchema& schema,
                        std::string& fault) {
    auto failed = [&](int code) {
        fault = sqlite3_errmsg(connection);
        return IsCorruption(code) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
    };
    if (sqlite3_db_readonly(connection, "main") == 1) {
        fault = "the file is read-only";
        return OpenOutcome::Failed;
    }
    std::string check, tables, applicationId, version;
    if (int code = QueryText(connection, "PRAGMA quick_check", check); code != SQLITE_OK)
        return failed(code);
    if (check != "ok") {
        fault = "quick_check: " + OneLine(check);
        return OpenOutcome::Unreadable;
    }
    if (int code = QueryText(connection, "SELECT count(*) FROM sqlite_master", tables); code != SQLITE_OK)
        return failed(code);
    if (int code = QueryText(connection, "PRAGMA application_id", applicationId); code != SQLITE_OK)
        return failed(code);
    if (int code = QueryText(connection, "PRAGMA user_version", version); code != SQLITE_OK)
        return failed(code);
    const bool fresh = tables == "0";
    if (!fresh) {
        if (applicationId != std::to_string(schema.applicationId) ||
            version != std::to_string(schema.version)) {
            fault = "not a " + std::string(schema.owner) + " file: application id " + applicationId +
                    ", version " + version;
            return OpenOutcome::Unreadable;
        }
        sqlite3_stmt* probe = nullptr;
        int code = sqlite3_prepare_v2(connection, schema.probe.data(), static_cast<int>(schema.probe.size()),
                                      &probe, nullptr);
        sqlite3_finalize(probe);
        if (code != SQLITE_OK) {
            fault = std::string("unexpected tables: ") + sqlite3_errmsg(connection);
            return code == SQLITE_ERROR || IsCorruption(code) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
        }
    }

    std::string journal;
    if (int code = QueryText(connection, "PRAGMA journal_mode=WAL", journal); code != SQLITE_OK)
        return failed(code);
    if (journal != "wal") {
        Log::Warning(std::string(schema.owner) + ": " + file.string() +
                     " cannot use a write-ahead log (journal mode " + journal +
                     "); every write waits for the disk");
    }
    // With a write-ahead log, synchronous=NORMAL writes a commit into the log without waiting for
    // the disk: the commit survives a crash of the process (the kernel holds the written pages)
    // and the file never corrupts; only a power cut can undo the last commits before a checkpoint.
    // Checkpoints run on our own thread, never inside a write.
    if (int code = sqlite3_exec(connection, "PRAGMA synchronous=NORMAL;PRAGMA wal_autocheckpoint=0", nullptr,
                                nullptr, nullptr);
        code != SQLITE_OK) {
        return failed(code);
    }
    if (fresh) {
        if (int code = CreateSchema(connection, schema); code != SQLITE_OK)
            return failed(code);
    }
    return OpenOutcome::Ready;
}

OpenOutcome OpenOnDisk(const fs::path& file, const SqliteSchema& schema, sqlite3*& connection,
                       std::string& fault) {
    connection = nullptr;
    // Each connection is used by one thread only, so it needs no mutex of its own.
    int code = sqlite3_open_v2(file.c_str(), &connection,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    OpenOutcome outcome = OpenOutcome::Failed;
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(connection, 250);
        outcome = PrepareFile(connection, file, schema, fault);
    } else {
        fault = connection != nullptr ? sqlite3_errmsg(connection) : "out of memory";
    }
    if (outcome != OpenOutcome::Ready) {
        sqlite3_close_v2(connection);
        connection = nullptr;
    }
    return outcome;
}

const char* const kCompanions[] = {"-wal", "-shm"};

}  // namespace

std::chrono::system_clock::time_point WallNow(const WallClock& clock) {
    return clock ? clock() : std::chrono::system_clock::now();
}

std::string FormatUtc(std::chrono::system_clock::time_point time, const char* format) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, format, &utc));
}

SqliteFile::SqliteFile(sqlite3* connection, std::filesystem::path file, std::string_view owner, bool inMemory)
    : _connection(connection), _file(std::move(file)), _owner(owner), _inMemory(inMemory) {}

std::unique_ptr<SqliteFile> SqliteFile::Open(const std::filesystem::path& file, const SqliteSchema& schema,
                                             const WallClock& clock, SqliteCheckpointPolicy policy) {
    std::error_code error;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), error);
    if (error)
        return OpenInMemory(file, schema, "cannot create its folder: " + error.message());

    std::string fault;
    sqlite3* connection = nullptr;
    OpenOutcome outcome = OpenOnDisk(file, schema, connection, fault);
    if (outcome == OpenOutcome::Unreadable) {
        const fs::path aside = MoveAside(file, WallNow(clock), error);
        if (error) {
            return OpenInMemory(
                file, schema,
                "not a readable store (" + fault + ") and it cannot be moved aside: " + error.message());
        }
        Log::Warning(std::string(schema.owner) + ": " + file.string() + " is not a readable store (" + fault +
                     "); moved it to " + aside.string() + " and started empty");
        outcome = OpenOnDisk(file, schema, connection, fault);
    }
    if (outcome != OpenOutcome::Ready)
        return OpenInMemory(file, schema, fault);

    std::unique_ptr<SqliteFile> result(new SqliteFile(connection, file, schema.owner, false));
    result->StartCheckpoints(policy);
    return result;
}

std::unique_ptr<SqliteFile> SqliteFile::OpenInMemory(const std::filesystem::path& file,
                                                     const SqliteSchema& schema, std::string_view reason) {
    Log::Error(std::string(schema.owner) + ": cannot keep " + file.string() + " (" + std::string(reason) +
               "); values are kept in memory only until the game closes");
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(":memory:", &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        CreateSchema(connection, schema) != SQLITE_OK) {
        Log::Error(std::string(schema.owner) +
                   ": cannot set up a store in memory either; values are not kept");
    }
    return std::unique_ptr<SqliteFile>(new SqliteFile(connection, file, schema.owner, true));
}

SqliteFile::~SqliteFile() {
    if (_checkpointer.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        _checkpointer.join();
    }
    sqlite3_close_v2(_checkpointConnection);
    sqlite3_close_v2(_connection);
}

std::string SqliteFile::LastError() const {
    return _connection != nullptr ? sqlite3_errmsg(_connection) : "no connection";
}

bool SqliteFile::Commit(SqliteStatement::Run& run, std::string_view what) { return Commit(run, what, nullptr); }

bool SqliteFile::Commit(SqliteStatement::Run& run, std::string_view what, std::string_view name) {
    return Commit(run, what, &name);
}

bool SqliteFile::Commit(SqliteStatement::Run& run, std::string_view what, const std::string_view* name) {
    if (run.Step() == SQLITE_DONE) {
        _writesFailing = false;
        NoteWrite();
        return true;
    }
    if (!_writesFailing) {
        std::string thing(what);
        if (name) thing += " '" + std::string(*name) + "'";
        Log::Error(_owner + ": cannot write " + thing + " to " + _file.string() + ": " + LastError());
    }
    _writesFailing = true;
    return false;
}

void SqliteFile::NoteWrite() {
    if (!_checkpointer.joinable())
        return;
    bool due;
    {
        std::lock_guard lock(_mutex);
        due = ++_pendingWrites >= _policy.afterWrites;
    }
    if (due)
        _wake.notify_one();
}

void SqliteFile::StartCheckpoints(SqliteCheckpointPolicy policy) {
    _policy = policy;
    _policy.afterWrites = std::max(1, _policy.afterWrites);
    // Until a connection has read the file it does not know the file is in WAL mode, and its
    // checkpoints silently do nothing.
    std::string journal;
    if (sqlite3_open_v2(_file.c_str(), &_checkpointConnection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        QueryText(_checkpointConnection, "PRAGMA journal_mode", journal) != SQLITE_OK) {
        Log::Warning(_owner + ": no background checkpoints for " + _file.string() + " (" +
                     sqlite3_errmsg(_checkpointConnection) + "); writes copy the log back as it grows");
        sqlite3_close_v2(_checkpointConnection);
        _checkpointConnection = nullptr;
        sqlite3_exec(_connection, "PRAGMA wal_autocheckpoint=1000", nullptr, nullptr, nullptr);
        return;
    }
    _checkpointer = std::thread([this] { RunCheckpoints(); });
}

void SqliteFile::RunCheckpoints() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        _wake.wait_for(lock, _policy.interval,
                       [this] { return _stopping || _pendingWrites >= _policy.afterWrites; });
        if (_pendingWrites == 0)
            continue;
        _pendingWrites = 0;
        lock.unlock();
        Checkpoint();
        lock.lock();
    }
    lock.unlock();
    Checkpoint();
}

void SqliteFile::Checkpoint() {
    // PASSIVE copies what no reader still needs and never blocks the writing connection.
    const int code = sqlite3_wal_checkpoint_v2(_checkpointConnection, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                               nullptr, nullptr);
    if (code != SQLITE_OK && code != SQLITE_BUSY) {
        Log::Warning(_owner + ": checkpoint of " + _file.string() +
                     " failed: " + sqlite3_errmsg(_checkpointConnection));
    }
}

std::filesystem::path SqliteFile::MoveAside(const std::filesystem::path& file,
                                            std::chrono::system_clock::time_point now,
                                            std::error_code& error) {
    error.clear();
    const std::string base = file.string() + ".corrupt-" + FormatUtc(now, "%Y%m%d-%H%M%S");
    fs::path aside = base;
    for (int number = 2; fs::exists(aside, error) && !error; ++number)
        aside = base + "-" + std::to_string(number);
    if (error)
        return {};
    fs::rename(file, aside, error);
    if (error)
        return {};
    // A log left next to the fresh file would be replayed into it.
    for (const char* companion : kCompanions) {
        const fs::path from = file.string() + companion;
        std::error_code ignored;
        if (fs::exists(from, ignored))
            fs::rename(from, aside.string() + companion, ignored);
    }
    return aside;
}

}  // namespace tarn
