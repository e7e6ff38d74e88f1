/*
 * Keeps the time the last frame began and the time the next is due; Next() sleeps to the due time,
 * and it and Measure() both give their step through StepTo.
 */
#include "FramePacer.h"

#include <algorithm>
#include <thread>

namespace {

std::chrono::steady_clock::duration FrameLength(int targetFrameRate) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, targetFrameRate)));
}

}  // namespace

FramePacer::FramePacer(int targetFrameRate) : _frame(FrameLength(targetFrameRate)), _last(Clock::now()), _due(_last + _frame) {}

void FramePacer::SetTargetFrameRate(int targetFrameRate) {
    const Clock::duration frame = FrameLength(targetFrameRate);
    if (frame == _frame) return;
    _due += frame - _frame;
    _frame = frame;
}

double FramePacer::Measure() { return StepTo(Clock::now()); }

double FramePacer::Next() {
    if (Clock::now() < _due) std::this_thread::sleep_until(_due);
    const Clock::time_point now = Clock::now();
    // With 20 ms frames, waking 5 ms late leaves 15 ms to the next due time; waking 30 ms late
    // counts a full frame from now.
    _due = now - _due > _frame ? now + _frame : _due + _frame;
    return StepTo(now);
}

double FramePacer::StepTo(Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - _last).count();
    _last = now;
    return std::min(seconds, kLongestStep);
}
