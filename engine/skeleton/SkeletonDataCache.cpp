#include "engine/skeleton/SkeletonDataCache.h"

#include <filesystem>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/skeleton/SkeletonDataLoader.h"

namespace tarn {

SkeletonDataCache& SkeletonDataCache::Of(Runtime& runtime) {
    if (auto* cache = runtime.GetService<SkeletonDataCache>()) return *cache;
    return runtime.SetService(std::make_unique<SkeletonDataCache>(runtime));
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::Load(const std::string& contentPath, ContentErrors& errors) {
    auto found = _entries.find(contentPath);
    if (found == _entries.end()) {
        Entry entry;
        std::string reason;
        if (!ContentLibrary::IsSafePath(contentPath, &reason)) {
            entry.errors.push_back({contentPath, "", reason});
        } else {
            std::filesystem::path root;
            if (const ContentLibrary* content = ContentLibrary::Of(_runtime)) root = content->root();
            ++_fileLoads;
            entry.data = SkeletonDataLoader::LoadFile(root.empty() ? std::filesystem::path(contentPath) : root / contentPath,
                                                      entry.errors);
        }
        found = _entries.emplace(contentPath, std::move(entry)).first;
    }
    errors.insert(errors.end(), found->second.errors.begin(), found->second.errors.end());
    return found->second.data;
}

}  // namespace tarn
