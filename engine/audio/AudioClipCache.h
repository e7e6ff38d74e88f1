#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace tarn {

class Runtime;

// The sounds that content names, read once per file for a runtime: every field naming the same
// file shares one clip. A file that failed keeps its reason, so each field naming it reports it
// without reading it again.
class AudioClipCache {
public:
    // The runtime's cache, made on first use.
    static AudioClipCache& Of(Runtime& runtime);

    // The clip of `file`, named `origin` in messages and in its Origin(); null with the reason.
    std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& origin, std::string& error);
    std::size_t size() const { return _clips.size(); }

private:
    struct Entry {
        std::shared_ptr<AudioClip> clip;
        std::string error;
    };
    std::unordered_map<std::string, Entry> _clips;
};

}  // namespace tarn
