#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Routine.h"

namespace tarn {

class Component;
struct Time;

// Runs the routines and delayed calls of every component. Entries are marked when they end and
// removed after the walk, so a routine may start or stop others (or itself) while it runs.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& host, Routine routine, const Time& time);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& host);
    int CountFor(const Component& host) const;
    std::size_t liveRoutines() const;

    void Invoke(Component& host, std::function<void()> call, double seconds, const Time& time);
    void CancelInvokes(const Component& host);
    bool HasInvokes(const Component& host) const;

    // Frame phase 6: timed and next-frame waits that are over resume, then due delayed calls run.
    void ResumeTimed(const Time& time);
    // Frame phase 10: routines waiting for the end of the frame resume.
    void ResumeEndOfFrame(const Time& time);

private:
    struct Slot {
        Routine::Handle handle;
        const Component* host;
        std::uint64_t id;
        WaitKind kind;
        double deadline;
        long frameSuspended;
        bool running;
        bool stopped;
    };
    struct DelayedCall {
        const Component* host;
        std::function<void()> call;
        double due;
        long frameScheduled;
        bool cancelled;
    };

    // Resumes slot `index` and files its next wait; returns false once the routine has ended.
    void Resume(std::size_t index, const Time& time);
    void FileWait(Slot& slot, const Time& time);
    void Finish(Slot& slot);
    void Compact();

    std::vector<Slot> _slots;
    std::vector<DelayedCall> _calls;
    std::uint64_t _nextId = 1;
    int _walking = 0;
};

}  // namespace tarn
