/*
 * Advances layered, queued and crossfading animation entries and writes the resulting pose into a
 * skeleton. Update moves the clocks, reports events and promotes queued entries; Apply reads those
 * clocks and composes a pose in buffers without moving time. Two linked lists hang off a track's
 * current entry: _next leads to what is queued, _from to what is still fading out. Changes are
 * recorded in _notices, and Dispatch runs the callbacks once the tracks are consistent, so a
 * callback may call back into the state.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/skeleton/Skeleton.h"

namespace tarn {

namespace {

// A long step over a short loop reports only the last loops' events and completions.
constexpr int kMaxReportedLoops = 64;

// Moves target towards source in place. Source is indexed by target's sizes, so both need the same
// bone and slot counts. Rotation from 170 towards -170 at t 0.5 gives 180, not 0. Attachments
// cannot be mixed, so they are copied whole or left alone.
void Blend(SkeletonPose& target, const SkeletonPose& source, float t, bool attachments) {
    for (size_t i = 0; i < target.bones.size(); ++i) {
        BonePose& a = target.bones[i];
        const BonePose& b = source.bones[i];
        a.x += (b.x - a.x) * t;
        a.y += (b.y - a.y) * t;
        a.rotation += DeltaAngle(a.rotation, b.rotation) * t;
        a.scaleX += (b.scaleX - a.scaleX) * t;
        a.scaleY += (b.scaleY - a.scaleY) * t;
    }
    for (size_t i = 0; i < target.slots.size(); ++i) {
        target.slots[i].color = Color::Lerp(target.slots[i].color, source.slots[i].color, t);
        if (attachments)
            target.slots[i].attachment = source.slots[i].attachment;
    }
}

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    TARN_ASSERT(_data, "an animation state needs skeleton data");
}

AnimationState::~AnimationState() = default;

bool AnimationState::CheckTrack(int track) const {
    if (track >= 0 && track < kMaxTracks)
        return true;
    Log::Warning("Skeleton " + _data->Name() + ": track " + std::to_string(track) + " is outside 0.." +
                 std::to_string(kMaxTracks - 1));
    return false;
}

const Animation* AnimationState::FindAnimation(std::string_view name) const {
    const Animation* animation = _data->FindAnimation(name);
    if (!animation)
        Log::Warning("Skeleton " + _data->Name() + ": no animation '" + std::string(name) + "'");
    return animation;
}

// Growing the list can move every Track, so callers take their Track reference only after this
// call. The number must have passed CheckTrack: a negative one would become a huge size here.
AnimationState::EntryPtr AnimationState::NewEntry(int track, const Animation& animation, bool loop,
                                                  float mixDuration) {
    if (static_cast<size_t>(track) >= _tracks.size())
        _tracks.resize(track + 1);
    return EntryPtr(new TrackEntry(track, animation, loop, mixDuration));
}

TrackEntryHandle AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (!CheckTrack(track))
        return {};
    const Animation* animation = FindAnimation(name);
    if (!animation)
        return {};
    return Set(track, *animation, loop, _defaultMix);
}

TrackEntryHandle AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!CheckTrack(track))
        return {};
    const Animation* animation = FindAnimation(name);
    if (!animation)
        return {};
    return Add(track, *animation, loop, delay, _defaultMix);
}

TrackEntryHandle AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    if (!CheckTrack(track))
        return {};
    return Set(track, TrackEntry::EmptyAnimation(), false, mixDuration);
}

TrackEntryHandle AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    if (!CheckTrack(track))
        return {};
    return Add(track, TrackEntry::EmptyAnimation(), false, delay, mixDuration);
}

void AnimationState::SetEmptyAnimations(float mixDuration) {
    // When a callback calls this, the flag was already set and stays set: the Dispatch below
    // returns at once and the loop already running delivers the notices.
    bool dispatching = _dispatching;
    _dispatching = true;  // one dispatch after every track has its empty entry
    for (size_t i = 0; i < _tracks.size(); ++i)
        if (_tracks[i].current)
            Set(static_cast<int>(i), TrackEntry::EmptyAnimation(), false, mixDuration);
    _dispatching = dispatching;
    Dispatch();
}

// Ends the queued entries, while MakeCurrent decides whether the current one lives on as a fade
// source. The Start notice comes later, from the Update that first advances the entry.
TrackEntryHandle AnimationState::Set(int track, const Animation& animation, bool loop, float mixDuration) {
    EntryPtr entry = NewEntry(track, animation, loop, mixDuration);
    Track& slot = _tracks[track];
    if (slot.current)
        DropQueue(slot.current);
    MakeCurrent(slot, entry);
    Dispatch();
    return entry->Handle();
}

TrackEntryHandle AnimationState::Add(int track, const Animation& animation, bool loop, float delay,
                                     float mixDuration) {
    EntryPtr entry = NewEntry(track, animation, loop, mixDuration);
    Track& slot = _tracks[track];
    if (!slot.current) {
        // For a current entry _delay is a countdown in seconds; for a queued one it is a track
        // time of the entry before it.
        entry->_delay = std::max(delay, 0.0f);
        MakeCurrent(slot, entry);
    } else {
        TrackEntry* last = slot.current.get();
        while (last->_next)
            last = last->_next.get();
        // A looping entry 2 s long at track time 4.5 ends its loop at 2 * (floor(2.25) + 1) = 6,
        // so delay 0 with a 0.5 s mix becomes 5.5. An entry without a duration counts as ending at
        // its present track time.
        if (delay <= 0) {
            float duration = last->_animation->Duration();
            float end = last->_trackTime;
            if (duration > 0 && last->_loop)
                end = duration * (std::floor(last->_trackTime / duration) + 1);
            else if (duration > 0)
                end = std::max(duration, last->_trackTime);
            delay = std::max(0.0f, end + delay - mixDuration);
        }
        entry->_delay = delay;
        last->_next = entry;
    }
    Dispatch();
    return entry->Handle();
}

void AnimationState::MakeCurrent(Track& track, const EntryPtr& entry) {
    EntryPtr previous = std::move(track.current);
    if (previous) {
        // An entry that never reached a skeleton has nothing to fade out: the new one takes
        // over what it was fading in over.
        if (previous->_applied) {
            // The previous entry keeps its own _from, so quick replacements build a chain of fades
            // that ApplyChain walks.
            entry->_from = std::move(previous);
        } else {
            entry->_from = std::move(previous->_from);
            End(previous);
        }
    }
    track.current = entry;
}

void AnimationState::Start(const EntryPtr& entry) {
    entry->_started = true;
    _notices.push_back({entry, NoticeKind::Start});
}

// Gives an entry one End notice at most and ends its queue too, so a successor that is to play on
// must be unlinked first, as Update does.
void AnimationState::End(const EntryPtr& entry) {
    if (entry->_ended)
        return;
    entry->_ended = true;
    _notices.push_back({entry, NoticeKind::End});
    DropQueue(entry);
}

void AnimationState::DropQueue(const EntryPtr& entry) {
    EntryPtr next = std::move(entry->_next);
    while (next) {
        // Unlinked before End, which calls DropQueue again: that call finds no queue, so a long
        // list is walked here and not by recursion.
        EntryPtr after = std::move(next->_next);
        End(next);
        next = std::move(after);
    }
}

// Apply resets only what entries still in a chain key, so the animations leaving it are noted here
// or their last values would stick. ClearTrack passes false to keep the pose. An entry that was
// never applied has nothing to undo.
void AnimationState::EndMixChain(Track& track, EntryPtr entry, bool resetPose) {
    while (entry) {
        if (resetPose && entry->_applied)
            track.pendingResets.push_back(entry->_animation);
        End(entry);
        EntryPtr deeper = std::move(entry->_from);
        entry = std::move(deeper);
    }
}

void AnimationState::ClearTrack(int track) {
    if (!CheckTrack(track) || static_cast<size_t>(track) >= _tracks.size())
        return;
    Track& slot = _tracks[track];
    slot.pendingResets.clear();
    // The track is emptied before any callback runs, so GetCurrent gives null in them unless one
    // sets a new entry.
    if (EntryPtr current = std::move(slot.current)) {
        End(current);
        EndMixChain(slot, std::move(current->_from), false);
    }
    Dispatch();
}

void AnimationState::ClearTracks() {
    bool dispatching = _dispatching;
    _dispatching = true;  // one dispatch after all tracks are empty
    for (size_t i = 0; i < _tracks.size(); ++i)
        ClearTrack(static_cast<int>(i));
    _dispatching = dispatching;
    Dispatch();
}

TrackEntryHandle AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size() || !_tracks[track].current)
        return {};
    return _tracks[track].current->Handle();
}

// Reports what lies in (from, to] of track time. The first report includes from itself, so an
// event at time 0 is not lost. A step backwards reports nothing but moves _eventTime back, so
// playing forwards again repeats those events.
void AnimationState::ReportTime(const EntryPtr& entry) {
    TrackEntry& e = *entry;
    float from = e._eventTime, to = e._trackTime;
    bool includeStart = !e._eventsStarted;
    e._eventsStarted = true;
    e._eventTime = to;
    if (to < from || (to == from && !includeStart))
        return;
    auto passed = [&](float t) { return (t > from || (includeStart && t >= from)) && t <= to; };
    auto complete = [&] { _notices.push_back({entry, NoticeKind::Complete}); };
    const std::vector<AnimationEvent>& events = e._animation->Events();
    float duration = e._animation->Duration();
    // Without a length there is no loop to divide by, so everything is reported once, on the first
    // report.
    if (duration <= 0) {
        if (!includeStart)
            return;
        for (const AnimationEvent& event : events)
            _notices.push_back({entry, NoticeKind::Event, &event});
        complete();
        return;
    }
    if (!e._loop) {
        for (const AnimationEvent& event : events)
            if (passed(event.time))
                _notices.push_back({entry, NoticeKind::Event, &event});
        if (passed(duration))
            complete();
        return;
    }
    // With duration 1, a step from 0.9 to 2.1 visits loops 0, 1 and 2 and completes at 1 and 2;
    // loop 0's completion comes before loop 1's events. The counter is a double because a float
    // stops counting in ones at 2^24.
    double first = std::floor(from / duration), last = std::floor(to / duration);
    // With duration 1, a step from 0 to 1000 starts at loop 936.
    first = std::max(first, last - kMaxReportedLoops);
    for (double loop = first; loop <= last; ++loop) {
        float start = static_cast<float>(loop * duration);
        for (const AnimationEvent& event : events)
            if (passed(start + event.time))
                _notices.push_back({entry, NoticeKind::Event, &event});
        if (passed(start + duration))
            complete();
    }
}

// Callbacks wait for the Dispatch at the end, so none can resize _tracks while the loop holds a
// reference into it.
void AnimationState::Update(float delta) {
    delta *= _timeScale;
    for (Track& track : _tracks) {
        EntryPtr current = track.current;
        if (!current)
            continue;
        float step = delta;
        if (current->_delay > 0) {
            current->_delay -= step;
            if (current->_delay > 0)
                continue;
            // What is left of the step after the delay ran out: a delay of 0.1 and a step of 0.25
            // leave 0.15 to play.
            step = -current->_delay;
            current->_delay = 0;
        }
        if (!current->_started)
            Start(current);
        current->_trackTime += step * current->_timeScale;
        ReportTime(current);
        UpdateMixingFrom(track, *current, step);
        // One long step may pass several short queued entries, hence a loop. Moving next out of
        // the old entry keeps End from dropping it with the queue.
        while (current->_next && current->_trackTime >= current->_next->_delay) {
            EntryPtr next = std::move(current->_next);
            // Turns the track time past the switch back into seconds: 2.3 against a delay of 2 at
            // time scale 2 is 0.15, which the new entry then plays at its own scale. Scale 0
            // cannot be divided by and gives no overshoot.
            float overshoot = current->_timeScale != 0
                                  ? std::max(0.0f, (current->_trackTime - next->_delay) / current->_timeScale)
                                  : 0.0f;
            // Left as it was, the old threshold would now be taken for a countdown.
            next->_delay = 0;
            next->_trackTime = overshoot * next->_timeScale;
            next->_mixTime = overshoot;
            MakeCurrent(track, next);
            Start(next);
            ReportTime(next);
            current = std::move(next);
        }
    }
    Dispatch();
}

// Advances the oldest fade first. Mix time follows the state's clock, not the entry's own time
// scale, so a frozen entry still completes its fade.
void AnimationState::UpdateMixingFrom(Track& track, TrackEntry& to, float delta) {
    EntryPtr from = to._from;
    if (!from)
        return;
    UpdateMixingFrom(track, *from, delta);
    from->_trackTime += delta * from->_timeScale;
    // Keeps the event position level with the track time, so an entry fading out reports no
    // events.
    from->_eventTime = from->_trackTime;
    from->_eventsStarted = true;
    to._mixTime += delta;
    if (to._mixTime >= to._mixDuration) {
        to._from = nullptr;
        EndMixChain(track, std::move(from), true);
    }
}

bool AnimationState::Apply(Skeleton& skeleton) {
    TARN_ASSERT(&skeleton.Data() == _data.get(), "a skeleton of other data");
    skeleton.CapturePose(_pose);
    // All resets come before any track is posed; done track by track, a higher track's reset would
    // wipe what a lower one had just written.
    for (Track& track : _tracks) {
        for (const Animation* animation : track.pendingResets)
            animation->ResetKeyedToSetup(skeleton, _pose);
        track.pendingResets.clear();
        if (!track.current || track.current->_delay > 0)
            continue;
        for (const TrackEntry* e = track.current.get(); e; e = e->_from.get())
            e->_animation->ResetKeyedToSetup(skeleton, _pose);
    }
    bool applied = false;
    for (Track& track : _tracks) {
        TrackEntry* entry = track.current.get();
        if (!entry || entry->_delay > 0)
            continue;
        applied = true;
        // With full alpha and nothing fading, posing straight into _pose saves the copy and the
        // blend.
        if (!entry->_from && entry->_alpha >= 1) {
            entry->_animation->Apply(skeleton, _pose, entry->AnimationTime());
        } else {
            _chain = _pose;
            ApplyChain(*entry, skeleton);
            Blend(_pose, _chain, Clamp01(entry->_alpha), entry->_alpha > 0);
        }
        // The mark tells MakeCurrent that there is something to fade from, and EndMixChain that
        // there is something to reset.
        for (TrackEntry* e = entry; e; e = e->_from.get())
            e->_applied = true;
    }
    skeleton.RestorePose(_pose);
    return applied;
}

// The oldest entry poses _chain, then each newer one is blended over the result: A, B over A, C
// over both. _scratch restarts from _pose, so a property only the newer entry keys fades in from
// the lower tracks' value. One scratch buffer is enough because it is filled after the recursion
// returns.
void AnimationState::ApplyChain(const TrackEntry& entry, const Skeleton& skeleton) {
    if (!entry._from) {
        entry._animation->Apply(skeleton, _chain, entry.AnimationTime());
        return;
    }
    ApplyChain(*entry._from, skeleton);
    _scratch = _pose;
    entry._animation->Apply(skeleton, _scratch, entry.AnimationTime());
    Blend(_chain, _scratch, entry.MixFraction(), true);
}

void AnimationState::Dispatch() {
    if (_dispatching)
        return;
    _dispatching = true;
    struct Done {
        AnimationState& state;
        // Cleaning up in a destructor means a callback that throws cannot leave the flag set and
        // block later dispatches.
        ~Done() {
            state._notices.clear();
            state._dispatching = false;
        }
    } done{*this};
    // By index and by copy: callbacks may add notices while this runs.
    for (size_t i = 0; i < _notices.size(); ++i) {
        Notice notice = _notices[i];
        TrackEntry& entry = *notice.entry;
        switch (notice.kind) {
            case NoticeKind::Start:
                // The callback is copied before the call, so it may replace or clear itself on the
                // entry while it runs.
                if (auto callback = entry.onStart)
                    callback(entry);
                break;
            case NoticeKind::Event:
                if (auto callback = entry.onEvent)
                    callback(entry, *notice.event);
                break;
            case NoticeKind::Complete:
                if (auto callback = entry.onComplete)
                    callback(entry);
                break;
            case NoticeKind::End:
                if (auto callback = entry.onEnd)
                    callback(entry);
                break;
        }
    }
}

}  // namespace tarn
