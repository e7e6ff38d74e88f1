#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace tarn {

class Runtime;

// The sounds that content names, read once per file for a runtime while they are in use: every
// field naming the same file shares one clip. A file that failed keeps its reason, so each field
// naming it reports it without reading it again.
//
// Clips nobody else holds any more are kept within a memory budget, so a level loaded again finds
// its sounds without reading them; past the budget the least recently asked for are let go. A clip
// still held elsewhere (a field, a playing voice) is never let go and is shared when asked for again.
class AudioClipCache {
public:
    // The runtime's cache, made on first use.
    static AudioClipCache& Of(Runtime& runtime);

    // The clip of `file`, named `origin` in messages and in its Origin(); null with the reason.
    std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& origin, std::string& error);
    // Files known: alive clips and remembered failures.
    std::size_t size() const { return _clips.size(); }

    void SetBudget(std::size_t bytes);
    std::size_t budget() const { return _budget; }
    // Bytes of the clips the cache itself keeps alive.
    std::size_t keptBytes() const { return _keptBytes; }
    int fileReads() const { return _fileReads; }
    static constexpr std::size_t kDefaultBudget = std::size_t{16} << 20;

private:
    struct Entry {
        std::weak_ptr<AudioClip> clip;
        std::shared_ptr<AudioClip> kept;
        std::size_t bytes = 0;
        std::uint64_t lastAsked = 0;
        std::string error;
    };
    void Keep(Entry& entry, std::shared_ptr<AudioClip> clip);
    void KeepInBudget();

    std::unordered_map<std::string, Entry> _clips;
    std::size_t _budget = kDefaultBudget;
    std::size_t _keptBytes = 0;
    std::uint64_t _asks = 0;
    int _fileReads = 0;
};

}  // namespace tarn
