#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine log. Every line is kept in memory (the most recent ones, for tests and traces) and
// written to stderr unless that is switched off; sinks see every line as it is written.
// Safe to write from any thread.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    static std::vector<LogEntry> Entries();
    static bool Contains(std::string_view fragment);
    static void ClearEntries();

    static void SetStderrEnabled(bool enabled);
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static constexpr std::size_t kKeptEntries = 4096;

private:
    struct State;
    static State& GetState();
};

}  // namespace tarn
