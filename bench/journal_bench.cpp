// The size of the stored settings' journal (settings.sqlite-wal) under sets as fast as one thread
// can make them: the headless game on its virtual clock writes the balance, the day's counters and
// the statistics after every deal, thousands of deals a second. The journal is folded back into the
// store file on the store's own thread; however fast the sets come, the file must stay within a
// few MB.
//
// Included: the sets of one deal (balance text, high-water mark, daily counters, statistics doubles
// and analytics counters) into a store on disk in a temporary folder, a read of the balance between
// them as the table's balance refresh does, and a look at the journal's size after every deal.
// Left out: the table scene, drawing and sound (table_deal_bench measures those); the reads are
// served as the store serves them.
//
// Counters: journal_max_mb (largest journal seen), journal_end_mb (its size at the end),
// checkpoints (folds by the store's thread) and sets_per_second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

namespace {

namespace fs = std::filesystem;

class StoreFolder {
public:
    StoreFolder() {
        char pattern[] = "/tmp/cardoria-journal-bench-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
        engine::logging::setSink([](const std::string&) {});
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStorePath(store());
    }
    ~StoreFolder() {
        engine::UserDefault::destroyInstance();
        engine::logging::setSink(nullptr);
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string store() const { return path_ + "/settings.sqlite"; }
    uintmax_t journalBytes() const {
        std::error_code missing;
        uintmax_t size = fs::file_size(store() + "-wal", missing);
        return missing ? 0 : size;
    }

private:
    std::string path_;
};

// One settled deal's worth of sets, as the game makes them.
int playDeal(engine::UserDefault* store, uint64_t deal) {
    const std::string balance = std::to_string(900000000000ull + deal);
    store->setStringForKey("maximum_coins_reached", balance);
    store->setStringForKey("total_chips", balance);
    store->getStringForKey("total_chips");
    store->setIntegerForKey("total_Bet_Placed", int(deal % 100000));
    store->setIntegerForKey("Winning_Coins", int(deal % 70000));
    store->setIntegerForKey("Winning_Score_MilestoneOne", int(deal % 50));
    store->setDoubleForKey("i_games_played", double(deal));
    store->setDoubleForKey("i_games_win", double(deal / 2));
    store->setIntegerForKey("total_games_played", int(deal));
    store->setIntegerForKey("total_games_win", int(deal / 2));
    store->setStringForKey("total_bet_amount", std::to_string(deal * 100));
    store->setStringForKey("total_win_amount", std::to_string(deal * 95));
    store->setStringForKey("last_bet_amt", "100");
    return 12;
}

void BM_JournalUnderFastDeals(benchmark::State& state) {
    const char* override = std::getenv("CARDORIA_JOURNAL_DEALS");
    const uint64_t deals = override ? std::strtoull(override, nullptr, 10) : uint64_t(state.range(0));
    for (auto _ : state) {
        StoreFolder folder;
        engine::UserDefault* store = engine::UserDefault::getInstance();
        uintmax_t largest = 0;
        int64_t sets = 0;
        for (uint64_t deal = 1; deal <= deals; ++deal) {
            sets += playDeal(store, deal);
            largest = std::max(largest, folder.journalBytes());
        }
        const double mb = 1024.0 * 1024.0;
        state.counters["journal_max_mb"] = double(largest) / mb;
        state.counters["journal_end_mb"] = double(folder.journalBytes()) / mb;
        state.counters["checkpoints"] = store->getCheckpointCount();
        state.counters["sets_per_second"] = benchmark::Counter(double(sets), benchmark::Counter::kIsRate);
    }
}
// A long run: half a million deals (six million sets); CARDORIA_JOURNAL_DEALS=N plays N instead.
BENCHMARK(BM_JournalUnderFastDeals)->Arg(500000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
