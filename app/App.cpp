#include "App.h"

#include <malloc.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "Ads/Core/AdvertisementsManagerInitializeOnLoad.h"
#include "Audio/AudioManagerInitializeOnLoad.h"
#include "AuthoringSession.h"
#include "AutoplayDriver.h"
#include "FramePacer.h"
#include "GameInfo.h"
#include "HeadlessReport.h"
#include "TraceFile.h"
#include "TracingAnalyticsSdk.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/analytics/LocalEventStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/InputScript.h"
#include "engine/device/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/UiSystem.h"

namespace {

// Fixed steps add up with rounding; a capture asked for at 2 s belongs to frame 120.
constexpr double kTimeSlack = 1e-6;

// Ctrl-C (or a stop from a tool running the game) ends the run as closing the window does: the
// trace and the stores are written out.
volatile std::sig_atomic_t stopAsked = 0;
void AskToStop(int) {
    stopAsked = 1;
}

}  // namespace

App::App(AppOptions options) : _options(std::move(options)) {
#ifdef __GLIBC__
    // Pictures come and go within the caches' budgets: a fixed threshold keeps their pixels in
    // blocks of their own that go back to the system when freed, rather than in a heap that the
    // first large free would teach to keep them.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    _profile = tarn::DeviceProfile::Find(_options.device).value_or(tarn::DeviceProfile::Phone());
    _headless = _options.headless;
}

App::~App() = default;

int App::Run() {
    std::signal(SIGINT, AskToStop);
    std::signal(SIGTERM, AskToStop);
    if (!_headless) OpenWindow();
    UseOwnStoresForAutoplay();
    if (_headless && _options.autoplay && !_options.seconds && !_options.frames) {
        _options.seconds = AppOptions::kAutoplayLimitSeconds;
        _autoplayLimited = true;
    } else if (_headless && !_options.seconds && !_options.frames) {
        double last = _options.captures.empty() ? 0 : _options.captures.back().seconds;
        _options.seconds = std::max(AppOptions::kDefaultHeadlessSeconds, last);
    }
    if (!LoadScript()) return 2;
    if (!Start()) return _failed ? 2 : 1;
    if (_headless) {
        RunHeadless();
    } else {
        RunWindowed();
#ifdef __EMSCRIPTEN__
        return 0;
#endif
    }
    return Finish();
}

void App::OpenWindow() {
    tarn::Window::Settings settings;
    settings.width = kWindowWidth;
    settings.height = kWindowHeight;
    settings.title = tarn_game::kGameTitle;
#ifdef __EMSCRIPTEN__
    // The page is the window: the game fills the browser's view at the screen's pixel density.
    settings.width = EM_ASM_INT({ return window.innerWidth; });
    settings.height = EM_ASM_INT({ return window.innerHeight; });
    settings.highDpi = true;
#endif
    std::string reason;
    if (_window.Open(settings, &reason)) return;
    _headless = true;
    // With nowhere to show the game, it plays itself and leaves a trace and a picture of each level.
    if (!_options.autoplay) {
        _options.autoplay = true;
        _options.wrongRate = AppOptions::kNoDisplayWrongRate;
        if (_options.traceFile.empty()) _options.traceFile = AppOptions::kNoDisplayTrace;
    }
    std::printf("%s; running headless with autoplay\n", reason.c_str());
    std::fflush(stdout);
}

bool App::LoadScript() {
    if (_options.scriptFile.empty()) return true;
    std::vector<std::string> errors;
    const tarn::Vector2 screen{static_cast<float>(_profile.width), static_cast<float>(_profile.height)};
    std::optional<tarn::InputScript> script = tarn::InputScript::Load(_options.scriptFile, screen, errors);
    for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!script) return false;
    _script = std::make_unique<tarn::InputScript>(std::move(*script));
    return true;
}

