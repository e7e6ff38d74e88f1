#include "engine/audio/AudioClipCache.h"

#include "engine/core/Runtime.h"

namespace tarn {

AudioClipCache& AudioClipCache::Of(Runtime& runtime) {
    if (auto* cache = runtime.GetService<AudioClipCache>()) return *cache;
    return runtime.SetService(std::make_unique<AudioClipCache>());
}

std::shared_ptr<AudioClip> AudioClipCache::Load(const std::filesystem::path& file, const std::string& origin,
                                                std::string& error) {
    std::error_code ignored;
    std::string key = std::filesystem::weakly_canonical(file, ignored).string();
    if (key.empty()) key = file.string();
    auto found = _clips.find(key);
    if (found == _clips.end()) {
        Entry entry;
        entry.clip = AudioClip::Load(file, &entry.error, origin);
        found = _clips.emplace(std::move(key), std::move(entry)).first;
    }
    error = found->second.error;
    return found->second.clip;
}

}  // namespace tarn
