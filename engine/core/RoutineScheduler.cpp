/*
 * Runs coroutines and delayed calls for components. Start runs a routine to its first wait and
 * files that wait in its slot; ResumeTimed and ResumeEndOfFrame later resume the slots that are
 * due, once per frame each. Routines may start or stop others while a walk is under way, so
 * stopping only marks entries, and Compact erases them when no walk is active.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace tarn {

namespace {
// Clocks are doubles fed with float frame times; a wait counts as over within this margin so that
// sixty steps of 1/60 s make exactly one second.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& slot : _slots) {
        if (slot.handle) slot.handle.destroy();
    }
}

// Takes ownership of the coroutine. The slot exists before the first resume, so the routine can
// already be counted or stopped from its own body. The returned id may name a routine that has
// already finished.
RoutineHandle RoutineScheduler::Start(Component& host, Routine routine, const Time& time) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    std::uint64_t id = _nextId++;
    _slots.push_back({handle, &host, id, WaitKind::None, 0, time.frameCount, false, false});
    Resume(_slots.size() - 1, time);
    return {id};
}

// A coroutine must not be destroyed while it is executing. One that stops itself is only marked
// here, and Resume calls this again once it has suspended.
void RoutineScheduler::Finish(Slot& slot) {
    slot.stopped = true;
    if (!slot.running && slot.handle) {
        slot.handle.destroy();
        slot.handle = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& slot : _slots) {
        if (slot.id == handle.id && !slot.stopped) Finish(slot);
    }
    Compact();
}

void RoutineScheduler::StopAll(const Component& host) {
    for (auto& slot : _slots) {
        if (slot.host == &host && !slot.stopped) Finish(slot);
    }
    Compact();
}

int RoutineScheduler::CountFor(const Component& host) const {
    int count = 0;
    for (const auto& slot : _slots) count += slot.host == &host && !slot.stopped;
    return count;
}

std::size_t RoutineScheduler::liveRoutines() const {
    std::size_t count = 0;
    for (const auto& slot : _slots) count += !slot.stopped;
    return count;
}

// Works by index because the routine may grow _slots. Raising _walking keeps Compact from shifting
// that index meanwhile.
void RoutineScheduler::Resume(std::size_t index, const Time& time) {
    Routine::Handle handle = _slots[index].handle;
    _slots[index].running = true;
    ++_walking;
    handle.resume();
    --_walking;
    // The routine may have started others: the vector may have moved.
    Slot& slot = _slots[index];
    slot.running = false;
    // The promise stored the exception; it is rethrown here just to read its message, and it ends
    // this routine alone.
    if (handle.promise().exception) {
        try {
            std::rethrow_exception(handle.promise().exception);
        } catch (const std::exception& error) {
            Log::Error(std::string("routine of '") + slot.host->name() + "' ended by an exception: " + error.what());
        } catch (...) {
            Log::Error(std::string("routine of '") + slot.host->name() + "' ended by an exception");
        }
        handle.promise().exception = nullptr;
        Finish(slot);
        return;
    }
    if (slot.stopped || handle.done()) {
        Finish(slot);
        return;
    }
    FileWait(slot, time);
}

void RoutineScheduler::FileWait(Slot& slot, const Time& time) {
    WaitRequest wait = slot.handle.promise().wait;
    slot.kind = wait.kind;
    slot.frameSuspended = time.frameCount;
    switch (wait.kind) {
        // The deadline is absolute: waiting 0.5 s from time 2.0 gives 2.5.
        case WaitKind::Seconds: slot.deadline = time.time + wait.seconds; break;
        case WaitKind::SecondsRealtime: slot.deadline = time.realtimeSinceStartup + wait.seconds; break;
        default: slot.deadline = 0; break;
    }
}

void RoutineScheduler::ResumeTimed(const Time& time) {
    ++_walking;
    // The count is fixed beforehand, so routines started during the walk are not visited in it.
    const std::size_t count = _slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = _slots[i];
        // The frame test makes even a wait of 0 seconds last until a later frame.
        if (slot.stopped || slot.running || slot.frameSuspended >= time.frameCount) continue;
        bool due = false;
        switch (slot.kind) {
            case WaitKind::Seconds: due = time.time + kTimeEpsilon >= slot.deadline; break;
            case WaitKind::SecondsRealtime: due = time.realtimeSinceStartup + kTimeEpsilon >= slot.deadline; break;
            case WaitKind::NextFrame:
            case WaitKind::None: due = true; break;
            case WaitKind::EndOfFrame: break;
        }
        if (due) Resume(i, time);
    }
    // Delayed calls scheduled by the calls below wait for a later frame.
    const std::size_t callCount = _calls.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        if (_calls[i].cancelled || _calls[i].frameScheduled >= time.frameCount) continue;
        if (time.time + kTimeEpsilon < _calls[i].due) continue;
        // Marked before it runs, so HasInvokes no longer counts it during the call.
        _calls[i].cancelled = true;
        // Moved to a local because the call may schedule another, and growing _calls would move
        // the function while it runs.
        std::function<void()> call = std::move(_calls[i].call);
        call();
    }
    --_walking;
    Compact();
}

// There is no frame test here: a wait begun earlier in this frame ends at this frame's end.
void RoutineScheduler::ResumeEndOfFrame(const Time& time) {
    ++_walking;
    const std::size_t count = _slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = _slots[i];
        if (slot.stopped || slot.running || slot.kind != WaitKind::EndOfFrame) continue;
        // A routine that waits for the end of the frame again from here waits for the next frame's end.
        slot.kind = WaitKind::None;
        Resume(i, time);
        if (!_slots[i].stopped && _slots[i].kind == WaitKind::EndOfFrame) _slots[i].frameSuspended = time.frameCount;
    }
    --_walking;
    Compact();
}

// Uses scaled time, and even a delay of 0 waits for a later frame.
void RoutineScheduler::Invoke(Component& host, std::function<void()> call, double seconds, const Time& time) {
    _calls.push_back({&host, std::move(call), time.time + seconds, time.frameCount, false});
}

void RoutineScheduler::CancelInvokes(const Component& host) {
    for (auto& call : _calls) {
        // Only marks the entry, since a delayed call may cancel others while the list is being
        // walked.
        if (call.host == &host) call.cancelled = true;
    }
    Compact();
}

bool RoutineScheduler::HasInvokes(const Component& host) const {
    for (const auto& call : _calls) {
        if (call.host == &host && !call.cancelled) return true;
    }
    return false;
}

void RoutineScheduler::Compact() {
    // Erasing during a walk would shift the entries under its indices. The outermost walk compacts
    // when it ends.
    if (_walking > 0) return;
    // A stopped slot that still holds its handle is still executing, so it stays.
    std::erase_if(_slots, [](const Slot& slot) { return slot.stopped && !slot.handle; });
    std::erase_if(_calls, [](const DelayedCall& call) { return call.cancelled; });
}

}  // namespace tarn
