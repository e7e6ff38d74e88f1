#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Assert.h"
#include "engine/skeleton/Animation.h"

namespace tarn {

class TrackEntry;

// A non-owning reference to a track entry that reads as null once the entry has ended (after its
// End callback has run). Dereferencing a null handle is a programming error.
class TrackEntryHandle {
public:
    TrackEntryHandle() = default;
    TrackEntryHandle(std::nullptr_t) {}
    explicit TrackEntryHandle(std::weak_ptr<TrackEntry> entry) : _entry(std::move(entry)) {}

    // The entry, or null once it has ended. The pointer stays valid until the entry ends.
    TrackEntry* Get() const { return _entry.lock().get(); }
    TrackEntry* operator->() const {
        TrackEntry* entry = Get();
        TARN_ASSERT(entry, "track entry has ended");
        return entry;
    }
    TrackEntry& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const TrackEntryHandle& other) const { return Get() == other.Get(); }
    bool operator==(const TrackEntry* other) const { return Get() == other; }

private:
    std::weak_ptr<TrackEntry> _entry;
};

// One animation played on a track of an AnimationState, which owns it. It lives while it is
// current, queued or mixing out, then ends: its End callback runs and its handles read null.
//
// Callbacks run inside the AnimationState call that caused them (Update, SetAnimation,
// ClearTracks...), after the state has finished changing, so they may set or clear animations:
//   onStart    the entry's first update as the track's current entry (after its delay), so a
//              callback set on the entry SetAnimation returns is in time for it
//   onEvent    one of the animation's events was passed (not while the entry is mixing out)
//   onComplete the animation reached its end; for a looping entry, at the end of every loop
//   onEnd      the entry left the state (replaced and mixed out, cleared, or dropped from the
//              queue); it is never applied again
// Time jumps through SetTrackTime fire neither events nor Complete for the skipped span.
class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
public:
    const Animation& GetAnimation() const { return *_animation; }
    bool IsEmptyAnimation() const { return _animation == &EmptyAnimation(); }
    int TrackIndex() const { return _track; }
    TrackEntryHandle Handle() { return TrackEntryHandle(weak_from_this()); }

    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Seconds this entry has played (scaled by its own and the state's time scale).
    float TrackTime() const { return _trackTime; }
    void SetTrackTime(float time) {
        _trackTime = time;
        _eventTime = time;
        _eventsStarted = time > 0;
    }
    // The time within the animation: wrapped when looping, held at the end when not.
    float AnimationTime() const {
        float duration = _animation->Duration();
        if (duration <= 0)
            return 0;
        if (_loop)
            return _trackTime - std::floor(_trackTime / duration) * duration;
        return std::clamp(_trackTime, 0.0f, duration);
    }
    bool IsComplete() const { return _trackTime >= _animation->Duration(); }

    // 0 freezes the entry, 1 plays it at normal speed.
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float timeScale) { _timeScale = timeScale; }

    // Seconds over which this entry fades in over the one it replaced.
    float MixDuration() const { return _mixDuration; }
    void SetMixDuration(float duration) { _mixDuration = duration; }
    float MixTime() const { return _mixTime; }

    // How much this track overrides the tracks below it (track 0: the setup pose).
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }

    // Seconds still to wait before this entry starts: for a queued entry, measured on the
    // previous entry's track time; for the current entry, on the state's time.
    float Delay() const { return _delay; }

    std::function<void(TrackEntry&)> onStart;
    std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;
    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&)> onEnd;

    static const Animation& EmptyAnimation() {
        static const Animation empty("<empty>");
        return empty;
    }

private:
    friend class AnimationState;

    TrackEntry(int track, const Animation& animation, bool loop, float mixDuration)
        : _animation(&animation), _track(track), _loop(loop), _mixDuration(mixDuration) {}

    float MixFraction() const { return _mixDuration > 0 ? std::min(1.0f, _mixTime / _mixDuration) : 1.0f; }

    const Animation* _animation;
    int _track;
    bool _loop;
    float _trackTime = 0;
    float _timeScale = 1;
    float _mixDuration;
    float _mixTime = 0;
    float _alpha = 1;
    float _delay = 0;
    float _eventTime = 0;         // track time up to which events and Complete have been reported
    bool _eventsStarted = false;  // whether time 0 itself has been reported
    bool _started = false;
    bool _applied = false;
    bool _ended = false;
    std::shared_ptr<TrackEntry> _from;  // the entry this one is fading in over
    std::shared_ptr<TrackEntry> _next;  // the entry queued to follow this one
};

}  // namespace tarn
