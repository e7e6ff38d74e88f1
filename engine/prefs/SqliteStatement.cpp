/*
 * Wraps a prepared SQLite statement so that it can be run many times. The statement object owns
 * the handle and finalizes it when destroyed; a Run only borrows the handle, so the statement must
 * outlive its runs, and one run must end before the next one starts, as both would drive the same
 * handle. Within a run, binds come first, then Step, then column reads on the current row. A
 * failed prepare leaves a null handle, which turns binds into no-ops and makes Step answer
 * SQLITE_MISUSE.
 */
#include "engine/prefs/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace tarn {

SqliteStatement::SqliteStatement(sqlite3* connection, std::string_view sql) {
    if (connection == nullptr)
        return;
    if (sqlite3_prepare_v3(connection, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(_statement);
        _statement = nullptr;
    }
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : _statement(std::exchange(other._statement, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(_statement);
        _statement = std::exchange(other._statement, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_statement);
}

SqliteStatement::Run::~Run() {
    if (_statement == nullptr)
        return;
    sqlite3_reset(_statement);
    // Reset keeps the bound values, so they are cleared as well: a parameter left unbound in the
    // next run reads as NULL, and no pointer given to BindUnowned stays behind.
    sqlite3_clear_bindings(_statement);
}

SqliteStatement::Run& SqliteStatement::Run::Bind(int index, std::int64_t value) {
    if (_statement != nullptr)
        sqlite3_bind_int64(_statement, index, value);
    return *this;
}

SqliteStatement::Run& SqliteStatement::Run::Bind(int index, double value) {
    if (_statement != nullptr)
        sqlite3_bind_double(_statement, index, value);
    return *this;
}

SqliteStatement::Run& SqliteStatement::Run::Bind(int index, std::string_view text) {
    if (_statement != nullptr) {
        sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    return *this;
}

SqliteStatement::Run& SqliteStatement::Run::BindUnowned(int index, std::string_view text) {
    if (_statement != nullptr) {
        sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return *this;
}

int SqliteStatement::Run::Step() {
    return _statement != nullptr ? sqlite3_step(_statement) : SQLITE_MISUSE;
}

int SqliteStatement::Run::ColumnType(int column) const {
    return sqlite3_column_type(_statement, column);
}

std::int64_t SqliteStatement::Run::ColumnInt(int column) const {
    return sqlite3_column_int64(_statement, column);
}

double SqliteStatement::Run::ColumnDouble(int column) const {
    return sqlite3_column_double(_statement, column);
}

std::string SqliteStatement::Run::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(_statement, column);
    if (text == nullptr)
        return {};
    // The size is asked for after the text, since the conversion to UTF-8 can change it; using it
    // also keeps zero bytes inside the text.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
}

}  // namespace tarn