bool App::Start() {
    _runtime = std::make_unique<tarn::Runtime>(_options.seed);
    tarn::Runtime& runtime = *_runtime;
    if (!InstallTrace()) {
        _failed = true;
        return false;
    }
    tarn::Screen::Of(runtime).SetProfile(_profile);
    // Headless runs only record the links the game asks to open.
    tarn::Application& application = tarn::Application::Of(runtime);
    application.SetLaunchUrls(!_headless);
    application.SetTargetFrameRate(kTargetFrameRate);
    tarn::PreferenceStore& prefs = runtime.SetService(tarn::PreferenceStore::Open(_options.prefsFile));
    if (_trace) {
        prefs.SetWriteObserver([trace = _trace](std::string_view key, std::string_view value) {
            trace->Record("prefs", {{"key", key}, {"value", value}});
        });
    }
    InstallAnalytics();
    InstallAudio();
    InstallRenderer();
    tarn::ContentLibrary& library = tarn::ContentLibrary::Install(runtime, _options.contentDir);
    const std::string adNetworkPath = "ads/" + _options.adNetwork;
    if (_options.adNetwork != AppOptions::kDefaultAdNetwork &&
        !std::filesystem::is_regular_file(std::filesystem::path(_options.contentDir) / (adNetworkPath + ".json"))) {
        std::fprintf(stderr, "cannot start: no ad network settings '%s' in %s (%s.json)\n", _options.adNetwork.c_str(),
                     _options.contentDir.c_str(), adNetworkPath.c_str());
        _failed = true;
        return false;
    }
    tarn::SimulatedAdNetwork& network = tarn::SimulatedAdNetwork::InstallFromContent(runtime, library, adNetworkPath);
    if (_trace) {
        network.SetObserver([trace = _trace](std::string_view operation, std::string_view hook, std::string_view format) {
            tarn::EventTrace::Fields fields = {operation.empty() ? tarn::TraceField{"hook", hook}
                                                                 : tarn::TraceField{"op", operation}};
            if (!format.empty()) fields.push_back({"format", format});
            trace->Record("ad", fields);
        });
    }
    tarn::AdOverlay::Install(runtime);
    AudioManagerInitializeOnLoad::RegisterAudioManagerInitializer(runtime);
    RegisterAdvertisementsManagerInitializer(runtime);
    // A scene that does not load leaves the player on a stuck screen (the loading bar, or black):
    // the run ends there, with the scene's faults.
    runtime.SetSceneLoadFailureObserver([this](const std::string& name, const std::string& reason) {
        if (_brokenScene.empty()) _brokenScene = {name, reason};
        _quit = true;
    });
    if (!runtime.LoadScene(_options.scene)) {
        ReportBrokenScene("cannot start");
        return false;
    }
    if (_options.autoplay) AttachAutoplayDriver();
    if (_options.watch || _options.level) {
        AuthoringSession::Options authoring;
        authoring.watch = _options.watch;
        authoring.level = _options.level.value_or(0);
        authoring.stage = _options.stage.value_or(0);
        _authoring = std::make_unique<AuthoringSession>(runtime, _options.contentDir, authoring);
        _authoring->SetTextureFileReloader([this](const std::string& file) {
            if (_backend)
                _backend->ReloadTextureFile(file);
            if (_offscreen && _offscreen.get() != _backend)
                _offscreen->ReloadTextureFile(file);
        });
    }
    return true;
}

bool App::InstallTrace() {
    if (_options.traceFile.empty() && !_headless) return true;
    _trace = &tarn::EventTrace::Install(*_runtime);
    if (!_options.traceFile.empty()) {
        std::string reason;
        _traceFile = TraceFile::Open(_options.traceFile, reason);
        if (!_traceFile) {
            std::fprintf(stderr, "cannot write the trace to %s: %s\n", _options.traceFile.c_str(), reason.c_str());
            return false;
        }
        _trace->AddListener([file = _traceFile.get()](const tarn::EventTrace::Line& line) { file->Write(line); });
    }
    if (_headless) {
        std::filesystem::path folder = _options.capturesDir;
        if (folder.empty()) {
            folder = _options.traceFile.empty() ? std::filesystem::path(AppOptions::kDefaultCapturesDir)
                                                : _options.traceFile.parent_path() / "captures";
        }
        _report = std::make_unique<HeadlessReport>(folder, [this](const std::filesystem::path& file) {
            return _backend && _backend->CapturePng(file.string());
        });
        // Components still trace while the runtime is torn down at the end, when it reads as empty.
        _trace->AddListener([this](const tarn::EventTrace::Line& line) {
            if (_runtime) _report->Hear(line, _runtime->time().unscaledTime);
        });
    }
    _logSink = tarn::Log::AddSink([trace = _trace](tarn::LogLevel level, std::string_view text) {
        trace->Record("log", {{"level", tarn::LogLevelName(level)}, {"text", text}});
    });
    return true;
}

void App::InstallAnalytics() {
    std::unique_ptr<tarn::AnalyticsSdk> store = tarn::LocalEventStore::Open(_options.analyticsFile);
    if (_trace) store = std::make_unique<TracingAnalyticsSdk>(std::move(store), *_trace);
    _runtime->SetService<tarn::AnalyticsSdk>(std::move(store));
}

void App::AttachAutoplayDriver() {
    AutoplayDriver::Options options;
    options.wrongRate = _options.wrongRate;
    options.hintRate = _options.hintRate;
    options.levels = _options.levels.value_or(0);
    options.pickLevel = _options.pickLevel.value_or(0);
    options.seed = _options.seed;
    _autoplay = std::make_unique<AutoplayDriver>(*_runtime, options);
}

