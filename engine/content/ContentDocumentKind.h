#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tarn {

// What a content document kind sees while it expands a file: where faults go, and which places of
// the expanded document stand for which places of the file.
class ContentExpansion {
public:
    virtual ~ContentExpansion() = default;
    // A fault at `pointer` inside the file being expanded.
    virtual void Error(const std::string& pointer, const std::string& message) = 0;
    // Faults found later at `generated` (or below it) in the expanded document are reported at
    // `source` in the file; the longest matching place wins.
    virtual void MapPointer(std::string generated, std::string source) = 0;
    // The content folder.
    virtual const std::filesystem::path& root() const = 0;
    // The file's content path without ".json" ("Levels/Level_01").
    virtual const std::string& path() const = 0;
};

// A kind of content JSON file that is written in its own compact form ("kind": "level") and
// expanded into a template document when it loads. The game registers its kinds, so that the
// content library knows none of them.
struct ContentDocumentKind {
    std::string name;
    // Writes the template document ({"kind": "template", "root": ...}) for `document` to
    // `expanded`; every fault goes to `expansion`, and a faulty part is left out rather than
    // written half.
    std::function<void(const nlohmann::json& document, nlohmann::json& expanded, ContentExpansion& expansion)>
        expand;
    // Writes the JSON Schema of the kind's files to `out`, for the content schema; may be empty.
    std::function<void(nlohmann::json& out)> schema;
};

// A content file that is not on disk but follows from other files (a list of the files of a
// folder). `generate` writes the file's JSON text for `path`, or returns false when it has none.
struct GeneratedContentFile {
    // A content path, or a prefix ending in '/' that claims every path below it.
    std::string path;
    std::function<bool(const std::filesystem::path& root, const std::string& path, std::string& text)>
        generate;
};

class ContentDocumentKinds {
public:
    // Called once per kind, from a static initialiser beside the kind's expander.
    static bool Register(ContentDocumentKind kind);
    static bool Register(GeneratedContentFile file);
    static const ContentDocumentKind* Find(std::string_view name);
    // Every registered kind, by name.
    static std::vector<const ContentDocumentKind*> All();
    // Writes the text of a generated file for `path`; false when no generated file claims it.
    static bool Generate(const std::filesystem::path& root, const std::string& path, std::string& text);
};

}  // namespace tarn
