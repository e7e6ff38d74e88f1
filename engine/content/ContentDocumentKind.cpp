/*
 * Keeps two process-wide lists, one of document kinds and one of generated files, and answers
 * lookups from them. Registering appends and lookups walk in that order, so of two kinds with the
 * same name the first is found. Each entry has its own allocation, so a pointer handed out stays
 * good while the list grows.
 */
#include "engine/content/ContentDocumentKind.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tarn {

namespace {

// Built on first use, so a static initialiser in another source file can register before this
// file's own statics are set up.
std::vector<std::unique_ptr<ContentDocumentKind>>& Kinds() {
    static std::vector<std::unique_ptr<ContentDocumentKind>> kinds;
    return kinds;
}

std::vector<std::unique_ptr<GeneratedContentFile>>& Generated() {
    static std::vector<std::unique_ptr<GeneratedContentFile>> files;
    return files;
}

}  // namespace

bool ContentDocumentKinds::Register(ContentDocumentKind kind) {
    Kinds().push_back(std::make_unique<ContentDocumentKind>(std::move(kind)));
    return true;
}

bool ContentDocumentKinds::Register(GeneratedContentFile file) {
    Generated().push_back(std::make_unique<GeneratedContentFile>(std::move(file)));
    return true;
}

const ContentDocumentKind* ContentDocumentKinds::Find(std::string_view name) {
    for (const auto& kind : Kinds()) {
        if (kind->name == name)
            return kind.get();
    }
    return nullptr;
}

std::vector<const ContentDocumentKind*> ContentDocumentKinds::All() {
    std::vector<const ContentDocumentKind*> all;
    for (const auto& kind : Kinds())
        all.push_back(kind.get());
    std::sort(all.begin(), all.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
    return all;
}

bool ContentDocumentKinds::Generate(const std::filesystem::path& root, const std::string& path,
                                    std::string& text) {
    for (const auto& file : Generated()) {
        // With the path "Lists/" the entry claims "Lists/A"; without the slash it claims its exact
        // path. An entry that claims but returns false leaves the path to the next.
        const bool claims = file->path.ends_with('/') ? path.starts_with(file->path) : path == file->path;
        if (claims && file->generate(root, path, text))
            return true;
    }
    return false;
}

}  // namespace tarn
