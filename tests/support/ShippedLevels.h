#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

namespace tarn::testing {

// The level files of a content folder (Levels/Level_*.json), in the order the game plays them.
inline std::vector<std::filesystem::path> LevelFiles(const std::filesystem::path& content = TARN_SOURCE_DIR
                                                     "/content") {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(content / "Levels")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("Level_") && name.ends_with(".json"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

inline nlohmann::json ReadLevelFile(const std::filesystem::path& file) {
    return nlohmann::json::parse(ReadFileBytes(file));
}

// The worked example of docs/authoring.md: the level a designer copies first.
inline nlohmann::json AuthoringExample() {
    const std::string doc = ReadFileBytes(TARN_SOURCE_DIR "/docs/authoring.md");
    const std::string open = "```json\n";
    const std::size_t start = doc.find(open);
    const std::size_t end = start == std::string::npos ? start : doc.find("```", start + open.size());
    if (end == std::string::npos)
        return nullptr;
    return nlohmann::json::parse(doc.substr(start + open.size(), end - start - open.size()));
}

}  // namespace tarn::testing
