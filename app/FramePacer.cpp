#include "FramePacer.h"

#include <algorithm>
#include <thread>

FramePacer::FramePacer(int targetFrameRate)
    : _frame(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, targetFrameRate)))),
      _last(Clock::now()),
      _due(_last + _frame) {}

double FramePacer::Next() {
    if (Clock::now() < _due) std::this_thread::sleep_until(_due);
    Clock::time_point now = Clock::now();
    _due = now - _due > _frame ? now + _frame : _due + _frame;
    double seconds = std::chrono::duration<double>(now - _last).count();
    _last = now;
    return std::min(seconds, kLongestStep);
}
