/*
 * Gives a test its own content tree under a temporary folder, so its edits stay out of the source
 * tree. Read, Write and Set go through parsed JSON and rewrite the whole file, while Replace edits
 * the raw text for what a JSON value cannot hold, such as a key written twice.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

namespace tarn::testing {

// A copy of the shipped content in a temporary folder, for an edit that breaks or moves something.
class ContentCopy {
public:
    ContentCopy() { std::filesystem::copy(TARN_SOURCE_DIR "/content", root(), std::filesystem::copy_options::recursive); }

    const TempFolder& folder() const { return _folder; }
    std::filesystem::path root() const { return _folder / "content"; }
    std::filesystem::path outside() const { return _folder.Path(); }

    nlohmann::json Read(const std::string& file) const { return nlohmann::json::parse(ReadFileBytes(root() / file)); }
    void Write(const std::string& file, const nlohmann::json& document) const {
        WriteFileBytes(root() / file, document.dump(2));
    }
    void Set(const std::string& file, const std::string& pointer, const nlohmann::json& value) const {
        nlohmann::json document = Read(file);
        document[nlohmann::json::json_pointer(pointer)] = value;
        Write(file, document);
    }
    void Replace(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = ReadFileBytes(root() / file);
        // ASSERT_NE returns from this function only: the test is marked as failed, but the caller
        // goes on with the file unchanged.
        ASSERT_NE(text.find(from), std::string::npos) << file << " has no " << from;
        WriteFileBytes(root() / file, text.replace(text.find(from), from.size(), to));
    }

private:
    TempFolder _folder;
};

}  // namespace tarn::testing
