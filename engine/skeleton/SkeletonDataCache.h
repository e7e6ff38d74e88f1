#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/skeleton/SkeletonData.h"

namespace tarn {

class Runtime;

// The skeleton files of one runtime, by content path ("art/character/character.skeleton.json"),
// each read once: later requests get the same data, or the same faults. Paths resolve against the
// root of the runtime's ContentLibrary (the working folder without one); a path that leaves the
// content folder is refused.
class SkeletonDataCache {
public:
    explicit SkeletonDataCache(Runtime& runtime) : _runtime(runtime) {}
    SkeletonDataCache(const SkeletonDataCache&) = delete;
    SkeletonDataCache& operator=(const SkeletonDataCache&) = delete;

    // The runtime's cache; installed on first use.
    static SkeletonDataCache& Of(Runtime& runtime);

    // The file's data, or null with its faults appended to `errors`.
    std::shared_ptr<const SkeletonData> Load(const std::string& contentPath, ContentErrors& errors);
    // How many files were actually read.
    int FileLoads() const { return _fileLoads; }

private:
    struct Entry {
        std::shared_ptr<const SkeletonData> data;
        ContentErrors errors;
    };

    Runtime& _runtime;
    std::map<std::string, Entry, std::less<>> _entries;
    int _fileLoads = 0;
};

}  // namespace tarn
