#include "engine/analytics/LocalEventStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace tarn {

namespace {

using Json = nlohmann::ordered_json;

constexpr SqliteSchema kSchema{
    .owner = "LocalEventStore",
    .applicationId = 0x54726e45,  // "TrnE"
    .version = 1,
    .create =
        "CREATE TABLE events(id INTEGER PRIMARY KEY, time TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT "
        "NULL)",
    .probe = "SELECT id, time, name, params FROM events LIMIT 0",
};

std::string IsoTime(std::chrono::system_clock::time_point time) {
    const auto millis = std::chrono::floor<std::chrono::milliseconds>(time);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(millis);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>((millis - seconds).count()));
    return FormatUtc(seconds, "%Y-%m-%dT%H:%M:%S") + fraction;
}

Json ParamsJson(const std::vector<AnalyticsParameter>& params) {
    Json object = Json::object();
    for (const auto& param : params) {
        std::visit([&](const auto& value) { object[param.name] = value; }, param.value);
    }
    return object;
}

std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ParseParams(const std::string& text, std::vector<AnalyticsParameter>& params) {
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object())
        return false;
    for (const auto& [name, value] : json.items()) {
        if (value.is_string()) {
            params.push_back({name, value.get<std::string>()});
        } else if (value.is_number()) {
            params.push_back({name, value.get<double>()});
        } else {
            params.push_back({name, std::numeric_limits<double>::quiet_NaN()});
        }
    }
    return true;
}

constexpr std::string_view kReadAll = "SELECT id, time, name, params FROM events ORDER BY id";

// Reads every row of a kReadAll statement; returns the code the reading ended with.
int ReadRows(SqliteStatement& statement, const std::filesystem::path& file, std::vector<StoredEvent>& events) {
    auto run = statement.Start();
    int code;
    while ((code = run.Step()) == SQLITE_ROW) {
        StoredEvent& event = events.emplace_back();
        event.time = run.ColumnText(1);
        event.name = run.ColumnText(2);
        if (!ParseParams(run.ColumnText(3), event.params)) {
            Log::Warning("LocalEventStore: event " + std::to_string(run.ColumnInt(0)) + " in " + file.string() +
                         " has unreadable parameters; it is read without them");
        }
    }
    return code;
}

}  // namespace

std::unique_ptr<LocalEventStore> LocalEventStore::Open(const std::filesystem::path& file,
                                                       const WallClock& clock,
                                                       SqliteCheckpointPolicy checkpoints) {
    return std::unique_ptr<LocalEventStore>(
        new LocalEventStore(SqliteFile::Open(file, kSchema, clock, checkpoints), clock));
}

LocalEventStore::LocalEventStore(std::unique_ptr<SqliteFile> file, WallClock clock)
    : _file(std::move(file)),
      _clock(std::move(clock)),
      _insert(_file->Connection(), "INSERT INTO events(time, name, params) VALUES(?1, ?2, ?3)"),
      _readAll(_file->Connection(), kReadAll) {}

void LocalEventStore::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void LocalEventStore::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) {
    auto run = _insert.Start();
    run.Bind(1, IsoTime(WallNow(_clock))).Bind(2, name).Bind(3, Dump(ParamsJson(params)));
    _file->Commit(run, "event '" + std::string(name) + "'");
}

std::vector<StoredEvent> LocalEventStore::ReadAll() {
    std::vector<StoredEvent> events;
    if (ReadRows(_readAll, _file->File(), events) != SQLITE_DONE) {
        Log::Error("LocalEventStore: cannot read the events of " + _file->File().string() + ": " +
                   _file->LastError());
    }
    return events;
}

bool LocalEventStore::ReadFile(const std::filesystem::path& file, std::vector<StoredEvent>& events,
                               std::string& error) {
    events.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = std::filesystem::exists(file, ec) ? "not a regular file" : "no such file";
        return false;
    }
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(opened, sqlite3_close_v2);
    if (code != SQLITE_OK) {
        error = opened != nullptr ? sqlite3_errmsg(opened) : "out of memory";
        return false;
    }
    SqliteStatement applicationId(opened, "PRAGMA application_id");
    {
        auto run = applicationId.Start();
        if (run.Step() != SQLITE_ROW) {
            error = sqlite3_errmsg(opened);
            return false;
        }
        if (run.ColumnInt(0) != kSchema.applicationId) {
            error = "not an analytics event store (application id " + std::to_string(run.ColumnInt(0)) + ")";
            return false;
        }
    }
    SqliteStatement readAll(opened, kReadAll);
    if (ReadRows(readAll, file, events) != SQLITE_DONE) {
        error = sqlite3_errmsg(opened);
        events.clear();
        return false;
    }
    return true;
}

std::string LocalEventStore::ToJsonLine(const StoredEvent& event) {
    Json line = Json::object();
    line["time"] = event.time;
    line["name"] = event.name;
    line["params"] = ParamsJson(event.params);
    return Dump(line);
}

}  // namespace tarn
