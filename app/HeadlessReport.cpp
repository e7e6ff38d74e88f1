/*
 * Turns trace events into stdout lines and, for each win, one call of the capture callback. A win
 * heard in Hear leaves a pending capture in _awaiting; the next load or win, AfterFrame's popup
 * clock or Finish then hands it to TakeCapture, which clears it. Finish has to come last, or a win
 * near the end of the run gets no picture.
 */
#include "HeadlessReport.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace {

// Fixed steps add up with rounding; a second after 0.5 s belongs to the frame at 1.5 s.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void HeadlessReport::Hear(const tarn::EventTrace::Line& line, double unscaledTime) {
    const std::string event = line.value("event", "");
    if (event == "level.load") {
        // Heard before this frame is drawn: the backend still holds the previous frame.
        if (_awaiting) TakeCapture(line.value("frame", 0L) - 1);
        _level = line.value("index", 0);
    } else if (event == "level.result") {
        if (!line.value("won", false)) return;
        const int index = line.value("index", _level.value_or(0));
        std::printf("level %d won (index %d) at %.1f s\n", index + 1, index, line.value("time", 0.0));
        std::fflush(stdout);
        // A win heard while another still waits takes the earlier picture now, as the assignment
        // below would drop it.
        if (_awaiting) TakeCapture(line.value("frame", 0L) - 1);
        char name[64];
        const int wins = ++_wins[index];
        if (wins == 1) {
            std::snprintf(name, sizeof name, "level_%02d.png", index + 1);
        } else {
            std::snprintf(name, sizeof name, "level_%02d_%d.png", index + 1, wins);
        }
        _awaiting = Awaiting{_folder / name, std::nullopt};
    } else if (event == "popup.show") {
        std::printf("popup %s\n", line.value("id", "").c_str());
        std::fflush(stdout);
        // Later popups leave the clock alone, so the wait runs from the first one after the win.
        if (_awaiting && !_awaiting->popupShownAt) _awaiting->popupShownAt = unscaledTime;
    }
}

void HeadlessReport::AfterFrame(double unscaledTime, long frame) {
    if (_awaiting && _awaiting->popupShownAt && unscaledTime + kTimeSlack >= *_awaiting->popupShownAt + kPopupSeconds) {
        TakeCapture(frame);
    }
}

void HeadlessReport::Finish(long lastFrame) {
    if (_awaiting) TakeCapture(lastFrame);
}

void HeadlessReport::TakeCapture(long frame) {
    // Copied out because the reset destroys its owner; resetting before the attempt means a failed
    // capture is not tried again.
    const std::filesystem::path file = _awaiting->file;
    _awaiting.reset();
    std::error_code ignored;
    std::filesystem::create_directories(_folder, ignored);
    if (_capture && _capture(file)) {
        ++_captureCount;
        std::printf("capture %s (frame %ld)\n", file.filename().c_str(), frame);
        std::fflush(stdout);
        return;
    }
    std::fprintf(stderr, "cannot write the level capture %s\n", file.c_str());
    _failed = true;
}
