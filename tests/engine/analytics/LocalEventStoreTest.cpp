/*
 * Writes events to a store backed by a SQLite file and reads them back, mostly through a second
 * store opened on the same path, so that what is compared has been on disk. The fixture pairs a
 * temporary folder with a clock that moves only when a test changes it, which makes stored
 * timestamps exact strings. Damage is planted from outside the store, by raw SQL or by writing
 * bytes before it opens. The log is shared by the process, so tests that search it clear it first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/analytics/LocalEventStore.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

using namespace tarn;
using namespace std::chrono;
using tarn::testing::ReadFileBytes;
using tarn::testing::TempFolder;
using tarn::testing::WriteFileBytes;

namespace {

struct SteppedClock {
    system_clock::time_point now =
        sys_days{year{2024} / 3 / 5} + hours{6} + minutes{7} + seconds{8} + milliseconds{9};
    // The returned function keeps a pointer to this object, so a store already open sees later
    // changes to now. The object must outlive that store and stay at its address.
    WallClock Clock() {
        return [this] { return now; };
    }
};

// The keys are not in alphabetical order, so a store that sorted them would fail the comparisons.
const std::vector<AnalyticsParameter> kImpression = {
    {"ad_platform", "simulated"}, {"ad_source", "house"}, {"ad_unit_name", "inter_main"},
    {"ad_format", "INTER"},       {"value", 0.000123},    {"currency", "USD"},
};

class LocalEventStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<LocalEventStore> OpenStore() { return LocalEventStore::Open(_file, _clock.Clock()); }

    TempFolder _folder;
    // Built from _folder, which must therefore be declared first. The fixture does not create the
    // analytics subfolder; opening the store has to.
    std::filesystem::path _file = _folder / "analytics" / "events.sqlite";
    SteppedClock _clock;
};

TEST_F(LocalEventStoreTest, EventsComeBackInOrderWithTheirParametersAfterReopen) {
    {
        // The inner scope destroys this store before the file is opened again below.
        auto store = OpenStore();
        store->LogEvent("level_05_1");
        _clock.now += milliseconds{1001};
        store->LogEvent("ad_impression", kImpression);
        _clock.now -= hours{1};  // a clock set back does not reorder what was logged
        // A repeated key keeps the place of its first use and the value of its last: zeta stays
        // ahead of alpha, with 7.0 instead of -2.5.
        store->LogEvent("odd values",
                        {{"zeta", -2.5}, {"alpha", "Grüße 日本"}, {"zeta", 7.0}, {"empty", ""}});
    }
    const std::vector<StoredEvent> expected = {
        {"2024-03-05T06:07:08.009Z", "level_05_1", {}},
        {"2024-03-05T06:07:09.010Z", "ad_impression", kImpression},
        {"2024-03-05T05:07:09.010Z", "odd values", {{"zeta", 7.0}, {"alpha", "Grüße 日本"}, {"empty", ""}}},
    };
    auto store = OpenStore();
    EXPECT_EQ(store->ReadAll(), expected);

    store->LogEvent("after reopen");
    const auto events = store->ReadAll();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events.back().name, "after reopen");
}

TEST_F(LocalEventStoreTest, TextsAndNumbersThatNeedEscapingOrExponentsComeBackAsLogged) {
    // Numbers are compared exactly, so the stored form needs enough digits to give back the same
    // double, up to the largest finite one.
    const std::vector<AnalyticsParameter> params = {
        {"quote \" and \\ back", "line\nbreak\ttab\r\b\f"},
        {"control \x01\x1f", "\x7f del"},
        {"whole", 3.0},
        {"huge", 1e21},
        {"tiny", -1.25e-7},
        {"max", 1.7976931348623157e308},
        {"zero", 0.0},
    };
    OpenStore()->LogEvent("escapes", params);
    const auto events = OpenStore()->ReadAll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].params, params);
}

TEST_F(LocalEventStoreTest, JsonLineKeepsParameterOrder) {
    const StoredEvent impression{"2024-03-05T06:07:08.009Z", "ad_impression", kImpression};
    EXPECT_EQ(
        LocalEventStore::ToJsonLine(impression),
        R"({"time":"2024-03-05T06:07:08.009Z","name":"ad_impression","params":{"ad_platform":"simulated",)"
        R"("ad_source":"house","ad_unit_name":"inter_main","ad_format":"INTER","value":0.000123,"currency":"USD"}})");
    EXPECT_EQ(LocalEventStore::ToJsonLine({"2024-03-05T06:07:08.009Z", "level_12_3", {}}),
              R"({"time":"2024-03-05T06:07:08.009Z","name":"level_12_3","params":{}})");
}

TEST_F(LocalEventStoreTest, ValuesJsonCannotHoldAreWrittenSafely) {
    auto store = OpenStore();
    // The byte ff never occurs in UTF-8, and e6 97 is a three-byte character without its last
    // byte. The store returns the name's raw bytes; only the JSON line replaces them, with ef bf
    // bd, which is U+FFFD.
    store->LogEvent("broken \xff name", {{"ratio", std::nan("")}, {"text", "cut \xe6\x97"}});
    const auto events = store->ReadAll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "broken \xff name");
    const std::string line = LocalEventStore::ToJsonLine(events[0]);
    EXPECT_NE(line.find("broken \xef\xbf\xbd name"), std::string::npos) << line;
    // With exceptions turned off, bad JSON gives a discarded value, so the assertion can print the
    // line.
    const auto parsed = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << line;
    EXPECT_TRUE(parsed["params"]["ratio"].is_null());
}

TEST_F(LocalEventStoreTest, UnreadableParametersAreReportedAndTheEventKept) {
    OpenStore()->LogEvent("level_01_1", {{"a", 1.0}});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(_file.c_str(), &db), SQLITE_OK);
    // The closing brace is missing, so the column no longer holds valid JSON.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE events SET params = '{\"a\": 1'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Log::ClearEntries();
    const auto events = OpenStore()->ReadAll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "level_01_1");
    EXPECT_TRUE(events[0].params.empty());
    EXPECT_TRUE(Log::Contains("event 1 in " + _file.string() + " has unreadable parameters"));
}

std::string MakeGarbage(const TempFolder&) {
    return std::string(3000, '\x17') + "not an event store";
}


TEST(LocalEventStoreCorruptFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string (*make)(const TempFolder&);
    };
    const Case cases[] = {{"garbage bytes", MakeGarbage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        SteppedClock clock;
        const auto file = folder / "events.sqlite";
        const std::string bytes = c.make(folder);
        WriteFileBytes(file, bytes);
        Log::ClearEntries();
        {
            auto store = LocalEventStore::Open(file, clock.Clock());
            EXPECT_FALSE(store->InMemory());
            EXPECT_TRUE(store->ReadAll().empty());
            store->LogEvent("first");
        }
        // The suffix is the clock's time in whole seconds: 06:07:08.009 becomes 060708.
        const auto aside = folder / "events.sqlite.corrupt-20240305-060708";
        EXPECT_TRUE(ReadFileBytes(aside) == bytes) << "the file set aside differs from the original";
        int warnings = 0;
        for (const auto& entry : Log::Entries()) {
            if (entry.level != LogLevel::Warning)
                continue;
            ++warnings;
            // The path set aside begins with the store's own path, so only the trailing space
            // proves that the original file is named too.
            EXPECT_NE(entry.text.find(file.string() + " "), std::string::npos) << entry.text;
            EXPECT_NE(entry.text.find(aside.string()), std::string::npos) << entry.text;
        }
        EXPECT_EQ(warnings, 1);
        const auto events = LocalEventStore::Open(file, clock.Clock())->ReadAll();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "first");
    }
}

}  // namespace
