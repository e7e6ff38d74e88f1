/*
 * Times a runtime step over many small updating components and sets it against two plain loops of
 * virtual calls that do the same float addition. The first loop reads the delta through a pointer
 * and the second gets it as an argument, so the differences separate the engine's overhead from
 * the cost of the clock read. A last benchmark times starting and finishing routines.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

using namespace tarn;

namespace {

constexpr int kObjects = 1000;

// Two kinds of updating component, as a scene has, so that no call can be inlined.
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += time().deltaTime; }
};
struct Counter : Component {
    float total = 0;
    void Update() override { total -= time().deltaTime; }
};

void BM_RuntimeStepUpdaters(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime runtime;
    runtime.RegisterScene("bench", [](Scene&, std::string&) { return true; });
    runtime.LoadScene("bench");
    // The two kinds alternate, so neighbouring objects call different Update overrides; the plain
    // loops below mix theirs in the same way.
    for (int i = 0; i < count; ++i) {
        GameObject* object = runtime.CreateGameObject("spinner");
        if (i % 2) {
            object->AddComponent<Counter>();
        } else {
            object->AddComponent<Spinner>();
        }
    }
    // One step before the timing, so that any extra work in the first frame after creation is not
    // measured.
    runtime.Step(1.0 / 60.0);
    for (auto _ : state) runtime.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
}
// The run with kObjects is the one to compare with the plain loops, which always use that number;
// the run with 100 shows how the cost per object changes with fewer of them.
BENCHMARK(BM_RuntimeStepUpdaters)->Arg(100)->Arg(kObjects);

// The limit: plain virtual calls doing the same work, each object reading the frame's delta from
// a shared clock as a component does.
struct PlainBase {
    // Needed because the objects are deleted through unique_ptr<PlainBase>.
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner : PlainBase {
    // Borrowed, and has to be set before the first Update, which reads it without a check.
    const Time* clock = nullptr;
    float angle = 0;
    void Update() override { angle += clock->deltaTime; }
};
struct PlainCounter : PlainBase {
    const Time* clock = nullptr;
    float total = 0;
    void Update() override { total -= clock->deltaTime; }
};

void BM_PlainLoopVirtualCalls(benchmark::State& state) {
    // Declared before the objects that point to it, so it is destroyed after them.
    Time clock;
    clock.deltaTime = 1.0f / 60.0f;
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kObjects; ++i) {
        if (i % 2) {
            auto counter = std::make_unique<PlainCounter>();
            counter->clock = &clock;
            objects.push_back(std::move(counter));
        } else {
            auto spinner = std::make_unique<PlainSpinner>();
            spinner->clock = &clock;
            objects.push_back(std::move(spinner));
        }
    }
    for (auto _ : state) {
        for (auto& object : objects) object->Update();
        // Makes the compiler treat the sums as read by someone else, so it has to store them on
        // every pass and cannot merge or drop passes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainLoopVirtualCalls);

// The same loop with the delta passed in a register: what the clock read itself costs.
struct RegisterBase {
    virtual ~RegisterBase() = default;
    virtual void Update(float dt) = 0;
};
struct RegisterSpinner : RegisterBase {
    float angle = 0;
    void Update(float dt) override { angle += dt; }
};
struct RegisterCounter : RegisterBase {
    float total = 0;
    void Update(float dt) override { total -= dt; }
};

void BM_PlainLoopDeltaInRegister(benchmark::State& state) {
    std::vector<std::unique_ptr<RegisterBase>> objects;
    for (int i = 0; i < kObjects; ++i) {
        if (i % 2) {
            objects.push_back(std::make_unique<RegisterCounter>());
        } else {
            objects.push_back(std::make_unique<RegisterSpinner>());
        }
    }
    for (auto _ : state) {
        for (auto& object : objects) object->Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainLoopDeltaInRegister);

// Has no Update of its own: it is only there to start the routines on.
struct RoutineHost : Component {};

// Suspends once and has nothing left to do when resumed, so a single later frame is enough to end
// it.
Routine OneFrame() { co_await WaitForNextFrame{}; }

void BM_StartAndFinish10000Routines(benchmark::State& state) {
    Runtime runtime;
    runtime.RegisterScene("bench", [](Scene&, std::string&) { return true; });
    runtime.LoadScene("bench");
    auto* host = runtime.CreateGameObject("host")->AddComponent<RoutineHost>();
    for (auto _ : state) {
        // All the routines are started before the one step, so an iteration covers 10000 starts
        // and a single frame; the item rate is therefore per routine, with that frame's cost
        // spread over them.
        for (int i = 0; i < 10000; ++i) host->StartRoutine(OneFrame());
        runtime.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_StartAndFinish10000Routines);

}  // namespace
