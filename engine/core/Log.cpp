/*
 * Keeps the log's shared state in one place behind one mutex: recent entries, registered sinks and
 * the stderr switch. Write stores the line, prints it if enabled and copies the sinks while
 * holding the lock, then calls the copies after releasing it. The queries and settings take the
 * same lock, so they can be used from different threads.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace tarn {

struct Log::State {
    std::mutex mutex;
    std::deque<LogEntry> entries;
    std::vector<std::pair<int, Sink>> sinks;
    int nextSinkId = 1;
    bool toStderr = true;
};

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

Log::State& Log::GetState() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static State state;
    return state;
}

void Log::Write(LogLevel level, std::string_view text) {
    State& state = GetState();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(state.mutex);
        state.entries.push_back({level, std::string(text)});
        // Drops the oldest line once the count passes kKeptEntries, so the 4097th write removes
        // the first.
        if (state.entries.size() > kKeptEntries) state.entries.pop_front();
        if (state.toStderr) {
            // The explicit length is needed because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
        }
        for (auto& [id, sink] : state.sinks) sinks.push_back(sink);
    }
    // Sinks run outside the lock so that a sink may itself write to the log.
    for (auto& sink : sinks) sink(level, text);
}

std::vector<LogEntry> Log::Entries() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return {state.entries.begin(), state.entries.end()};
}

// Searches only the lines still kept, matching case and any part of the text.
bool Log::Contains(std::string_view fragment) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    for (const auto& entry : state.entries) {
        if (entry.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void Log::ClearEntries() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.entries.clear();
}

void Log::SetStderrEnabled(bool enabled) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.toStderr = enabled;
}

int Log::AddSink(Sink sink) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    // Ids count up and are not reused, so a stale id cannot remove a newer sink.
    int id = state.nextSinkId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace tarn
