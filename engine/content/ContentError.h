#pragma once

#include <string>
#include <vector>

namespace tarn {

// One fault in authored content, reported as "FILE:POINTER: message" where POINTER is the JSON
// pointer of the faulty value (with line and column instead for syntax errors).
struct ContentError {
    std::string file;
    std::string pointer;
    std::string message;
    int line = 0;
    int column = 0;

    std::string ToString() const {
        if (line > 0) return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
        return file + ":" + (pointer.empty() ? "/" : pointer) + ": " + message;
    }
};

using ContentErrors = std::vector<ContentError>;

}  // namespace tarn
