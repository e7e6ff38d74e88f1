/*
 * Stores analytics events as rows of a SQLite file and reads them back. Logging turns the time and
 * the parameters into text, binds them to one prepared insert and commits it through the
 * SqliteFile. Reading goes through ReadRows, both for the open store and for ReadFile, which opens
 * a read-only connection of its own and checks the application id first. The parameters are
 * written by hand-made JSON code but parsed with the JSON library, so the two must agree on
 * duplicates, bad UTF-8 and non-finite numbers.
 */
#include "engine/analytics/LocalEventStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <variant>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace tarn {

namespace {

using Json = nlohmann::ordered_json;

// ReadFile compares applicationId with the one in the file to turn away other databases. The probe
// yields no rows, yet it cannot be prepared when the table or one of these columns is missing.
constexpr SqliteSchema kSchema{
    .owner = "LocalEventStore",
    .applicationId = 0x54726e45,  // "TrnE"
    .version = 1,
    .create =
        "CREATE TABLE events(id INTEGER PRIMARY KEY, time TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT "
        "NULL)",
    .probe = "SELECT id, time, name, params FROM events LIMIT 0",
};

// Into `text`, which holds kIsoTimeSize; returns the length.
constexpr std::size_t kIsoTimeSize = 40;
std::size_t WriteIsoTime(std::chrono::system_clock::time_point time, char* text) {
    // Both roundings go down, not towards zero, so the milliseconds stay within 0 to 999 before
    // 1970 too: half a second before the epoch gives second -1 and 500 ms, written
    // 1969-12-31T23:59:59.500Z.
    const auto millis = std::chrono::floor<std::chrono::milliseconds>(time);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(millis);
    const std::time_t whole = std::chrono::system_clock::to_time_t(seconds);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    std::size_t length = std::strftime(text, kIsoTimeSize, "%Y-%m-%dT%H:%M:%S", &utc);
    const int written = std::snprintf(text + length, kIsoTimeSize - length, ".%03dZ", static_cast<int>((millis - seconds).count()));
    // snprintf returns a negative number on failure, which would wrap to a huge length without the
    // max.
    return length + static_cast<std::size_t>(std::max(0, written));
}

// The length of the UTF-8 sequence starting at text[at], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    // The caller must pass at < text.size(), since the lead byte is read unchecked.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they are refused as lead bytes.
    // The narrowed second-byte ranges below refuse longer overlong forms in the same way, and 0xF4
    // stops at 0x8F because U+10FFFF is the last code point.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // This has to come before the continuation bytes are read: a text cut off after 0xE2 0x82
    // needs three bytes and has two, so it gives 0.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// A JSON string; bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            out.append("\xef\xbf\xbd");
            // Skipping a single byte keeps whatever valid text follows: 0xC3 followed by "A"
            // becomes U+FFFD and then "A".
            ++at;
            continue;
        }
        if (length > 1) {
            out.append(text.substr(at, length));
        } else if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\r') {
            out.append("\\r");
        } else if (c == '\t') {
            out.append("\\t");
        } else if (c == '\b') {
            out.append("\\b");
        } else if (c == '\f') {
            out.append("\\f");
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out.append(escaped);
        } else {
            out.push_back(static_cast<char>(c));
        }
        at += length;
    }
    out.push_back('"');
}

// The shortest text that reads back as the same double, with ".0" on whole numbers so it still
// reads as a fraction; JSON has no infinities or NaN, so those are null.
void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    const std::string written = ShortestText(value);
    out.append(written);
    // "3" becomes "3.0", while "0.5" or a text with an exponent stays as it is.
    if (written.find_first_of(".e") == std::string_view::npos) out.append(".0");
}

// The parameters as one JSON object, in their order; a name given twice keeps its first place and
// its last value.
void WriteParamsJson(const std::vector<AnalyticsParameter>& params, std::string& out) {
    out.clear();
    out.push_back('{');
    bool first = true;
    for (std::size_t i = 0; i < params.size(); ++i) {
        bool seen = false;
        // A name met earlier was already written with its last value, so it is skipped here. For
        // a=1, b=2, a=3 the first pass finds a=3 ahead and the third writes nothing, giving
        // {"a":3.0,"b":2.0}.
        for (std::size_t j = 0; j < i && !seen; ++j) seen = params[j].name == params[i].name;
        if (seen) continue;
        const AnalyticsParameter* last = &params[i];
        for (std::size_t j = i + 1; j < params.size(); ++j) {
            if (params[j].name == params[i].name) last = &params[j];
        }
        if (!first) out.push_back(',');
        first = false;
        AppendJsonString(out, params[i].name);
        out.push_back(':');
        if (const std::string* text = std::get_if<std::string>(&last->value)) {
            AppendJsonString(out, *text);
        } else {
            AppendJsonNumber(out, std::get<double>(last->value));
        }
    }
    out.push_back('}');
}

// Assigning to a key that exists replaces the value in place, and the ordered object keeps
// insertion order, so duplicates come out as in WriteParamsJson.
Json ParamsJson(const std::vector<AnalyticsParameter>& params) {
    Json object = Json::object();
    for (const auto& param : params) {
        std::visit([&](const auto& value) { object[param.name] = value; }, param.value);
    }
    return object;
}

