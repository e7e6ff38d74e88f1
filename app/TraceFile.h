#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/EventTrace.h"

// The --trace file: one JSON line per traced event. Flushed every kFlushLines lines and when
// closed, so a crash loses at most those last lines.
class TraceFile {
public:
    static constexpr std::size_t kFlushLines = 16;

    // Nothing and the reason when the file cannot be created (its folder is made when missing).
    static std::unique_ptr<TraceFile> Open(const std::filesystem::path& path, std::string& reason);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    void Write(const tarn::EventTrace::Line& line);
    void Flush();

private:
    explicit TraceFile(std::FILE* file) : _file(file) {}

    std::FILE* _file;
    std::size_t _unflushed = 0;
};
