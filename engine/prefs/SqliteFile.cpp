#include "engine/prefs/SqliteFile.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace tarn {

namespace {

namespace fs = std::filesystem;

// Unreadable files are set aside; Foreign ones (another program's or another store's) and
// read-only ones are never touched; Busy ones are tried again.
enum class OpenOutcome { Ready, Unreadable, Foreign, ReadOnly, Busy, Failed };

// While a store opens, other instances of the game may be creating or checking the same file.
constexpr int kOpenBusyTimeoutMs = 250;
constexpr int kOpenAttempts = 8;
constexpr std::chrono::milliseconds kOpenRetryStep{25};
// Once open, a write waits this long for another instance's write, or for a checkpoint that
// restarts the log, before it is reported failed.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kCheckpointBusyTimeoutMs = 1000;
// A log this many times its limit means the background checkpoints fell behind.
constexpr std::int64_t kWalBackstopFactor = 2;

bool IsBusy(int code) {
    code &= 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool IsReadOnly(int code) {
    code &= 0xff;
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM;
}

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

// Tables and stamps of a new file, in one transaction. SQLITE_BUSY when another connection set the
// file up between our look at it and our lock, so that the caller looks again. `fault` holds the
// reason of a failure as SQLite gave it, before the rollback replaces it.
int CreateSchema(sqlite3* connection, const SqliteSchema& schema, std::string& fault) {
    int code = sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        fault = sqlite3_errmsg(connection);
        return code;
    }
    std::string tables;
    code = QueryText(connection, "SELECT count(*) FROM sqlite_master", tables);
    if (code == SQLITE_OK && tables != "0") {
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        fault = "set up by another connection meanwhile";
        return SQLITE_BUSY;
    }
    if (code == SQLITE_OK) {
        const std::string sql = std::string(schema.create) + ";PRAGMA application_id=" +
                                std::to_string(schema.applicationId) +
                                ";PRAGMA user_version=" + std::to_string(schema.version) + ";COMMIT;";
        code = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        fault = sqlite3_errmsg(connection);
        if (!sqlite3_get_autocommit(connection))
            sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return code;
}

// Whether an open file holds a store of this schema: Ready also for a file with no tables yet
// (`fresh`), which the caller sets up.
OpenOutcome CheckFile(sqlite3* connection, const SqliteSchema& schema, bool& fresh, std::string& fault) {
    auto failed = [&](int code) {
        fault = sqlite3_errmsg(connection);
        if (IsBusy(code))
            return OpenOutcome::Busy;
        return IsCorruption(code) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
    };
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
    fresh = tables == "0";
    if (fresh)
        return OpenOutcome::Ready;
    if (applicationId != std::to_string(schema.applicationId) && applicationId != "0") {
        // Stamped by someone else (another of our stores, or another program): its owner's data,
        // never ours to set aside.
        fault = "it belongs to another store or program (application id " + applicationId + ")";
        return OpenOutcome::Foreign;
    }
    if (applicationId != std::to_string(schema.applicationId) || version != std::to_string(schema.version)) {
        fault = "not a " + std::string(schema.owner) + " file: application id " + applicationId + ", version " +
                version;
        return OpenOutcome::Unreadable;
    }
    sqlite3_stmt* probe = nullptr;
    int code = sqlite3_prepare_v2(connection, schema.probe.data(), static_cast<int>(schema.probe.size()), &probe,
                                  nullptr);
    sqlite3_finalize(probe);
    if (code != SQLITE_OK) {
        fault = std::string("unexpected tables: ") + sqlite3_errmsg(connection);
        if (IsBusy(code))
            return OpenOutcome::Busy;
        return code == SQLITE_ERROR || IsCorruption(code) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
    }
    return OpenOutcome::Ready;
}

// Checks that an open file is a readable store of this schema, then sets the connection up.
OpenOutcome PrepareFile(sqlite3* connection, const fs::path& file, const SqliteSchema& schema,
                        const SqliteCheckpointPolicy& policy, std::string& fault) {
    auto failed = [&](int code) {
        fault = sqlite3_errmsg(connection);
        if (IsBusy(code))
            return OpenOutcome::Busy;
        return IsCorruption(code) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
    };
    if (sqlite3_db_readonly(connection, "main") == 1)
        return OpenOutcome::ReadOnly;
    bool fresh = false;
    if (OpenOutcome checked = CheckFile(connection, schema, fresh, fault); checked != OpenOutcome::Ready)
        return checked;

    std::string journal;
    if (int code = QueryText(connection, "PRAGMA journal_mode=WAL", journal); code != SQLITE_OK)
        return IsReadOnly(code) ? OpenOutcome::ReadOnly : failed(code);
    if (journal != "wal") {
        Log::Warning(std::string(schema.owner) + ": " + file.string() +
                     " cannot use a write-ahead log (journal mode " + journal +
                     "); every write waits for the disk");
    }
    // With a write-ahead log, synchronous=NORMAL writes a commit into the log without waiting for
    // the disk: the commit survives a crash of the process (the kernel holds the written pages)
    // and the file never corrupts; only a power cut can undo the last commits before a checkpoint.
    // Checkpoints run on our own thread, never inside a write. A log restarted after a checkpoint
    // is cut back to the size limit, so one burst of writes does not keep its size for ever.
    const std::string setup = "PRAGMA synchronous=NORMAL;PRAGMA wal_autocheckpoint=0;PRAGMA journal_size_limit=" +
                              std::to_string(policy.walLimitBytes);
    if (int code = sqlite3_exec(connection, setup.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK)
        return failed(code);
    if (fresh) {
        if (int code = CreateSchema(connection, schema, fault); code != SQLITE_OK)
            return IsBusy(code) ? OpenOutcome::Busy : IsCorruption(code) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
    }
    return OpenOutcome::Ready;
}

OpenOutcome OpenOnDiskOnce(const fs::path& file, const SqliteSchema& schema, const SqliteCheckpointPolicy& policy,
                           sqlite3*& connection, std::string& fault) {
    connection = nullptr;
    // Each connection is used by one thread only, so it needs no mutex of its own.
    int code = sqlite3_open_v2(file.c_str(), &connection,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    OpenOutcome outcome = OpenOutcome::Failed;
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(connection, kOpenBusyTimeoutMs);
        outcome = PrepareFile(connection, file, schema, policy, fault);
    } else {
        fault = connection != nullptr ? sqlite3_errmsg(connection) : "out of memory";
        if (IsBusy(code))
            outcome = OpenOutcome::Busy;
    }
    if (outcome != OpenOutcome::Ready) {
        sqlite3_close_v2(connection);
        connection = nullptr;
    } else {
        sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    }
    return outcome;
}

// Another instance starting at the same moment may hold the file's locks for a while: wait, then
// try again, a little longer each time.
OpenOutcome OpenOnDisk(const fs::path& file, const SqliteSchema& schema, const SqliteCheckpointPolicy& policy,
                       sqlite3*& connection, std::string& fault) {
    OpenOutcome outcome = OpenOnDiskOnce(file, schema, policy, connection, fault);
    for (int attempt = 1; outcome == OpenOutcome::Busy && attempt < kOpenAttempts; ++attempt) {
        std::this_thread::sleep_for(kOpenRetryStep * attempt);
        outcome = OpenOnDiskOnce(file, schema, policy, connection, fault);
    }
    if (outcome == OpenOutcome::Busy) {
        fault = "still locked by another program after " + std::to_string(kOpenAttempts) + " tries (" + fault + ")";
        outcome = OpenOutcome::Failed;
    }
    return outcome;
}

// Nothing may be written where the file is: its folder or the file itself is not writable.
bool InReadOnlyPlace(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    auto readOnly = [](const fs::path& path) { return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS); };
    std::error_code error;
    return fs::exists(file, error) && (readOnly(file) || readOnly(folder));
}

// A "file:" address for SQLite's URI parameters.
std::string FileUri(const fs::path& file, const char* parameters) {
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + parameters;
}

// Reads a store that cannot be written into a database in memory: the game sees what was saved,
// and changes live until it closes.
OpenOutcome CopyReadOnlyIntoMemory(const fs::path& file, const SqliteSchema& schema, sqlite3*& memory,
                                   std::string& fault) {
    memory = nullptr;
    OpenOutcome outcome = OpenOutcome::Failed;
    // A log with no shared-memory file beside it cannot be read where none can be made; the
    // main file alone then still holds everything up to the last checkpoint.
    for (const char* parameters : {"mode=ro", "immutable=1"}) {
        sqlite3* source = nullptr;
        int code = sqlite3_open_v2(FileUri(file, parameters).c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   nullptr);
        bool fresh = false;
        outcome = code == SQLITE_OK ? CheckFile(source, schema, fresh, fault) : OpenOutcome::Failed;
        if (code != SQLITE_OK)
            fault = source != nullptr ? sqlite3_errmsg(source) : "out of memory";
        if (outcome == OpenOutcome::Ready) {
            sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            if (fresh) {
                code = CreateSchema(memory, schema, fault);
            } else {
                sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
                code = backup != nullptr ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
                sqlite3_backup_finish(backup);
                if (code == SQLITE_DONE)
                    code = SQLITE_OK;
                if (code != SQLITE_OK)
                    fault = sqlite3_errmsg(memory);
            }
            if (code != SQLITE_OK) {
                outcome = OpenOutcome::Failed;
                sqlite3_close_v2(memory);
                memory = nullptr;
            }
        }
        sqlite3_close_v2(source);
        if (outcome == OpenOutcome::Ready || outcome == OpenOutcome::Foreign || outcome == OpenOutcome::Unreadable)
            break;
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
    OpenOutcome outcome = InReadOnlyPlace(file) ? OpenOutcome::ReadOnly : OpenOnDisk(file, schema, policy, connection, fault);
    if (outcome == OpenOutcome::Unreadable) {
        const fs::path aside = MoveAside(file, WallNow(clock), error);
        if (error) {
            return OpenInMemory(
                file, schema,
                "not a readable store (" + fault + ") and it cannot be moved aside: " + error.message());
        }
        Log::Warning(std::string(schema.owner) + ": " + file.string() + " is not a readable store (" + fault +
                     "); moved it to " + aside.string() + " and started empty");
        outcome = OpenOnDisk(file, schema, policy, connection, fault);
    }
    if (outcome == OpenOutcome::ReadOnly)
        return OpenReadOnly(file, schema);
    if (outcome == OpenOutcome::Foreign)
        return OpenInMemory(file, schema, fault + "; left it as it is");
    if (outcome != OpenOutcome::Ready)
        return OpenInMemory(file, schema, fault);

    std::unique_ptr<SqliteFile> result(new SqliteFile(connection, file, schema.owner, false));
    result->StartCheckpoints(policy);
    return result;
}

std::unique_ptr<SqliteFile> SqliteFile::OpenReadOnly(const std::filesystem::path& file, const SqliteSchema& schema) {
    std::string fault;
    sqlite3* memory = nullptr;
    const OpenOutcome outcome = CopyReadOnlyIntoMemory(file, schema, memory, fault);
    if (outcome != OpenOutcome::Ready)
        return OpenInMemory(file, schema, "read-only, and it cannot be read: " + fault + "; left it as it is");
    Log::Warning(std::string(schema.owner) + ": " + file.string() +
                 " is read-only: what it holds is read, but changes will not be saved");
    return std::unique_ptr<SqliteFile>(new SqliteFile(memory, file, schema.owner, true));
}

std::unique_ptr<SqliteFile> SqliteFile::OpenInMemory(const std::filesystem::path& file,
                                                     const SqliteSchema& schema, std::string_view reason) {
    Log::Error(std::string(schema.owner) + ": cannot keep " + file.string() + " (" + std::string(reason) +
               "); values are kept in memory only until the game closes");
    sqlite3* connection = nullptr;
    std::string fault;
    if (sqlite3_open_v2(":memory:", &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        CreateSchema(connection, schema, fault) != SQLITE_OK) {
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
    _policy.walLimitBytes = std::max<std::int64_t>(0, _policy.walLimitBytes);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build has no threads: each commit past the limit copies the log back itself.
    const std::string pages = std::to_string(std::max<std::int64_t>(1, _policy.walLimitBytes / 4096));
    sqlite3_exec(_connection, ("PRAGMA wal_autocheckpoint=" + pages).c_str(), nullptr, nullptr, nullptr);
    return;
#endif
    // Until a connection has read the file it does not know the file is in WAL mode, and its
    // checkpoints silently do nothing.
    // A restarting checkpoint waits for the write in progress to end.
    std::string journal;
    const int opened = sqlite3_open_v2(_file.c_str(), &_checkpointConnection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
    sqlite3_busy_timeout(_checkpointConnection, kCheckpointBusyTimeoutMs);
    if (opened != SQLITE_OK || QueryText(_checkpointConnection, "PRAGMA journal_mode", journal) != SQLITE_OK) {
        Log::Warning(_owner + ": no background checkpoints for " + _file.string() + " (" +
                     sqlite3_errmsg(_checkpointConnection) + "); writes copy the log back as it grows");
        sqlite3_close_v2(_checkpointConnection);
        _checkpointConnection = nullptr;
        sqlite3_exec(_connection, "PRAGMA wal_autocheckpoint=1000", nullptr, nullptr, nullptr);
        return;
    }
    std::string pageSize;
    if (QueryText(_checkpointConnection, "PRAGMA page_size", pageSize) == SQLITE_OK && !pageSize.empty())
        _frameBytes = std::stoll(pageSize) + 24;
    sqlite3_wal_hook(_connection, &SqliteFile::HearCommit, this);
    _checkpointer = std::thread([this] { RunCheckpoints(); });
}

int SqliteFile::HearCommit(void* context, sqlite3*, const char*, int logFrames) {
    auto* file = static_cast<SqliteFile*>(context);
    const std::int64_t logBytes = static_cast<std::int64_t>(logFrames) * file->_frameBytes;
    if (logBytes > kWalBackstopFactor * file->_policy.walLimitBytes) {
        // Writes outrun the background checkpoints; this write waits for one, so the log stays
        // bounded whatever the rate. A checkpoint under way on the other connection makes ours
        // busy at once (no busy handler for that), and it waits in turn for our writes to pause.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCheckpointBusyTimeoutMs);
        while (sqlite3_wal_checkpoint_v2(file->_connection, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
                   SQLITE_BUSY &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    } else if (logBytes > file->_policy.walLimitBytes) {
        {
            std::lock_guard lock(file->_mutex);
            file->_logPastLimit = true;
        }
        file->_wake.notify_one();
    }
    return SQLITE_OK;
}

void SqliteFile::RunCheckpoints() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        _wake.wait_for(lock, _policy.interval,
                       [this] { return _stopping || _logPastLimit || _pendingWrites >= _policy.afterWrites; });
        _logPastLimit = false;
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
    int logFrames = 0, copiedFrames = 0;
    int code = sqlite3_wal_checkpoint_v2(_checkpointConnection, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                         &copiedFrames);
    if (code == SQLITE_OK && static_cast<std::int64_t>(logFrames) * _frameBytes > _policy.walLimitBytes) {
        code = sqlite3_wal_checkpoint_v2(_checkpointConnection, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    }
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
