/*
 * Runs a PreferenceStore against real files in temporary folders: values are set, the store is
 * closed by leaving a scope, and a second store on the same file shows what was kept. Other tests
 * change the file between two openings through a direct SQLite connection, or put unusable bytes
 * in its place, and then check the fallback, the log entries and the file set aside. A fixed clock
 * makes the name of that file predictable. The log is shared by the whole process, so tests that
 * count entries clear it first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

using namespace tarn;
using namespace std::chrono;
using namespace std::string_literals;
using tarn::testing::ReadFileBytes;
using tarn::testing::TempFolder;
using tarn::testing::WriteFileBytes;

namespace {

// kAsideName ends in this same instant, written as year, month, day, a dash, then hours, minutes
// and seconds, so the two constants must change together.
const system_clock::time_point kNow = sys_days{year{2024} / 3 / 5} + hours{6} + minutes{7} + seconds{8};
const char* const kAsideName = "prefs.sqlite.corrupt-20240305-060708";

WallClock FixedClock() {
    return [] { return kNow; };
}

// Returns copies, so the result stays as it was when later calls add to the log.
std::vector<LogEntry> EntriesAt(LogLevel level) {
    std::vector<LogEntry> found;
    for (auto& entry : Log::Entries()) {
        if (entry.level == level)
            found.push_back(entry);
    }
    return found;
}

// Uses its own connection, so callers close the store first. The file is created if it does not
// exist, which MakeOtherDatabase relies on. A failed ASSERT leaves this helper but not the test
// that called it.
void Exec(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<PreferenceStore> OpenStore() { return PreferenceStore::Open(_file, FixedClock()); }

    TempFolder _folder;
    // None of the three folders exists yet, so opening the store has to create them. _folder must
    // stay declared above this member, because members are initialised in declaration order and
    // this path is built from it.
    std::filesystem::path _file = _folder / "not" / "yet" / "there" / "prefs.sqlite";
};

TEST_F(PreferenceStoreTest, ValuesOfEachTypeSurviveReopen) {
    // Used both as a key and as a value: if either were pasted into the SQL text, the quote would
    // end the literal and the rest would run as a statement.
    const std::string injection = "x'); DROP TABLE prefs; --";
    {
        auto store = OpenStore();
        EXPECT_FALSE(store->InMemory());
        store->SetInt("int.max", INT_MAX);
        store->SetInt("int.min", INT_MIN);
        store->SetFloat("float.tenth", 0.1f);
        store->SetFloat("float.negative", -1234.5f);
        // Lies below the smallest normal float, about 1.18e-38, so it also covers subnormal
        // values.
        store->SetFloat("float.tiny", 1e-38f);
        store->SetString("text.empty", "");
        store->SetString("text.unicode", "Grüße, 日本 🙂");
        // The s suffix makes a string of three bytes; a plain literal would end at the nul and the
        // test would store just "a".
        store->SetString("text.nul", "a\0b"s);
        store->SetString(injection, injection);
        store->SetInt("rewritten", 1);
        store->SetString("rewritten", "now text");
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("int.max"), INT_MAX);
    EXPECT_EQ(store->GetInt("int.min"), INT_MIN);
    EXPECT_EQ(store->GetFloat("float.tenth"), 0.1f);
    EXPECT_EQ(store->GetFloat("float.negative"), -1234.5f);
    EXPECT_EQ(store->GetFloat("float.tiny"), 1e-38f);
    EXPECT_TRUE(store->HasKey("text.empty"));
    EXPECT_EQ(store->GetString("text.empty", "default"), "");
    EXPECT_EQ(store->GetString("text.unicode"), "Grüße, 日本 🙂");
    EXPECT_EQ(store->GetString("text.nul"), "a\0b"s);
    EXPECT_EQ(store->GetString(injection), injection);
    EXPECT_EQ(store->GetString("rewritten"), "now text");
    // The later SetString replaced the integer 1 under this key, so reading it as an int gives the
    // default and not the old number.
    EXPECT_EQ(store->GetInt("rewritten", -1), -1);
    EXPECT_TRUE(EntriesAt(LogLevel::Warning).empty());
}

// A hand-edited file can hold integers an int cannot: they read as the nearest int, not as their
// low 32 bits (2^32 + 2 would otherwise read as 2).
TEST_F(PreferenceStoreTest, IntegersWiderThanAnIntReadAsTheNearestInt) {
    // The temporary store is destroyed at the end of this statement, so the table exists and the
    // file is closed before Exec writes to it.
    OpenStore()->SetInt("seed", 0);
    Exec(_file, "REPLACE INTO prefs(key, kind, value) VALUES('huge', 1, 4294967298), ('tiny', 1, -4294967298), "
                "('max', 1, 9223372036854775807)");
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("huge"), INT_MAX);
    // The low 32 bits of -4294967298 would read as -2.
    EXPECT_EQ(store->GetInt("tiny"), INT_MIN);
    // The low 32 bits of this value are all ones and would read as -1.
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
}

TEST_F(PreferenceStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    {
        auto store = OpenStore();
        store->SetInt("int", 7);
        store->SetFloat("float", 2.5f);
        store->SetString("digits", "12");
    }
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Nothing is converted between types: the int 7 is not read as 7.0, nor the text "12" as 12. A
    // key of another type behaves just like an absent one.
    const Case cases[] = {
        {"int", 7, -1, "default"},
        {"float", -1, 2.5f, "default"},
        {"digits", -1, -1, "12"},
        {"absent", -1, -1, "default"},
    };
    auto store = OpenStore();
    for (const Case& c : cases) {
        EXPECT_EQ(store->GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store->GetFloat(c.key, -1), c.asFloat) << c.key;
        EXPECT_EQ(store->GetString(c.key, "default"), c.asString) << c.key;
    }
}

TEST_F(PreferenceStoreTest, DeletedKeysStayDeletedAfterReopen) {
    {
        auto store = OpenStore();
        store->SetInt("a", 1);
        store->SetString("b", "x");
        store->SetFloat("c", 1.5f);
        EXPECT_TRUE(store->HasKey("a") && store->HasKey("b") && store->HasKey("c"));
        EXPECT_FALSE(store->HasKey("d"));
        store->DeleteKey("a");
        // Deleting a key that was never set must do no harm to the others.
        store->DeleteKey("never-set");
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("a", 5), 5);
    }
    {
        auto store = OpenStore();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetString("b"), "x");
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("b") || store->HasKey("c"));
        store->SetInt("after", 2);
    }
    // The third opening shows that DeleteAll reached the file and that a value set after it, in
    // the same run, was kept.
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("b") || store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 2);
}

TEST_F(PreferenceStoreTest, ObserverSeesEverySetAsText) {
    auto store = OpenStore();
    std::vector<std::pair<std::string, std::string>> seen;
    store->SetWriteObserver(
        [&](std::string_view key, std::string_view text) { seen.emplace_back(key, text); });
    store->SetInt("level", -42);
    store->SetFloat("volume", 0.1f);
    store->SetString("name", "Grüße");
    store->DeleteKey("level");
    // Compared as a whole list, so order counts too. The float appears in its short form, "0.1",
    // not as the digits of its nearest binary value, and DeleteKey adds no entry.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"level", "-42"}, {"volume", "0.1"}, {"name", "Grüße"}};
    EXPECT_EQ(seen, expected);
}

TEST_F(PreferenceStoreTest, ClosingLeavesEveryValueInTheMainFile) {
    {
        auto store = OpenStore();
        for (int i = 0; i < 100; ++i)
            store->SetInt("key" + std::to_string(i), i);
    }
    // After closing, the log may be gone or may remain with no bytes in it; both mean that nothing
    // is left outside the main file.
    EXPECT_FALSE(std::filesystem::exists(_file.string() + "-wal") &&
                 std::filesystem::file_size(_file.string() + "-wal") > 0);
    // A copy of the database file alone, as a backup would take it, holds everything.
    const auto copy = _folder / "copy.sqlite";
    std::filesystem::copy_file(_file, copy);
    auto store = PreferenceStore::Open(copy);
    EXPECT_EQ(store->GetInt("key0", -1), 0);
    EXPECT_EQ(store->GetInt("key99", -1), 99);
}

TEST_F(PreferenceStoreTest, CheckpointsRunInTheBackgroundWhileOpen) {
    struct Case {
        const char* name;
        SqliteCheckpointPolicy policy;
    };
    // Each case puts the other trigger out of reach: 8 writes come long before an hour has passed,
    // and 64 writes never come near 1000000, so there the 20 ms interval has to start the
    // checkpoint.
    const Case cases[] = {
        {"after a number of writes", {.afterWrites = 8, .interval = hours{1}}},
        {"after an interval", {.afterWrites = 1000000, .interval = milliseconds{20}}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto file = folder / "prefs.sqlite";
        auto store = PreferenceStore::Open(file, FixedClock(), c.policy);
        for (int i = 0; i < 64; ++i)
            store->SetString("key" + std::to_string(i), std::string(1024, 'x'));
        // Until a checkpoint copies the log back, the values live only in the -wal file.
        const auto deadline = steady_clock::now() + seconds{20};
        // The 64 values of 1024 bytes make 65536 bytes of text, so a main file that holds them all
        // is at least this large. The deadline turns a checkpoint that never comes into a failure
        // instead of an endless loop.
        while (std::filesystem::file_size(file) < 64 * 1024 && steady_clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds{5});
        }
        EXPECT_GE(std::filesystem::file_size(file), 64u * 1024) << c.name;
    }
}

// A generator with a fixed seed gives the same bytes on each run; its unsigned arithmetic wraps by
// definition. The unused parameter keeps the signature that the table of makers needs.
std::string MakeGarbage(const TempFolder&) {
    std::string bytes(8192, '\0');
    unsigned state = 12345;
    for (char& byte : bytes)
        byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    return bytes;
}

// A sound SQLite database that lacks the prefs table, so it can be told from a store only by its
// contents.
std::string MakeOtherDatabase(const TempFolder& folder) {
    const auto file = folder / "other.sqlite";
    Exec(file, "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3)");
    return ReadFileBytes(file);
}

// A real store with some values, closed so that everything sits in the main file.
std::filesystem::path MakeStoreFile(const TempFolder& folder) {
    // Named differently from prefs.sqlite, because the test opens that name in the same folder.
    // The 400 values of 200 bytes make 80000 bytes of text, enough to spread over many 4096-byte
    // blocks for the makers that damage or cut the file.
    const auto file = folder / "source.sqlite";
    auto store = PreferenceStore::Open(file);
    for (int i = 0; i < 400; ++i)
        store->SetString("kept" + std::to_string(i), std::string(200, 'v'));
    return file;
}

// The values are still in the file and SQLite can read it, but the table name the store looks for
// is gone.
std::string MakeStoreWithRenamedTable(const TempFolder& folder) {
    const auto file = MakeStoreFile(folder);
    Exec(file, "ALTER TABLE prefs RENAME TO old_prefs");
    return ReadFileBytes(file);
}

// Leaves the first 4096 bytes whole, so the file still starts like a database, and overwrites 16
// bytes at the start of each later block of 4096.
std::string MakeDamagedStore(const TempFolder& folder) {
    std::string bytes = ReadFileBytes(MakeStoreFile(folder));
    for (std::size_t i = 4096; i < bytes.size(); i += 4096)
        bytes.replace(i, 16, 16, '\xa5');
    return bytes;
}

std::string MakeTruncatedStore(const TempFolder& folder) {
    std::string bytes = ReadFileBytes(MakeStoreFile(folder));
    // The extra 1000 bytes make the cut fall inside a page: a file of 98304 bytes, for example,
    // would end at 50152, which is 1000 bytes past a multiple of 4096.
    return bytes.substr(0, bytes.size() / 2 + 1000);
}

TEST(PreferenceStoreCorruptFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string (*make)(const TempFolder&);
    };
    const Case cases[] = {
        {"garbage bytes", MakeGarbage},
        {"another program's database", MakeOtherDatabase},
        {"store with a renamed table", MakeStoreWithRenamedTable},
        {"store with damaged pages", MakeDamagedStore},
        {"truncated store", MakeTruncatedStore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto file = folder / "prefs.sqlite";
        const std::string bytes = c.make(folder);
        WriteFileBytes(file, bytes);
        // Making the bytes may itself open a store, so the log is cleared after that and before
        // the opening under test.
        Log::ClearEntries();
        {
            auto store = PreferenceStore::Open(file, FixedClock());
            EXPECT_FALSE(store->InMemory());
            // Three of the makers start from a store that held kept0; nothing of it is carried
            // over into the new one.
            EXPECT_FALSE(store->HasKey("kept0"));
            EXPECT_EQ(store->GetInt("level", -1), -1);
            store->SetInt("level", 3);
        }
        const auto aside = folder / kAsideName;
        // Compared inside EXPECT_TRUE so that a failure does not print thousands of binary bytes.
        EXPECT_TRUE(ReadFileBytes(aside) == bytes) << "the file set aside differs from the original";
        const auto warnings = EntriesAt(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        // The space after the path matters: the name set aside begins with the same path, so
        // without it that longer name alone would satisfy the search.
        EXPECT_NE(warnings[0].text.find(file.string() + " "), std::string::npos) << warnings[0].text;
        EXPECT_NE(warnings[0].text.find(aside.string()), std::string::npos) << warnings[0].text;
        EXPECT_EQ(warnings[0].text.find('\n'), std::string::npos) << warnings[0].text;
        EXPECT_TRUE(EntriesAt(LogLevel::Error).empty());

        auto store = PreferenceStore::Open(file, FixedClock());
        EXPECT_EQ(store->GetInt("level"), 3);
        // Still the one warning from the first opening: the new file is accepted without another.
        EXPECT_EQ(EntriesAt(LogLevel::Warning).size(), 1u);
    }
}

TEST(PreferenceStoreCorruptFileTest, NeverOverwritesAFileSetAsideBefore) {
    TempFolder folder;
    const auto file = folder / "prefs.sqlite";
    WriteFileBytes(folder / kAsideName, "first");
    WriteFileBytes(file, "second, not a database either, but long enough to be read as one");
    // The fixed clock gives the name that is already taken, so the second file has to get a "-2"
    // after it.
    PreferenceStore::Open(file, FixedClock());
    EXPECT_EQ(ReadFileBytes(folder / kAsideName), "first");
    EXPECT_EQ(ReadFileBytes(folder / (kAsideName + "-2"s)),
              "second, not a database either, but long enough to be read as one");
}

TEST(PreferenceStoreFolderTest, KeepsValuesInMemoryWhenNoFileCanBeKept) {
    TempFolder folder;
    WriteFileBytes(folder / "blocker", "a file where the folder should be");
    // The parent of this path is a regular file, so no folder can be made there and no database
    // opened.
    const auto file = folder / "blocker" / "prefs.sqlite";
    Log::ClearEntries();
    auto store = PreferenceStore::Open(file);
    EXPECT_TRUE(store->InMemory());
    store->SetInt("level", 4);
    store->SetString("name", "x");
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_EQ(store->GetString("name"), "x");
    const auto errors = EntriesAt(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(file.string()), std::string::npos) << errors[0].text;
    EXPECT_EQ(ReadFileBytes(folder / "blocker"), "a file where the folder should be");
}

TEST(PreferenceStorePathTest, DefaultPathFollowsXdgDataHome) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // An XDG_DATA_HOME that is unset, empty or relative is passed over in favour of .local/share
    // under the home folder. With neither variable the result is a relative path.
    const Case cases[] = {
        {"/data", "/home/ann", "/data/tarn/prefs.sqlite"},
        {nullptr, "/home/ann", "/home/ann/.local/share/tarn/prefs.sqlite"},
        {"", "/home/ann", "/home/ann/.local/share/tarn/prefs.sqlite"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/tarn/prefs.sqlite"},
        {nullptr, nullptr, "tarn/prefs.sqlite"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreferenceStore::DefaultPath(c.xdgDataHome, c.home), std::filesystem::path(c.expected))
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
