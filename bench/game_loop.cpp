#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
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

// Every heap allocation of the process is counted, so a frame can report how many it made.
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// The replacements pair malloc with free themselves; the compiler cannot see that through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
// run, nothing is drawn.
void BM_SteadyGameplayFrame(benchmark::State& state) {
    DemoGame game;
    game.LoadLevel();
    game.PlayToButtons();
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        game.runtime->Step(kStep);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_SteadyGameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
