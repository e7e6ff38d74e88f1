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
      _readAll(_file->Connection(), "SELECT id, time, name, params FROM events ORDER BY id") {}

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
    auto run = _readAll.Start();
    int code;
    while ((code = run.Step()) == SQLITE_ROW) {
        StoredEvent& event = events.emplace_back();
        event.time = run.ColumnText(1);
        event.name = run.ColumnText(2);
        if (!ParseParams(run.ColumnText(3), event.params)) {
            Log::Warning("LocalEventStore: event " + std::to_string(run.ColumnInt(0)) + " in " +
                         _file->File().string() + " has unreadable parameters; it is read without them");
        }
    }
    if (code != SQLITE_DONE) {
        Log::Error("LocalEventStore: cannot read the events of " + _file->File().string() + ": " +
                   _file->LastError());
    }
    return events;
}

std::string LocalEventStore::ToJsonLine(const StoredEvent& event) {
    Json line = Json::object();
    line["time"] = event.time;
    line["name"] = event.name;
    line["params"] = ParamsJson(event.params);
    return Dump(line);
}

}  // namespace tarn
