#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/TweenEngine.h"

using namespace tarn;

// Every heap allocation of this program is counted, so a benchmark can report its allocations
// per frame.
namespace {
long gAllocations = 0;
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
// Kept out of line: inlined into a caller, free() would be seen pairing with a new expression.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
// Over-aligned types (the engine's pages are) come through these.
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment) {
    ++gAllocations;
    const auto align = static_cast<std::size_t>(alignment);
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no tween ends while a benchmark runs.
constexpr float kDuration = 1e6f;

Ease EaseFor(int i) { return static_cast<Ease>(i % kEaseCount); }

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(gAllocations - before), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kTweens);
}

// 10,000 running float tweens with the curves mixed, all owned by one object (as when one
// component animates many values).
void BM_TweenEngineAdvance10000Floats(benchmark::State& state) {
    TweenEngine engine;
    Object owner("owner");
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* value = &values[i];
        engine.To(owner, [value] { return *value; }, [value](float v) { *value = v; }, 1.0f + i, kDuration)
            .SetEase(EaseFor(i));
    }
    engine.Advance(kFrame, kFrame);
    const long before = gAllocations;
    for (auto _ : state) {
        engine.Advance(kFrame, kFrame);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenEngineAdvance10000Floats);

// The same with one target object per tween, whose liveness each tween checks every frame.
void BM_TweenEngineAdvance10000FloatsOwnTargets(benchmark::State& state) {
    TweenEngine engine;
    std::vector<std::unique_ptr<Object>> owners;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        owners.push_back(std::make_unique<Object>("owner"));
        float* value = &values[i];
        engine.To(*owners.back(), [value] { return *value; }, [value](float v) { *value = v; }, 1.0f + i, kDuration)
            .SetEase(EaseFor(i));
    }
    engine.Advance(kFrame, kFrame);
    const long before = gAllocations;
    for (auto _ : state) {
        engine.Advance(kFrame, kFrame);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenEngineAdvance10000FloatsOwnTargets);

// The limit: a plain loop doing the same eased interpolation on the same curves.
void BM_PlainEasedLoop10000Floats(benchmark::State& state) {
    struct Plain {
        float start;
        float end;
        double clock;
        float duration;
        Ease ease;
        float* out;
    };
    std::vector<float> values(kTweens, 0.0f);
    std::vector<Plain> tweens;
    for (int i = 0; i < kTweens; ++i) tweens.push_back({0.0f, 1.0f + i, 0.0, kDuration, EaseFor(i), &values[i]});
    const long before = gAllocations;
    for (auto _ : state) {
        for (Plain& tween : tweens) {
            tween.clock += kFrame;
            float eased = Evaluate(tween.ease, static_cast<float>(tween.clock / tween.duration));
            *tween.out = tween.start + (tween.end - tween.start) * eased;
        }
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_PlainEasedLoop10000Floats);

// Creating and finishing tweens, where the engine may allocate (pages are reused once made).
void BM_TweenEngineCreateAndComplete10000(benchmark::State& state) {
    TweenEngine engine;
    Object owner("owner");
    std::vector<float> values(kTweens, 0.0f);
    const long before = gAllocations;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            float* value = &values[i];
            engine.To(owner, [value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.0f);
        }
        engine.Advance(kFrame, kFrame);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_TweenEngineCreateAndComplete10000);

}  // namespace
