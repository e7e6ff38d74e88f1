/*
 * Reads a game's line-by-line JSON trace back into memory in file order, then picks events out of
 * it by kind and field values.
 */
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

namespace tarn::testing {

// The lines of a --trace file, parsed.
inline std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream text(ReadFileBytes(file));
    // A blank or half-written line makes the parse throw, so the game should have ended before its
    // trace is read.
    for (std::string line; std::getline(text, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The traced events of one kind whose fields include `fields`.
inline std::vector<nlohmann::json> Find(const std::vector<nlohmann::json>& trace, const std::string& event,
                                        const nlohmann::json& fields = nlohmann::json::object()) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& line : trace) {
        if (line["event"] != event) continue;
        bool match = true;
        // A field the line lacks reads as null, so it fails to match unless null was asked for.
        for (auto it = fields.begin(); it != fields.end(); ++it) match = match && line.value(it.key(), nlohmann::json()) == it.value();
        if (match) found.push_back(line);
    }
    return found;
}

}  // namespace tarn::testing
