/*
 * Writes each event as one line of JSON to a C stream that Open creates or empties and the object
 * owns until its destructor closes it.
 */
#include "TraceFile.h"

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

std::unique_ptr<TraceFile> TraceFile::Open(const std::filesystem::path& path, std::string& reason) {
    std::error_code ignored;
    // A folder that cannot be made is not reported here; the fopen below fails in turn and gives
    // the reason through errno.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        reason = std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<TraceFile>(new TraceFile(file));
}

TraceFile::~TraceFile() { std::fclose(_file); }

void TraceFile::Write(const tarn::EventTrace::Line& line) {
    // Invalid UTF-8 in a log line or a key is replaced rather than ending the run.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fputs(text.c_str(), _file);
    std::fputc('\n', _file);
    if (++_unflushed >= kFlushLines) Flush();
}

void TraceFile::Flush() {
    std::fflush(_file);
    _unflushed = 0;
}
