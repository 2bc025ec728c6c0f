// The cost of one stored-settings write: each set is its own committed transaction on disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/UserDefault.h"

namespace {

class StoreFolder {
public:
    StoreFolder() {
        char pattern[] = "/tmp/cardoria-settings-bench-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStorePath(path_ + "/settings.sqlite");
    }
    ~StoreFolder() {
        engine::UserDefault::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::string path_;
};

void BM_SetBalanceText(benchmark::State& state) {
    StoreFolder folder;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    unsigned long long balance = 5000;
    for (auto _ : state) {
        store->setStringForKey("total_chips", std::to_string(balance++));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetBalanceText);

void BM_SetCounter(benchmark::State& state) {
    StoreFolder folder;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    int count = 0;
    for (auto _ : state) {
        store->setIntegerForKey("total_games_played", count++);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetCounter);

void BM_GetCounter(benchmark::State& state) {
    StoreFolder folder;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("total_games_played", 42);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getIntegerForKey("total_games_played"));
    }
}
BENCHMARK(BM_GetCounter);

// The slowest sets: with the journal folded back on the store's own thread, no set should take
// longer than a frame (16.7 ms) because of a checkpoint. Counters: the 99.9th percentile and the
// slowest set of the run, in milliseconds, and the checkpoints the thread made meanwhile.
void BM_SetTail(benchmark::State& state) {
    StoreFolder folder;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::vector<double> millis;
    millis.reserve(200000);
    unsigned long long balance = 5000;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        store->setStringForKey("total_chips", std::to_string(balance++));
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(millis.begin(), millis.end());
    if (!millis.empty()) {
        state.counters["p999_ms"] = millis[std::min(millis.size() - 1, millis.size() * 999 / 1000)];
        state.counters["max_ms"] = millis.back();
    }
    state.counters["checkpoints"] = store->getCheckpointCount();
}
BENCHMARK(BM_SetTail)->Iterations(20000);

}  // namespace
