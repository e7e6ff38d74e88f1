#pragma once

#include <chrono>

// Real frame times for the windowed loop, capped at a target rate: Next() sleeps until the next
// frame is due and gives the seconds since the previous frame began. Frames are due on a fixed
// schedule, so oversleeping one frame does not slow the average rate; a frame that comes late
// starts the schedule afresh rather than being followed by a burst.
class FramePacer {
public:
    explicit FramePacer(int targetFrameRate);

    double Next();
    // The seconds since the previous frame began, without waiting: for a host that paces the
    // frames itself (a browser's display callback).
    double Measure();
    // Takes effect from the next frame on.
    void SetTargetFrameRate(int targetFrameRate);
    // A stall longer than this (a debugger, a dragged window) is fed as this much, so the game does
    // not jump ahead by seconds in one step.
    static constexpr double kLongestStep = 0.1;

private:
    using Clock = std::chrono::steady_clock;
    // The seconds from the previous frame's start to `now`, which becomes the new start.
    double StepTo(Clock::time_point now);
    Clock::duration _frame;
    Clock::time_point _last;
    Clock::time_point _due;
};
