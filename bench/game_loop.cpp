#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Ads/Core/AdvertisementsManagerInitializeOnLoad.h"
#include "Audio/AudioManagerInitializeOnLoad.h"
#include "Buttons_Answer/ButtonAnswer.h"
#include "Events/GameEventData.h"
#include "Events/GameEventSO.h"
#include "Manager/GameManager.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/analytics/LocalEventStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/prefs/PreferenceStore.h"

#include "HeapCount.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// The demo game as tarn-game runs it headless, on the content of the source tree, with stores in a
// temporary folder: the home scene, the audio and ad managers, a simulated ad network.
class DemoGame {
public:
    DemoGame() {
        tarn::Log::SetStderrEnabled(false);
        _folder = std::filesystem::temp_directory_path() / ("tarn-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder);
        runtime = std::make_unique<tarn::Runtime>(1u);
        tarn::Screen::Of(*runtime).SetProfile(tarn::DeviceProfile::Phone());
        runtime->SetService(tarn::PreferenceStore::Open(_folder / "prefs.sqlite"));
        runtime->SetService<tarn::AnalyticsSdk>(tarn::LocalEventStore::Open(_folder / "events.sqlite"));
        tarn::AudioSystem::InstallDefault(*runtime, true);
        tarn::ContentLibrary& library = tarn::ContentLibrary::Install(*runtime, TARN_SOURCE_DIR "/content");
        tarn::SimulatedAdNetwork::InstallFromContent(*runtime, library);
        AudioManagerInitializeOnLoad::RegisterAudioManagerInitializer(*runtime);
        RegisterAdvertisementsManagerInitializer(*runtime);
        if (!runtime->LoadScene("Home")) std::abort();
        manager = runtime->FindObjectOfType<GameManager>();
        playLevel = dynamic_cast<Tarn_GameEvent::GameEventSO*>(library.LoadAsset("Events/OnPlayLevel"));
        showButtons = dynamic_cast<Tarn_GameEvent::GameEventSO*>(library.LoadAsset("Events/OnShowButtonsChoice"));
        if (!manager || !playLevel || !showButtons) std::abort();
        _levelStarted = std::make_shared<Tarn_GameEvent::GameEventData>("bench", [this](const auto&) { _started = true; });
        _buttonsShown = std::make_shared<Tarn_GameEvent::GameEventData>("bench", [this](const auto&) { _shown = true; });
        playLevel->Subscribe(_levelStarted);
        showButtons->Subscribe(_buttonsShown);
        Steps(30);
    }
    ~DemoGame() {
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
        tarn::Log::SetStderrEnabled(true);
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) runtime->Step(kStep);
    }
    // Asks for the saved level and steps until the level has started; returns the frames it took.
    int LoadLevel() {
        _started = false;
        manager->OnPlayGameToHomeScreen();
        int frames = 0;
        while (!_started && frames < 600) {
            runtime->Step(kStep);
            ++frames;
        }
        return frames;
    }
    // Plays the first stage's situation up to its answer buttons, where the game waits for the player.
    void PlayToButtons() {
        _shown = false;
        for (int frames = 0; !_shown && frames < 1200; ++frames) runtime->Step(kStep);
        Steps(60);  // the buttons settle; tweens of the situation finish
    }

    std::unique_ptr<tarn::Runtime> runtime;
    GameManager* manager = nullptr;
    Tarn_GameEvent::GameEventSO* playLevel = nullptr;
    Tarn_GameEvent::GameEventSO* showButtons = nullptr;

private:
    std::filesystem::path _folder;
    std::shared_ptr<Tarn_GameEvent::GameEventData> _levelStarted;
    std::shared_ptr<Tarn_GameEvent::GameEventData> _buttonsShown;
    bool _started = false;
    bool _shown = false;
};

// The play request to the play-level raise: the old level goes, the level template is built and its
// first stage starts (the load waits 0.02 s of game time, two frames, which are in the figure).
void BM_LevelLoad(benchmark::State& state) {
    DemoGame game;
    game.LoadLevel();
    int frames = 0;
    for (auto _ : state) frames = game.LoadLevel();
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMicrosecond);

// A gameplay frame while the answer buttons wait for the player: the character idles, the managers
// run, nothing is drawn. Allocations are every heap allocation (C and C++) of the stepping thread.
void BM_SteadyGameplayFrame(benchmark::State& state) {
    DemoGame game;
    game.LoadLevel();
    game.PlayToButtons();
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        const long before = tarn::bench::ThreadHeapAllocations();
        game.runtime->Step(kStep);
        allocations += tarn::bench::ThreadHeapAllocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_SteadyGameplayFrame)->Unit(benchmark::kMicrosecond);

// A minute of game time at the answer buttons, which takes in the banner's refreshes (each an
// impression reported to the analytics store): the heap allocations of the stepping thread and of
// the whole process (the stores' background checkpoints too), per frame on average.
void BM_SteadyMinuteWithAdRefreshes(benchmark::State& state) {
    constexpr int kFrames = 60 * 60;
    DemoGame game;
    game.LoadLevel();
    game.PlayToButtons();
    auto* store = dynamic_cast<tarn::LocalEventStore*>(game.runtime->GetService<tarn::AnalyticsSdk>());
    if (!store) std::abort();
    // The first minute warms what grows once (the store's page cache, the network's buffers).
    game.Steps(kFrames);
    long thread = 0, process = 0, frames = 0;
    std::size_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t eventsBefore = store->ReadAll().size();
        state.ResumeTiming();
        const long threadBefore = tarn::bench::ThreadHeapAllocations();
        const long processBefore = tarn::bench::HeapAllocations();
        game.Steps(kFrames);
        thread += tarn::bench::ThreadHeapAllocations() - threadBefore;
        process += tarn::bench::HeapAllocations() - processBefore;
        frames += kFrames;
        state.PauseTiming();
        events += store->ReadAll().size() - eventsBefore;
        state.ResumeTiming();
    }
    const double perFrame = 1.0 / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(thread) * perFrame);
    state.counters["process_allocs_per_frame"] = benchmark::Counter(static_cast<double>(process) * perFrame);
    state.counters["events_per_minute"] = benchmark::Counter(static_cast<double>(events) * kFrames * perFrame);
}
BENCHMARK(BM_SteadyMinuteWithAdRefreshes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