// An indent of -1 keeps the text on one line. The replace handler writes U+FFFD for bad UTF-8,
// where the default one would throw.
std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends to params and returns false, with params untouched, when the text is not a JSON object.
// Parsing without exceptions yields a discarded value for malformed text, which fails the same
// object test.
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
            // Non-finite numbers are stored as null, so an infinity comes back as NaN. Booleans,
            // arrays and objects, which the writer does not produce, end up here too.
            params.push_back({name, std::numeric_limits<double>::quiet_NaN()});
        }
    }
    return true;
}

// ReadRows fetches the columns by position, counted from 0, so their order here must match it.
constexpr std::string_view kReadAll = "SELECT id, time, name, params FROM events ORDER BY id";

// Reads every row of a kReadAll statement; returns the code the reading ended with.
int ReadRows(SqliteStatement& statement, const std::filesystem::path& file, std::vector<StoredEvent>& events) {
    auto run = statement.Start();
    int code;
    while ((code = run.Step()) == SQLITE_ROW) {
        StoredEvent& event = events.emplace_back();
        event.time = run.ColumnText(1);
        event.name = run.ColumnText(2);
        // The event is already in the list, so a row with bad parameters still counts and keeps
        // its time and name.
        if (!ParseParams(run.ColumnText(3), event.params)) {
            Log::Warning("LocalEventStore: event " + std::to_string(run.ColumnInt(0)) + " in " + file.string() +
                         " has unreadable parameters; it is read without them");
        }
    }
    // SQLITE_DONE means that every row was read; with another code, events holds the rows that
    // came before the failure.
    return code;
}

}  // namespace

std::unique_ptr<LocalEventStore> LocalEventStore::Open(const std::filesystem::path& file,
                                                       const WallClock& clock,
                                                       SqliteCheckpointPolicy checkpoints) {
    return std::unique_ptr<LocalEventStore>(
        new LocalEventStore(SqliteFile::Open(file, kSchema, clock, checkpoints), clock));
}

// Both statements are prepared on the connection of _file, so _file must be declared before them
// in the class: members are initialised in declaration order, whatever the order written here.
LocalEventStore::LocalEventStore(std::unique_ptr<SqliteFile> file, WallClock clock)
    : _file(std::move(file)),
      _clock(std::move(clock)),
      _insert(_file->Connection(), "INSERT INTO events(time, name, params) VALUES(?1, ?2, ?3)"),
      _readAll(_file->Connection(), kReadAll) {}

// An event without parameters is stored with "{}", which ParseParams accepts as an empty object.
void LocalEventStore::LogEvent(std::string_view name) {
    static const std::vector<AnalyticsParameter> kNone;
    LogEvent(name, kNone);
}

void LocalEventStore::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) {
    // The texts are written into buffers the store keeps and bound without a copy, so a steady
    // stream of events allocates nothing.
    char time[kIsoTimeSize];
    const std::size_t timeLength = WriteIsoTime(WallNow(_clock), time);
    WriteParamsJson(params, _paramsText);
    auto run = _insert.Start();
    // The statement refers to these three texts without owning them, so they must stay alive and
    // unchanged until Commit has run it.
    run.BindUnowned(1, {time, timeLength}).BindUnowned(2, name).BindUnowned(3, _paramsText);
    _file->Commit(run, "event", name);
}

std::vector<StoredEvent> LocalEventStore::ReadAll() {
    std::vector<StoredEvent> events;
    // After an error the rows read so far are still returned, whereas ReadFile drops them.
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
    // SQLite can hand back a connection even when opening fails, and it must be closed as well, so
    // it gets its owner before the code is checked. The statements below are declared later and
    // therefore destroyed before it closes.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(opened, sqlite3_close_v2);
    if (code != SQLITE_OK) {
        error = opened != nullptr ? sqlite3_errmsg(opened) : "out of memory";
        return false;
    }
    SqliteStatement applicationId(opened, "PRAGMA application_id");
    {
        auto run = applicationId.Start();
        // Opening does not yet read the file's content, so a file that is no database can pass the
        // open and show itself only once it is queried.
        if (run.Step() != SQLITE_ROW) {
            error = sqlite3_errmsg(opened);
            return false;
        }
        // A database whose application id was never set reports 0 and is refused here, before its
        // tables are touched.
        if (run.ColumnInt(0) != kSchema.applicationId) {
            error = "not an analytics event store (application id " + std::to_string(run.ColumnInt(0)) + ")";
            return false;
        }
    }
    SqliteStatement readAll(opened, kReadAll);
    if (ReadRows(readAll, file, events) != SQLITE_DONE) {
        error = sqlite3_errmsg(opened);
        // Leaves the caller no partial list next to an error.
        events.clear();
        return false;
    }
    return true;
}

// The keys keep the order of assignment. A NaN parameter is written as null, as it is in the
// stored text.
std::string LocalEventStore::ToJsonLine(const StoredEvent& event) {
    Json line = Json::object();
    line["time"] = event.time;
    line["name"] = event.name;
    line["params"] = ParamsJson(event.params);
    return Dump(line);
}

}  // namespace tarn
