#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tarn {

// A statement prepared once on a connection and run many times with bound parameters.
// A statement that failed to prepare stays usable: every run of it answers with an error.
class SqliteStatement {
public:
    // One run: bind, step, read columns. The statement is reset when the run ends, so that no
    // read transaction outlives the call (an open one would hold back every later checkpoint).
    class Run {
    public:
        explicit Run(sqlite3_stmt* statement) : _statement(statement) {}
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        ~Run();

        Run& Bind(int index, std::int64_t value);
        Run& Bind(int index, double value);
        Run& Bind(int index, std::string_view text);
        // Without a copy: the text must stay as it is until the run ends.
        Run& BindUnowned(int index, std::string_view text);

        // SQLITE_ROW, SQLITE_DONE or an error code.
        int Step();

        int ColumnType(int column) const;
        std::int64_t ColumnInt(int column) const;
        double ColumnDouble(int column) const;
        std::string ColumnText(int column) const;

    private:
        sqlite3_stmt* _statement;
    };

    SqliteStatement() = default;
    SqliteStatement(sqlite3* connection, std::string_view sql);
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    ~SqliteStatement();

    bool Valid() const { return _statement != nullptr; }
    Run Start() { return Run(_statement); }

private:
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace tarn
