#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

using namespace tarn;

namespace {

constexpr int kObjects = 1000;

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += time().deltaTime; }
};
struct Counter : Component {
    float total = 0;
    void Update() override { total -= time().deltaTime; }
};

// The limit: the same work as plain virtual calls over a vector.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update(float dt) = 0;
};
// Two kinds, as a scene has, so that the compiler cannot turn the virtual calls into inlined ones.
struct PlainSpinner : PlainBase {
    float angle = 0;
    void Update(float dt) override { angle += dt; }
};
struct PlainCounter : PlainBase {
    float total = 0;
    void Update(float dt) override { total -= dt; }
};
std::unique_ptr<PlainBase> MakePlain(int i) {
    if (i % 2) return std::make_unique<PlainCounter>();
    return std::make_unique<PlainSpinner>();
}

void BM_RuntimeStepUpdaters(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime runtime;
    runtime.RegisterScene("bench", [](Scene&, std::string&) { return true; });
    runtime.LoadScene("bench");
    for (int i = 0; i < count; ++i) {
        GameObject* object = runtime.CreateGameObject("spinner");
        if (i % 2) {
            object->AddComponent<Counter>();
        } else {
            object->AddComponent<Spinner>();
        }
    }
    runtime.Step(1.0 / 60.0);
    for (auto _ : state) runtime.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RuntimeStepUpdaters)->Arg(100)->Arg(kObjects);

void BM_PlainLoopVirtualCalls(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < count; ++i) objects.push_back(MakePlain(i));
    for (auto _ : state) {
        for (auto& object : objects) object->Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainLoopVirtualCalls)->Arg(100)->Arg(kObjects);

// The same plain loop with each object allocated among as many other bytes as a scene object
// carries (its GameObject, Transform, names), to show how much of the gap is memory layout.
void BM_PlainLoop1000VirtualCallsSpread(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    std::vector<std::unique_ptr<char[]>> padding;
    for (int i = 0; i < kObjects; ++i) {
        padding.push_back(std::make_unique<char[]>(sizeof(GameObject) + sizeof(Transform) + 64));
        objects.push_back(MakePlain(i));
    }
    for (auto _ : state) {
        for (auto& object : objects) object->Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainLoop1000VirtualCallsSpread);

struct RoutineHost : Component {};

Routine OneFrame() { co_await WaitForNextFrame{}; }

void BM_StartAndFinish10000Routines(benchmark::State& state) {
    Runtime runtime;
    runtime.RegisterScene("bench", [](Scene&, std::string&) { return true; });
    runtime.LoadScene("bench");
    auto* host = runtime.CreateGameObject("host")->AddComponent<RoutineHost>();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) host->StartRoutine(OneFrame());
        runtime.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_StartAndFinish10000Routines);

}  // namespace
