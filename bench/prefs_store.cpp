#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace {

// 10,000 sets per iteration, each timed on its own: the median is the usual cost, the maximum is the frame a
// set could stall. Arg is the number of distinct keys (few keys rewritten, or every key new).
void BM_SetInt(benchmark::State& state) {
    const int keyCount = static_cast<int>(state.range(0));
    constexpr int kSets = 10000;
    std::string folder = (std::filesystem::temp_directory_path() / "tarn-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot make a temp folder");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < keyCount; ++i)
        keys.push_back("key." + std::to_string(i));
    std::vector<double> micros;
    micros.reserve(kSets * state.max_iterations);
    for (auto _ : state) {
        auto store = tarn::PreferenceStore::Open(std::filesystem::path(folder) / "prefs.sqlite");
        for (int i = 0; i < kSets; ++i) {
            const auto start = std::chrono::steady_clock::now();
            store->SetInt(keys[i % keyCount], i);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        state.PauseTiming();
        store.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_SetInt)->Arg(64)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
