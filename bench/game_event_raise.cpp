/*
 * Compares raising a GameEventSO with a plain loop over std::function and with a Boost signal,
 * each for 1, 8 and 64 listeners. The benchmarks prepare their hearers, handlers and payload first
 * and then open a scope in which an AllocationCount surrounds the timed loop. That object reads
 * the counter kept by the replaced operator new, so each result shows allocations per raise beside
 * the time.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "Events/GameEventSO.h"

using Tarn_GameEvent::GameEventData;
using Tarn_GameEvent::GameEventPayload;
using Tarn_GameEvent::GameEventSO;

// Every allocation of the program goes through here, so a benchmark can tell how many its timed
// loop made. GCC pairs a new-expression inlined into a caller with the free() below and warns of a
// mismatch that is not there: these operators are the pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Constant-initialised, so allocations made by other static initialisers before main can already
// count. Relaxed increments are enough, since only the total matters and it orders no other
// memory.
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for a size of 0, while operator new has to return a usable pointer,
    // so at least one byte is requested.
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
// The array forms forward to the single ones and do not count by themselves, or one request would
// count twice.
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// The replaced operators new take their blocks from malloc, so these deletes must all end in free;
// the sized forms have no use for the size.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

// What every hearer does: look at the payload the way a game handler does, and count.
struct Hearer {
    long heard = 0;
    void Listener(const GameEventPayload& data) {
        // True adds 1 and false adds 2, so the result depends on the value and the read cannot be
        // left out. A null from Get adds nothing.
        if (const bool* won = data.Get<bool>()) heard += *won ? 1 : 2;
    }
};

// Must be created after the setup, whose allocations would otherwise count, and destroyed after
// the loop, when the number of iterations is final.
class AllocationCount {
public:
    explicit AllocationCount(benchmark::State& state) : _state(state), _start(gAllocations.load()) {}
    ~AllocationCount() {
        // Taken before the counter map is touched, since adding an entry there may allocate too.
        // An iteration is one raise whatever the number of listeners: 64000 allocations in 1000
        // iterations give 64.
        const double made = static_cast<double>(gAllocations.load() - _start);
        _state.counters["allocs/raise"] = made / static_cast<double>(_state.iterations());
    }

private:
    benchmark::State& _state;
    long _start;
};

// The limit: a plain loop over the same number of std::function calls.
void BM_PlainFunctionLoop(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    // Sized once and never grown, because the handlers bound below point at its elements.
    std::vector<Hearer> hearers(count);
    std::vector<std::function<void(const GameEventPayload&)>> handlers;
    for (auto& hearer : hearers) handlers.push_back(GameEventData::Bind<&Hearer::Listener>(&hearer));
    // Boxed once outside the counted scope, so whatever boxing costs is not charged to the raises.
    const GameEventPayload payload = GameEventPayload::Box(true);
    {
        AllocationCount allocations(state);
        for (auto _ : state) {
            for (auto& handler : handlers) handler(payload);
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(hearers.front().heard);
    // An item is one listener call, not one raise: 1000 iterations with 8 hearers are 8000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainFunctionLoop)->Arg(1)->Arg(8)->Arg(64);

void BM_GameEventSORaise(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Hearer> hearers(count);
    // Keeps a share in every record for the whole run, whatever the channel itself holds on to.
    // The channel is declared later and so is destroyed first, before the records and the hearers.
    std::vector<std::shared_ptr<GameEventData>> records;
    GameEventSO channel;
    for (auto& hearer : hearers) {
        records.push_back(std::make_shared<GameEventData>("hearer", GameEventData::Bind<&Hearer::Listener>(&hearer)));
        channel.Subscribe(records.back());
    }
    const GameEventPayload payload = GameEventPayload::Box(true);
    {
        AllocationCount allocations(state);
        for (auto _ : state) {
            channel.Raise(payload);
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(hearers.front().heard);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameEventSORaise)->Arg(1)->Arg(8)->Arg(64);

// The same, with one record unsubscribed and subscribed again before every raise: the flag
// writes and the duplicate search of a subscriber that toggles each frame.
void BM_GameEventSOToggleAndRaise(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Hearer> hearers(count);
    std::vector<std::shared_ptr<GameEventData>> records;
    GameEventSO channel;
    for (auto& hearer : hearers) {
        records.push_back(std::make_shared<GameEventData>("hearer", GameEventData::Bind<&Hearer::Listener>(&hearer)));
        channel.Subscribe(records.back());
    }
    const GameEventPayload payload = GameEventPayload::Box(true);
    {
        AllocationCount allocations(state);
        for (auto _ : state) {
            // Only the last record is toggled, and it is back before the raise, so each raise
            // still has all the hearers subscribed and the item count below holds.
            channel.Unsubscribe(records.back());
            channel.Subscribe(records.back());
            channel.Raise(payload);
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(hearers.front().heard);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GameEventSOToggleAndRaise)->Arg(1)->Arg(8)->Arg(64);

void BM_BoostSignals2(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Hearer> hearers(count);
    boost::signals2::signal<void(const GameEventPayload&)> signal;
    // The returned connection can be dropped: a plain Boost connection does not disconnect when it
    // is destroyed, so the slot stays until the signal goes.
    for (auto& hearer : hearers) signal.connect(GameEventData::Bind<&Hearer::Listener>(&hearer));
    const GameEventPayload payload = GameEventPayload::Box(true);
    {
        AllocationCount allocations(state);
        for (auto _ : state) {
            signal(payload);
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(hearers.front().heard);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BoostSignals2)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
