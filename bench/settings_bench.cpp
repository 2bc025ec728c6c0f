// The cost of one stored-settings write. Outside the frame loop each set is its own committed
// transaction; in it the sets of a frame commit together at its end (BM_DealOfSets*). The usual
// save-file way (the value as a whole file, fsync, rename) is timed beside a set in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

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
    const std::string& path() const { return path_; }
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

// Percentiles of a sorted list of times.
double percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * share))];
}

// The usual save-file way, for comparison: the same key and value as a whole file of its own,
// written to a temporary name, synced and renamed over the old one.
bool saveFile(const std::string& folder, const std::string& text) {
    const std::string path = folder + "/total_chips.save";
    const std::string temporary = path + ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return false;
    const bool written =
        ::write(file, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(file) == 0;
    ::close(file);
    return written && ::rename(temporary.c_str(), path.c_str()) == 0;
}

// One set of the balance against one save of it as a whole file, side by side in the same
// iteration: median, 99th and 99.9th percentile of each in microseconds. The set here is made
// outside a frame, so it commits at once (its own transaction, no sync: the journal is synced when
// it is folded back).
void BM_SetAgainstSaveFile(benchmark::State& state) {
    StoreFolder folder;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::vector<double> sets, saves;
    unsigned long long balance = 5000;
    for (auto _ : state) {
        const std::string text = std::to_string(balance++);
        auto start = std::chrono::steady_clock::now();
        store->setStringForKey("total_chips", text);
        auto middle = std::chrono::steady_clock::now();
        if (!saveFile(folder.path(), text)) {
            state.SkipWithError("the save file cannot be written");
            break;
        }
        auto end = std::chrono::steady_clock::now();
        sets.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
        saves.push_back(std::chrono::duration<double, std::micro>(end - middle).count());
    }
    std::sort(sets.begin(), sets.end());
    std::sort(saves.begin(), saves.end());
    state.counters["set_p50_us"] = percentile(sets, 0.5);
    state.counters["set_p99_us"] = percentile(sets, 0.99);
    state.counters["set_p999_us"] = percentile(sets, 0.999);
    state.counters["file_p50_us"] = percentile(saves, 0.5);
    state.counters["file_p99_us"] = percentile(saves, 0.99);
    state.counters["file_p999_us"] = percentile(saves, 0.999);
    state.counters["ratio_p50"] = percentile(sets, 0.5) / std::max(percentile(saves, 0.5), 1e-9);
}
BENCHMARK(BM_SetAgainstSaveFile)->Iterations(5000);

// A deal's worth of sets in one frame, as the table makes them (the stake taken, the records of
// the deal, the balance credited): held during the frame and committed together at its end.
void BM_DealOfSetsInOneFrame(benchmark::State& state) {
    StoreFolder folder;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    unsigned long long balance = 5000;
    int count = 0;
    for (auto _ : state) {
        engine::UserDefault::frameBegins();
        store->setStringForKey("total_chips", std::to_string(balance -= 100));
        store->setStringForKey("last_bet_amount", "100");
        store->setStringForKey("maximum_bet_amt", "100");
        store->setIntegerForKey("total_games_played", ++count);
        store->setDoubleForKey("i_total_games_played", count);
        store->setIntegerForKey("total_Bet_Placed", count * 100);
        store->setStringForKey("played_tables", "1,");
        store->setIntegerForKey("Winning_Coins", count * 100);
        store->setDoubleForKey("i_games_won", count / 2);
        store->setStringForKey("BJ_maximum_win", "200");
        store->setStringForKey("total_chips", std::to_string(balance += 200));
        store->setIntegerForKey("total_played_biasing_games", count);
        engine::UserDefault::frameEnds();
    }
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(BM_DealOfSetsInOneFrame);

// The same twelve sets made outside a frame: each its own commit, as every set was before the
// frame's hold.
void BM_DealOfSetsOneByOne(benchmark::State& state) {
    StoreFolder folder;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    unsigned long long balance = 5000;
    int count = 0;
    for (auto _ : state) {
        store->setStringForKey("total_chips", std::to_string(balance -= 100));
        store->setStringForKey("last_bet_amount", "100");
        store->setStringForKey("maximum_bet_amt", "100");
        store->setIntegerForKey("total_games_played", ++count);
        store->setDoubleForKey("i_total_games_played", count);
        store->setIntegerForKey("total_Bet_Placed", count * 100);
        store->setStringForKey("played_tables", "1,");
        store->setIntegerForKey("Winning_Coins", count * 100);
        store->setDoubleForKey("i_games_won", count / 2);
        store->setStringForKey("BJ_maximum_win", "200");
        store->setStringForKey("total_chips", std::to_string(balance += 200));
        store->setIntegerForKey("total_played_biasing_games", count);
    }
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(BM_DealOfSetsOneByOne);

}  // namespace
