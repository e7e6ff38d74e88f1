#include "FramePacer.h"

#include <algorithm>
#include <thread>

FramePacer::FramePacer(int targetFrameRate)
    : _frame(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, targetFrameRate)))),
      _last(Clock::now()) {}

double FramePacer::Next() {
    Clock::time_point due = _last + _frame;
    if (Clock::now() < due) std::this_thread::sleep_until(due);
    Clock::time_point now = Clock::now();
    double seconds = std::chrono::duration<double>(now - _last).count();
    _last = now;
    return std::min(seconds, kLongestStep);
}
