#include <benchmark/benchmark.h>

#include <memory>

#include "Audio/AudioManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"

using Tarn_Audio::AudioManager;

namespace {

// The game's audio manager from the shipped content, started, on the simulated device.
struct StartedManager {
    StartedManager() {
        tarn::Log::SetStderrEnabled(false);
        tarn::AudioSystem::Install(runtime, std::make_unique<tarn::SimulatedAudioDevice>());
        auto& library = tarn::ContentLibrary::Install(runtime, TARN_SOURCE_DIR "/content");
        tarn::ObjectTemplate* prefab = library.LoadTemplate("Prefab/AudioManager");
        manager = prefab ? runtime.Instantiate(*prefab)->GetComponent<AudioManager>() : nullptr;
        runtime.Step(1 / 60.0);
    }
    tarn::Runtime runtime;
    AudioManager* manager = nullptr;
};

// An effect as the game plays it: the id is looked up and an idle pooled source takes the clip.
// Both benchmarks run a frame per 8 effects.
void BM_PlayFromThePool(benchmark::State& state) {
    StartedManager game;
    if (!game.manager) {
        state.SkipWithError("no audio manager in the content");
        return;
    }
    long played = 0;
    for (auto _ : state) {
        tarn::AudioSource* source = game.manager->Play("click");
        benchmark::DoNotOptimize(source);
        source->Stop();
        if (++played % 8 == 0) game.runtime.Step(1 / 60.0);
    }
}
BENCHMARK(BM_PlayFromThePool);

// The plain alternative the pool saves: a new source object per effect, removed again at the end
// of its frame.
void BM_PlayOnAFreshSource(benchmark::State& state) {
    StartedManager game;
    if (!game.manager) {
        state.SkipWithError("no audio manager in the content");
        return;
    }
    const auto clip = game.manager->Play("click")->clip();
    game.manager->Stop();
    long played = 0;
    for (auto _ : state) {
        tarn::GameObject* object = game.runtime.CreateGameObject("audio_source", &game.manager->transform());
        auto* source = object->AddComponent<tarn::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(clip);
        source->Play();
        benchmark::DoNotOptimize(source);
        source->Stop();
        game.runtime.Destroy(object);
        if (++played % 8 == 0) game.runtime.Step(1 / 60.0);
    }
}
BENCHMARK(BM_PlayOnAFreshSource);

}  // namespace
