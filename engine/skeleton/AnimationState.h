#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPose.h"
#include "engine/skeleton/TrackEntry.h"

namespace tarn {

class Skeleton;

// Plays animations of one SkeletonData on numbered tracks and poses skeletons with them.
//
// Each track has a current entry, entries queued after it, and entries it is fading in over.
// Apply poses a skeleton: every property some entry keys starts from the setup pose, then the
// tracks are layered in index order, each blended over what the tracks below produced by its
// entry's alpha. Within a track, a new entry crossfades bone values and colours from the entry
// it replaced over its mix duration (rotations the short way round); properties only one of
// them keys fade to or from what lies below. Attachments switch at once: the new entry's keys
// (or the setup attachment, for slots only the old entry keyed) apply from the mix's start.
// Properties no entry keys are left as they are, and ClearTracks leaves the pose where it is.
// A frozen entry (time scale 0) still poses the skeleton at its track time on every Apply.
//
// A replaced entry mixes out and ends at the first Update at which the new entry's mix time
// reaches its mix duration (with no mix: the next Update). An entry replaced before any Apply
// has shown it ends at once, and the new entry fades in over what that one was fading from.
//
// Queue rule (AddAnimation): a delay above 0 starts the new entry when the previous entry's
// track time reaches the delay; a delay of 0 or below starts it at the previous entry's end
// (the end of its current loop when looping) plus the delay, minus the new entry's mix
// duration, so the mix is over when the previous entry ends. On an empty track the entry
// becomes current at once and waits max(delay, 0) seconds before its time starts.
//
// Entries are owned by the state; see TrackEntry for their callbacks and lifetime. Destroying
// the state ends its entries without callbacks; do not destroy it from one of its callbacks.
class AnimationState {
public:
    static constexpr int kMaxTracks = 32;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    ~AnimationState();

    const SkeletonData& Data() const { return *_data; }

    // Scales every entry's time.
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float timeScale) { _timeScale = timeScale; }
    // Mix duration given to new entries (0 unless set).
    float DefaultMix() const { return _defaultMix; }
    void SetDefaultMix(float duration) { _defaultMix = duration; }

    // Replaces what the track plays, discarding its queue. Null (and a warning, nothing
    // changed) for an animation name the data lacks or a track outside 0..kMaxTracks-1.
    TrackEntryHandle SetAnimation(int track, std::string_view name, bool loop);
    // Queues an animation after the track's last entry; see the queue rule above.
    TrackEntryHandle AddAnimation(int track, std::string_view name, bool loop, float delay);
    // An empty animation keys nothing, so setting one mixes the track out to what lies below.
    TrackEntryHandle SetEmptyAnimation(int track, float mixDuration);
    TrackEntryHandle AddEmptyAnimation(int track, float mixDuration, float delay);
    // Mixes out every track that holds an entry.
    void SetEmptyAnimations(float mixDuration);
    void ClearTracks();
    void ClearTrack(int track);

    // The track's current entry, or null.
    TrackEntryHandle GetCurrent(int track) const;

    // Advances every track by `delta` seconds (times the state's time scale).
    void Update(float delta);
    // Poses a skeleton of this state's data; false when no track has a started entry.
    bool Apply(Skeleton& skeleton);

private:
    using EntryPtr = std::shared_ptr<TrackEntry>;

    enum class NoticeKind { Start, Event, Complete, End };
    struct Notice {
        EntryPtr entry;
        NoticeKind kind;
        const AnimationEvent* event = nullptr;
    };
    struct Track {
        EntryPtr current;
        // Animations of entries that finished mixing out: their properties go back to the
        // setup pose at the next Apply even if no Apply saw the mix's end.
        std::vector<const Animation*> pendingResets;
    };

    bool CheckTrack(int track) const;
    const Animation* FindAnimation(std::string_view name) const;
    EntryPtr NewEntry(int track, const Animation& animation, bool loop, float mixDuration);
    TrackEntryHandle Set(int track, const Animation& animation, bool loop, float mixDuration);
    TrackEntryHandle Add(int track, const Animation& animation, bool loop, float delay, float mixDuration);
    void MakeCurrent(Track& track, const EntryPtr& entry);
    void Start(const EntryPtr& entry);
    void End(const EntryPtr& entry);
    void EndMixChain(Track& track, EntryPtr entry, bool resetPose);
    void DropQueue(const EntryPtr& entry);
    void ReportTime(const EntryPtr& entry);
    void UpdateMixingFrom(Track& track, TrackEntry& to, float delta);
    void ApplyChain(const TrackEntry& entry, const Skeleton& skeleton);
    void Dispatch();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;
    float _timeScale = 1;
    float _defaultMix = 0;
    std::vector<Notice> _notices;
    bool _dispatching = false;
    SkeletonPose _pose, _chain, _scratch;
};

}  // namespace tarn
