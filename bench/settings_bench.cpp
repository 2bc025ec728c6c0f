// The cost of one stored-settings write: each set is its own committed transaction on disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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

}  // namespace
