/*
 * Hands out one shared clip per sound file, reading a file only when neither a live clip nor a
 * remembered failure answers for it. Load finds the entry, locks or reads its clip, has Keep count
 * it, then trims with KeepInBudget. `_keptBytes` must stay the sum of `bytes` over the entries
 * whose `kept` is set.
 */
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
    // Different spellings of one path meet in one key; when resolving fails the result is empty
    // and the path as given serves.
    std::string key = std::filesystem::weakly_canonical(file, ignored).string();
    if (key.empty()) key = file.string();
    Entry& entry = _clips[key];
    entry.lastAsked = ++_asks;
    std::shared_ptr<AudioClip> clip = entry.clip.lock();
    if (!clip && entry.error.empty()) {
        ++_fileReads;
        clip = AudioClip::Load(file, &entry.error, origin);
        entry.clip = clip;
    }
    error = entry.error;
    if (clip) Keep(entry, clip);
    // The local `clip` is a second owner, so trimming cannot let go of the clip being returned,
    // even one larger than the budget.
    KeepInBudget();
    return clip;
}

void AudioClipCache::SetBudget(std::size_t bytes) {
    _budget = bytes;
    KeepInBudget();
}

void AudioClipCache::Keep(Entry& entry, std::shared_ptr<AudioClip> clip) {
    if (entry.kept) return;
    entry.bytes = clip->Bytes().size();
    entry.kept = std::move(clip);
    _keptBytes += entry.bytes;
}

void AudioClipCache::KeepInBudget() {
    while (_keptBytes > _budget) {
        Entry* oldest = nullptr;
        for (auto& [key, entry] : _clips) {
            // Held elsewhere too: letting go would not free it, and it must stay shared.
            if (!entry.kept || entry.kept.use_count() > 1) continue;
            if (!oldest || entry.lastAsked < oldest->lastAsked) oldest = &entry;
        }
        // The total stays over budget while the remaining clips are in use elsewhere.
        if (!oldest) break;
        oldest->kept.reset();
        _keptBytes -= oldest->bytes;
    }
    // Files whose clips are gone are forgotten; failures are remembered.
    std::erase_if(_clips, [](const auto& item) { return item.second.error.empty() && item.second.clip.expired(); });
}

}  // namespace tarn
