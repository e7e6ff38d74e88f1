#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "AppOptions.h"
#include "engine/device/DeviceProfile.h"
#include "engine/render/Window.h"

class FramePacer;
class HeadlessReport;
class TraceFile;

namespace tarn {
class EventTrace;
class InputScript;
class Runtime;
class SdlRenderBackend;
}  // namespace tarn

// tarn-game's run: a window letterboxed to the device profile when a display is there (real frame
// times capped at the Application's target frame rate, kTargetFrameRate at start), else headless
// at a fixed step of kHeadlessStep; services, sound and the first scene from the content folder;
// PNG captures at the asked times.
//
// Times (the bounds, the captures and the script's inputs) are unscaled game time, so a paused game
// still ends and still captures.
//
// With --trace, or when headless, an EventTrace is installed: the trace file and the headless
// report (HeadlessReport) both read its events.
class AutoplayDriver;
class AuthoringSession;

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The process exit code: 0; 1 when a scene did not load (the run ends there) or a capture was not written;
    // 2 when the script or the trace file is unusable (nothing has run then).
    // In a browser the page runs the frames: Run returns once the first is scheduled, and the
    // run finishes in the page's frame callback.
    int Run();

    static constexpr int kTargetFrameRate = 60;
    static constexpr double kHeadlessStep = 1.0 / 60.0;
    static constexpr int kWindowWidth = 414;
    static constexpr int kWindowHeight = 736;
    // After this many frames without a touch or key the window shows one frame in kRestingFrameInterval.
    static constexpr int kRestFrames = 60;
    static constexpr int kRestingFrameInterval = 2;

private:
    void OpenWindow();
    bool LoadScript();
    bool Start();
    bool InstallTrace();
    void InstallAnalytics();
    void AttachAutoplayDriver();
    void UseOwnStoresForAutoplay();
    void StepAutoplay();
    void InstallAudio();
    void InstallRenderer();
    void StepFrame(double seconds);
    bool CaptureDue(double seconds) const;
    void TakeDueCaptures();
    bool Finished() const;
    void RunWindowed();
    // One frame of the window's loop; false once the run is over.
    bool WindowedFrame();
    void RunHeadless();
    int Finish();
    // The content faults of the scene that did not load, and one line saying what it means.
    void ReportBrokenScene(const char* outcome);
    void PrintWhereOutputsAre();

    AppOptions _options;
    tarn::DeviceProfile _profile;
    bool _headless = false;
    // Both before the runtime, so they go after it: the runtime's render service draws through
    // the window's renderer, and its draw phase into the offscreen backend (headless only, and
    // only with captures to take).
    tarn::Window _window;
    std::unique_ptr<tarn::SdlRenderBackend> _offscreen;
    // Before the runtime too: the trace's listeners write into them until the runtime is gone.
    std::unique_ptr<TraceFile> _traceFile;
    std::unique_ptr<HeadlessReport> _report;
    std::unique_ptr<tarn::Runtime> _runtime;
    std::unique_ptr<tarn::InputScript> _script;
    std::unique_ptr<AutoplayDriver> _autoplay;
    std::unique_ptr<AuthoringSession> _authoring;
    // The run is bounded only by the autoplay limit: reaching it means the game did not end.
    bool _autoplayLimited = false;
    // The stores of an autoplay run that was given no preference file; removed at the end.
    std::filesystem::path _autoplayStores;
    tarn::EventTrace* _trace = nullptr;
    int _logSink = 0;
    // What captures are read from: the window's backend or the offscreen one.
    tarn::SdlRenderBackend* _backend = nullptr;
    bool _drawThisFrame = false;
    std::size_t _nextCapture = 0;
    bool _failed = false;
    bool _quit = false;
    // The window loop's state from frame to frame.
    std::unique_ptr<FramePacer> _pacer;
    // A screen nobody touches shows what still moves on it (an idle animation) at a lower rate;
    // the first touch or key brings back every frame, from the frame that hears it.
    int _restingFrames = 0;
    bool _pressed = false;
    // The first scene load that failed in this run.
    struct BrokenScene {
        std::string name;
        std::string reason;
        bool empty() const { return name.empty(); }
    } _brokenScene;
};
