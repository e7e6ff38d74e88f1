/*
 * Collects the file kinds that subsystems register at start-up and picks one for a path by the end
 * of its name.
 */
#include "engine/content/ContentFileKind.h"

#include <memory>
#include <vector>

namespace tarn {

namespace {

std::vector<std::unique_ptr<ContentFileKind>>& Kinds() {
    static std::vector<std::unique_ptr<ContentFileKind>> kinds;
    return kinds;
}

}  // namespace

bool ContentFileKinds::Register(ContentFileKind kind) {
    Kinds().push_back(std::make_unique<ContentFileKind>(std::move(kind)));
    return true;
}

const ContentFileKind* ContentFileKinds::ForPath(std::string_view contentPath) {
    const ContentFileKind* best = nullptr;
    for (const auto& kind : Kinds()) {
        // With the endings ".json" and ".skeleton.json", "hero.skeleton.json" matches both and the
        // longer wins; of equal endings the first registered stays.
        if (contentPath.ends_with(kind->ending) && (!best || kind->ending.size() > best->ending.size()))
            best = kind.get();
    }
    return best;
}

}  // namespace tarn
