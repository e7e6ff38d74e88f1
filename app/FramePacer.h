#pragma once

#include <chrono>

// Real frame times for the windowed loop, capped at a target rate: Next() sleeps out the rest of
// a frame that came early and gives the seconds since the previous frame began.
class FramePacer {
public:
    explicit FramePacer(int targetFrameRate);

    double Next();
    // A stall longer than this (a debugger, a dragged window) is fed as this much, so the game does
    // not jump ahead by seconds in one step.
    static constexpr double kLongestStep = 0.1;

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration _frame;
    Clock::time_point _last;
};
