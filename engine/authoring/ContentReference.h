#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarn {

// One Markdown page of the content reference: "index.md", or a page per area ("engine.md").
struct ReferencePage {
    std::string file;
    std::string text;
};

// The reference of every authorable type, written from the type registry: its content name, base,
// fields (kind, default, description) and operations. Sorted, so it reads the same for the same
// registry.
std::vector<ReferencePage> ContentReferencePages();

// Writes the pages into `folder` (made if missing); false with the reason when it cannot.
bool WriteContentReference(const std::filesystem::path& folder, std::string& error);

}  // namespace tarn
