/*
 * Keeps typed values in one SQLite table, with one row per key and the value's kind beside it. The
 * constructor prepares the statements, and each operation starts a run of one of them and binds
 * its parameters. Typed reads go through Find, which checks the kind, while writes end in
 * SqliteFile::Commit, which executes them and tells whether they succeeded.
 */
#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "engine/core/NumberText.h"

namespace tarn {

namespace {

// SqliteFile compares existing files with these stamps. After a change of `version` alone, older
// stores count as unreadable and are moved aside; after a change of `applicationId` they count as
// foreign and are left unused. `value` has no declared type, so SQLite keeps integers, floats and
// text as they were bound.
constexpr SqliteSchema kSchema{
    .owner = "PreferenceStore",
    .applicationId = 0x54726e50,  // "TrnP"
    .version = 1,
    .create = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
    .probe = "SELECT key, kind, value FROM prefs LIMIT 0",
};

std::string FloatText(float value) { return ShortestText(value); }

bool IsSet(const char* variable) {
    return variable != nullptr && *variable != '\0';
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file,
                                                       const WallClock& clock,
                                                       SqliteCheckpointPolicy checkpoints) {
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(SqliteFile::Open(file, kSchema, clock, checkpoints)));
}

// _file has to stay declared ahead of the statements: members are built in declaration order, and
// the statements need its connection.
PreferenceStore::PreferenceStore(std::unique_ptr<SqliteFile> file)
    : _file(std::move(file)),
      _set(_file->Connection(), "REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"),
      _get(_file->Connection(), "SELECT kind, value FROM prefs WHERE key = ?1"),
      _delete(_file->Connection(), "DELETE FROM prefs WHERE key = ?1"),
      _deleteAll(_file->Connection(), "DELETE FROM prefs") {}

std::filesystem::path PreferenceStore::DefaultPath() {
    return DefaultPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path PreferenceStore::DefaultPath(const char* xdgDataHome, const char* home) {
    const std::filesystem::path tail = std::filesystem::path("tarn") / "prefs.sqlite";
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
        return xdgDataHome / tail;
    if (IsSet(home))
        return std::filesystem::path(home) / ".local" / "share" / tail;
    // With neither variable usable the path is relative, so it depends on the working directory.
    return tail;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    auto run = _get.Start();
    if (!Find(run, key, Kind::Int)) return defaultValue;
    // A value wider than an int (a hand-edited store) reads as the nearest int, not its low bits.
    return static_cast<int>(std::clamp<std::int64_t>(run.ColumnInt(1), INT_MIN, INT_MAX));
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    auto run = _get.Start();
    return Find(run, key, Kind::Float) ? static_cast<float>(run.ColumnDouble(1)) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto run = _get.Start();
    return Find(run, key, Kind::String) ? run.ColumnText(1) : std::string(defaultValue);
}

// Ignores the kind, so it can be true for a key whose typed read still answers the default.
bool PreferenceStore::HasKey(std::string_view key) {
    auto run = _get.Start();
    run.Bind(1, key);
    return run.Step() == SQLITE_ROW;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    auto run = _set.Start();
    // The kind's number is stored in the file, so renumbering Kind would make saved values read as
    // another type. REPLACE overwrites the whole row, so a set may also change a key's type.
    run.Bind(1, key).Bind(2, static_cast<std::int64_t>(Kind::Int)).Bind(3, static_cast<std::int64_t>(value));
    if (Commit(run, key) && _observer)
        _observer(key, std::to_string(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    auto run = _set.Start();
    // A double holds every finite float exactly, so GetFloat returns the same value.
    run.Bind(1, key).Bind(2, static_cast<std::int64_t>(Kind::Float)).Bind(3, static_cast<double>(value));
    if (Commit(run, key) && _observer)
        _observer(key, FloatText(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    auto run = _set.Start();
    run.Bind(1, key).Bind(2, static_cast<std::int64_t>(Kind::String)).Bind(3, value);
    if (Commit(run, key) && _observer)
        _observer(key, value);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto run = _delete.Start();
    run.Bind(1, key);
    // Deleting a key that is not there removes no row and still succeeds.
    Commit(run, key);
}

void PreferenceStore::DeleteAll() {
    auto run = _deleteAll.Start();
    _file->Commit(run, "the deletion of all keys");
}

bool PreferenceStore::Find(SqliteStatement::Run& run, std::string_view key, Kind kind) {
    run.Bind(1, key);
    // Column 0 is read only when a row was found. The run stays on that row, from which the caller
    // then takes column 1.
    return run.Step() == SQLITE_ROW && run.ColumnInt(0) == static_cast<int>(kind);
}

bool PreferenceStore::Commit(SqliteStatement::Run& run, std::string_view key) {
    // The two parts name the subject of a failure message: for the key volume it reads "cannot
    // write key 'volume' to ...".
    return _file->Commit(run, "key", key);
}

}  // namespace tarn
