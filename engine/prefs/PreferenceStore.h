#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/SqliteFile.h"
#include "engine/prefs/SqliteStatement.h"

namespace tarn {

// The persisted key/value store of integers, floats and strings. Every set is written through to
// SQLite at once, so a crash loses no set that has returned. A value keeps the type it was
// written with: reading it as another type answers the default. Used from the main thread.
class PreferenceStore {
public:
    using WriteObserver = std::function<void(std::string_view key, std::string_view valueText)>;

    // Never fails: an unreadable file is set aside and the store starts empty; a file that cannot
    // be written is read, and changes last for this run only; where no file can be kept at all
    // (or it is another store's) the store works in memory for this run. Each case is logged.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file,
                                                 const WallClock& clock = {},
                                                 SqliteCheckpointPolicy checkpoints = {});

    // $XDG_DATA_HOME/tarn/prefs.sqlite, else ~/.local/share/tarn/prefs.sqlite.
    static std::filesystem::path DefaultPath();
    // The same from given variables; nullptr or empty means unset, a relative XDG_DATA_HOME is ignored.
    static std::filesystem::path DefaultPath(const char* xdgDataHome, const char* home);

    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");
    bool HasKey(std::string_view key);

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every set is written through when it returns; kept for callers that flush at safe points.
    void Save() {}

    // Sees every successful set, with the value as text (floats in shortest round-trip form).
    // Deletions are not reported.
    void SetWriteObserver(WriteObserver observer) { _observer = std::move(observer); }

    const std::filesystem::path& File() const { return _file->File(); }
    bool InMemory() const { return _file->InMemory(); }

private:
    enum class Kind { Int = 1, Float = 2, String = 3 };

    explicit PreferenceStore(std::unique_ptr<SqliteFile> file);
    // Runs the read of `key` and tells whether it found a value of `kind` in column 1.
    bool Find(SqliteStatement::Run& run, std::string_view key, Kind kind);
    bool Commit(SqliteStatement::Run& run, std::string_view key);

    std::unique_ptr<SqliteFile> _file;
    SqliteStatement _set;
    SqliteStatement _get;
    SqliteStatement _delete;
    SqliteStatement _deleteAll;
    WriteObserver _observer;
};

}  // namespace tarn
