#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/prefs/SqliteFile.h"
#include "engine/prefs/SqliteStatement.h"

namespace tarn {

struct StoredEvent {
    std::string time;  // ISO-8601 UTC with milliseconds: 2024-03-05T06:07:08.009Z
    std::string name;
    std::vector<AnalyticsParameter> params;

    bool operator==(const StoredEvent&) const = default;
};

// Keeps every logged event in its own SQLite file, one row per event, in the order logged.
// An unreadable file is set aside like the preference store's. Used from the main thread.
class LocalEventStore : public AnalyticsSdk {
public:
    static std::unique_ptr<LocalEventStore> Open(const std::filesystem::path& file,
                                                 const WallClock& clock = {},
                                                 SqliteCheckpointPolicy checkpoints = {});

    // A parameter name given twice keeps its first place and its last value.
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) override;

    // Oldest first.
    std::vector<StoredEvent> ReadAll();

    // Reads a store file without opening it as a store: nothing is created, set aside or written.
    // Oldest first; false, with the reason in `error`, when the file is not a readable store.
    static bool ReadFile(const std::filesystem::path& file, std::vector<StoredEvent>& events, std::string& error);

    // {"time":...,"name":...,"params":{...}} on one line, parameters in their order. A number that
    // is not finite is written as null; bytes that are not UTF-8 become U+FFFD.
    static std::string ToJsonLine(const StoredEvent& event);

    const std::filesystem::path& File() const { return _file->File(); }
    bool InMemory() const { return _file->InMemory(); }

private:
    LocalEventStore(std::unique_ptr<SqliteFile> file, WallClock clock);

    std::unique_ptr<SqliteFile> _file;
    WallClock _clock;
    SqliteStatement _insert;
    SqliteStatement _readAll;
    std::string _paramsText;
    bool _writesFailing = false;
};

}  // namespace tarn
