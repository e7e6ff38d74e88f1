#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/EventTrace.h"

// What a headless run tells as it goes, read from the traced events: a line on stdout per won
// level ("level 3 won (index 2) at 41.2 s") and per popup shown ("popup wrong"), and a PNG of each
// won level's last frame (level_01.png, level_01_2.png for a second win of level 1, ...), told as
// "capture level_01.png (frame 95)".
//
// A level's last frame is the one in which the first popup shown after its win (the
// level-completed popup) has been open for kPopupSeconds, or the frame before the next level load
// when that comes earlier, or the run's last frame. From a win until its capture every frame is
// drawn into the backend's kept commands (awaitingCapture) and rasterised only if captured, so the
// frame before a load is still in the backend when the load is heard, in the middle of the next
// frame.
class HeadlessReport {
public:
    using Capture = std::function<bool(const std::filesystem::path& file)>;
    static constexpr double kPopupSeconds = 1.0;

    HeadlessReport(std::filesystem::path folder, Capture capture) : _folder(std::move(folder)), _capture(std::move(capture)) {}

    // Each traced event, as it is recorded; `unscaledTime` is the frame's.
    void Hear(const tarn::EventTrace::Line& line, double unscaledTime);
    bool awaitingCapture() const { return _awaiting.has_value(); }
    // After each frame step (drawn when awaitingCapture was true in its draw phase).
    void AfterFrame(double unscaledTime, long frame);
    // The run is over: a level still waiting is captured from the last frame.
    void Finish(long lastFrame);

    const std::filesystem::path& folder() const { return _folder; }
    std::size_t captureCount() const { return _captureCount; }
    bool failed() const { return _failed; }

private:
    struct Awaiting {
        std::filesystem::path file;
        std::optional<double> popupShownAt;
    };
    void TakeCapture(long frame);

    std::filesystem::path _folder;
    Capture _capture;
    std::optional<int> _level;
    std::optional<Awaiting> _awaiting;
    std::map<int, int> _wins;
    std::size_t _captureCount = 0;
    bool _failed = false;
};