void App::UseOwnStoresForAutoplay() {
    // Trying a level out (--level) saves it as the last level played: on stores of its own too.
    if ((!_options.autoplay && !_options.level) || _options.prefsGiven)
        return;
    _autoplayStores = std::filesystem::temp_directory_path() / ("tarn-autoplay-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(_autoplayStores, ignored);
    std::filesystem::create_directories(_autoplayStores, ignored);
    _options.prefsFile = _autoplayStores / "prefs.sqlite";
    _options.analyticsFile = _autoplayStores / "analytics.sqlite";
}

// After each frame: the driver looks at it and queues its next input; the run ends when it is done.
void App::StepAutoplay() {
    if (!_autoplay || _autoplay->Finished()) return;
    _autoplay->Update();
    if (!_autoplay->Finished()) return;
    _quit = true;
    if (_headless) {
        std::printf("autoplay: done after %d level%s won\n", _autoplay->levelsWon(), _autoplay->levelsWon() == 1 ? "" : "s");
        std::fflush(stdout);
    }
}

void App::InstallAudio() { tarn::AudioSystem::InstallDefault(*_runtime, _headless); }

void App::InstallRenderer() {
    if (!_headless) {
        auto backend = std::make_unique<tarn::SdlRenderBackend>(_window.Renderer());
        // A screen at rest costs no pixels: only what moved is drawn again, and the window is
        // presented only when something did.
        backend->SetRasterizing(tarn::Rasterizing::ChangedAreas);
        _backend = backend.get();
        _runtime->SetService<tarn::RenderBackend>(std::move(backend));
        return;
    }
    if (_options.captures.empty() && !_report) return;
    // A full phone frame costs tens of milliseconds in the software renderer, so a headless run
    // makes pixels only for the frames it captures: the backend is not the runtime's render
    // service but is drawn into from the draw phase when a capture falls in the frame, or while a
    // won level waits for the capture of its last frame, and those draws are rasterised only when
    // the frame is captured.
    _offscreen = tarn::SdlRenderBackend::CreateOffscreen(_profile.width, _profile.height);
    _backend = _offscreen.get();
    if (!_backend) return;
    _offscreen->SetRasterizing(tarn::Rasterizing::WhenRead);
    _runtime->AddPhaseHandler(tarn::FramePhase::Draw, [this] {
        if (_drawThisFrame || (_report && _report->awaitingCapture())) tarn::UiSystem::Of(*_runtime).Draw(*_offscreen);
    });
}

void App::StepFrame(double seconds) {
    // Inputs due by the end of this frame are queued before it, so they are heard in it.
    const bool quit = _script && _script->QueueDue(*_runtime, _runtime->time().unscaledTime + seconds);
    _runtime->Step(seconds);
    TakeDueCaptures();
    if (_report) _report->AfterFrame(_runtime->time().unscaledTime, _runtime->time().frameCount);
    StepAutoplay();
    if (_authoring) {
        _authoring->AfterFrame();
        if (!_authoring->refused().empty()) {
            _failed = true;
            _quit = true;
        }
    }
    if (quit) _quit = true;
}

bool App::CaptureDue(double seconds) const {
    return _nextCapture < _options.captures.size() && _options.captures[_nextCapture].seconds <= seconds + kTimeSlack;
}

void App::TakeDueCaptures() {
    const double now = _runtime->time().unscaledTime;
    while (CaptureDue(now)) {
        const ScheduledCapture& capture = _options.captures[_nextCapture++];
        std::error_code ignored;
        if (capture.file.has_parent_path()) std::filesystem::create_directories(capture.file.parent_path(), ignored);
        if (!_backend || !_backend->CapturePng(capture.file.string())) {
            std::fprintf(stderr, "cannot write the capture at %g s to %s\n", capture.seconds, capture.file.c_str());
            _failed = true;
        }
    }
}

bool App::Finished() const {
    if (_quit || stopAsked)
        return true;
    const tarn::Time& time = _runtime->time();
    if (_options.frames && time.frameCount >= *_options.frames) return true;
    return _options.seconds && time.unscaledTime + kTimeSlack >= *_options.seconds;
}

void App::RunWindowed() {
    _pacer = std::make_unique<FramePacer>(tarn::Application::Of(*_runtime).targetFrameRate());
#ifdef __EMSCRIPTEN__
    // The browser calls each frame when the display is ready for one; blocking here would
    // freeze the page.
    emscripten_set_main_loop_arg(
        [](void* app) {
            auto* self = static_cast<App*>(app);
            if (self->WindowedFrame()) return;
            emscripten_cancel_main_loop();
            self->Finish();
        },
        this, 0, false);
#else
    while (WindowedFrame()) {
    }
#endif
}

bool App::WindowedFrame() {
    if (Finished()) return false;
    tarn::Application& application = tarn::Application::Of(*_runtime);
    tarn::Input& input = tarn::Input::Of(*_runtime);
    const tarn::Vector2 logical = tarn::Screen::Of(*_runtime).size();
    ++_restingFrames;
    for (const tarn::WindowEvent& event : _window.PollEvents()) {
        if (event.kind == tarn::WindowEvent::Kind::MouseDown) _pressed = true;
        if (event.kind == tarn::WindowEvent::Kind::MouseUp) _pressed = false;
        if (event.kind != tarn::WindowEvent::Kind::FocusGained && event.kind != tarn::WindowEvent::Kind::FocusLost) {
            _restingFrames = 0;
        }
        switch (event.kind) {
            case tarn::WindowEvent::Kind::Quit: _quit = true; break;
            case tarn::WindowEvent::Kind::FocusGained: _runtime->QueueApplicationFocus(true); break;
            case tarn::WindowEvent::Kind::FocusLost: _runtime->QueueApplicationFocus(false); break;
            default: input.QueueWindowEvent(event, _window.Fit(logical)); break;
        }
    }
    if (_quit) return false;
    _pacer->SetTargetFrameRate(application.targetFrameRate());
    const bool resting = !_pressed && _restingFrames > kRestFrames;
    _backend->SetDeferChanges(resting && _restingFrames % kRestingFrameInterval != 0);
#ifdef __EMSCRIPTEN__
    // The page paces the frames itself.
    StepFrame(_pacer->Measure());
#else
    StepFrame(_pacer->Next());
#endif
    if (_backend->FrameChanged() || _window.TakeExposed()) {
        _backend->PrepareOutput();
        _window.Present();
    }
    return true;
}

void App::RunHeadless() {
    while (!Finished()) {
        _drawThisFrame = CaptureDue(_runtime->time().unscaledTime + kHeadlessStep);
        StepFrame(kHeadlessStep);
    }
}

void App::ReportBrokenScene(const char* outcome) {
    const std::string file = "Scenes/" + _brokenScene.name + ".json";
    bool faultsShown = false;
    if (const tarn::ContentLibrary* library = tarn::ContentLibrary::Of(*_runtime)) {
        for (const tarn::ContentError& fault : library->errors()) {
            if (fault.file != file) continue;
            std::fprintf(stderr, "%s\n", fault.ToString().c_str());
            faultsShown = true;
        }
    }
    if (faultsShown || _brokenScene.reason.find("is not known") != std::string::npos) {
        std::fprintf(stderr, "%s: scene '%s' did not load from %s (%s)\n", outcome, _brokenScene.name.c_str(),
                     _options.contentDir.c_str(), file.c_str());
    } else {
        std::fprintf(stderr, "%s: %s\n", outcome, _brokenScene.reason.c_str());
    }
}

int App::Finish() {
    const tarn::Time& time = _runtime->time();
    if (!_brokenScene.empty()) {
        ReportBrokenScene("the run stops");
        _failed = true;
    }
    for (std::size_t i = _nextCapture; i < _options.captures.size(); ++i) {
        std::fprintf(stderr, "no capture at %g s for %s: the run ended at %.2f s\n", _options.captures[i].seconds,
                     _options.captures[i].file.c_str(), time.unscaledTime);
        _failed = true;
    }
    if (_autoplayLimited && !_autoplay->Finished() && !_quit) {
        std::fprintf(stderr, "autoplay did not finish the game in %.0f s of game time (last: %s)\n", time.unscaledTime,
                     _autoplay->lastAction().empty() ? "no input" : _autoplay->lastAction().c_str());
        _failed = true;
    }
    if (_report) {
        _report->Finish(time.frameCount);
        if (_report->failed()) _failed = true;
    }
    std::printf("%s: scene %s on %s (%dx%d) %s for %ld frames, %.2f s of game time\n", tarn_game::kGameTitle,
                _options.scene.c_str(), _profile.name.c_str(), _profile.width, _profile.height,
                _headless ? "headless" : "in a window", time.frameCount, time.unscaledTime);
    PrintWhereOutputsAre();
    if (_logSink) tarn::Log::RemoveSink(_logSink);
    _authoring.reset();
    _runtime.reset();
    _offscreen.reset();
    if (_traceFile) _traceFile->Flush();
    if (!_autoplayStores.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_autoplayStores, ignored);
    }
    return _failed ? 1 : 0;
}

void App::PrintWhereOutputsAre() {
    if (!_options.traceFile.empty()) std::printf("trace: %s\n", _options.traceFile.c_str());
    if (_report && (_report->captureCount() > 0 || !_options.traceFile.empty())) {
        std::printf("level captures: %zu in %s\n", _report->captureCount(), _report->folder().c_str());
    }
}
