/*
 * Resolves a content path to a file, has SkeletonDataLoader parse it and remembers the outcome for
 * the runtime. Fields that name a skeleton and the check of the content folder both go through
 * Load, so they share one parse. Failures are remembered like successes, and their faults are
 * handed out again on each request.
 */
#include "engine/skeleton/SkeletonDataCache.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/content/ContentFileKind.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Runtime.h"
#include "engine/skeleton/SkeletonDataFile.h"
#include "engine/skeleton/SkeletonDataLoader.h"

namespace tarn {

namespace {

// Every skeleton file of the content folder is checked, named by content or not, through the same
// cache the game reads them with.
const bool kRegistered =
    ContentFileKinds::Register({"skeleton", std::string(SkeletonDataFile::kFileEnding),
                                [](Runtime& runtime, const std::string& path, ContentErrors& errors) {
                                    // The data is not needed here; the call is made for the faults
                                    // it appends and for filling the cache.
                                    SkeletonDataCache::Of(runtime).Load(path, errors);
                                }});

}  // namespace

SkeletonDataCache& SkeletonDataCache::Of(Runtime& runtime) {
    if (auto* cache = runtime.GetService<SkeletonDataCache>()) return *cache;
    return runtime.SetService(std::make_unique<SkeletonDataCache>(runtime));
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::Load(const std::string& contentPath, ContentErrors& errors) {
    auto found = _entries.find(contentPath);
    if (found == _entries.end()) {
        Entry entry;
        std::string reason;
        std::filesystem::path root;
        // Without a library the root stays empty.
        if (const ContentLibrary* content = ContentLibrary::Of(_runtime))
            root = content->root();
        std::filesystem::path file = ContentLibrary::ResolveFile(root, contentPath, &reason);
        if (file.empty()) {
            // A path that does not resolve is stored with its reason and does not count as a file
            // load.
            entry.errors.push_back({contentPath, "", reason});
        } else {
            ++_fileLoads;
            // Faults name the file by its content path, as every other content fault does.
            std::ifstream in(file, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Checked after reading, so that a read that broke off midway is caught as well as a
            // failed open.
            if (!in.is_open() || in.bad()) {
                entry.errors.push_back({contentPath, "", "cannot read the file"});
            } else {
                // The file's own folder is passed along because image paths in the skeleton are
                // relative to it.
                entry.data =
                    SkeletonDataLoader::LoadText(text, contentPath, file.parent_path(), entry.errors);
            }
        }
        // Stored even when data is null, so a faulty file is not parsed again.
        found = _entries.emplace(contentPath, std::move(entry)).first;
    }
    // Appended, so faults the caller has already collected stay in place.
    errors.insert(errors.end(), found->second.errors.begin(), found->second.errors.end());
    return found->second.data;
}

}  // namespace tarn
