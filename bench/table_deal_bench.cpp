// Deals per second through the real table scene on the headless clock, one seat and three seats.
//
// A deal here is everything a player sits through from one stake to the next: the rebet (after the
// first deal; it sweeps the table into the collector and stakes again), the four or eight cards of
// the initial deal flown from the shoe, the insurance offer when an Ace shows, the player's answer
// on every hand, the hole card turned and the dealer's draws, the settlement with its chips and the
// balance count-up. Every animation runs to its end on the virtual clock at 60 frames a second.
// The player answers through GameScene::act, as keys or a coach do: the 0.3 s a finger's tap waits
// before its handler are left out. Nothing is drawn (no renderer), and sounds go to the recording
// backend.
//
// Besides the rates, every run reports per deal (after 100 deals of warm-up): frames, commits of
// the stored settings, their gets and the gets that read the file, file-system stats of the
// content lookups, allocations through operator new, and user and kernel CPU microseconds.
//
// BM_PlainRules*: the same standing player's deals with the plain rule classes alone (the limit).
//
// The player (bench/support/TableBench.h) sees the TableView and answers one button. This bench's
// player stands on every hand and declines insurance; other players plug in the same way.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "cards/Card.h"
#include "cards/Deck.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "support/TableBench.h"
#include "table/HandLedger.h"
#include "table/HandRules.h"
#include "table/HandTypes.h"
#include "table/TableButtons.h"

using namespace engine;

// Every allocation of the program through operator new is counted (SQLite's and SDL's own mallocs
// are not).
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replaced operator new above allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

class StandingPlayer : public TablePlayer {
public:
    int chooseAction(const TableView& view) override {
        if (view.offers(kStandButton)) return kStandButton;
        return kDeclineButton;  // the insurance or even-money offer, seat by seat
    }
};

// What the process has spent so far: frames run, stored-settings commits and reads, file checks,
// allocations and CPU seconds (user and kernel).
struct Spent {
    double frames, commits, gets, fileReads, fileChecks, allocations, userSeconds, kernelSeconds;
    static Spent now() {
        const UserDefault::Counts store = UserDefault::getInstance()->getCounts();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return {double(Director::getInstance()->getTotalFrames()),
                double(store.commits),
                double(store.gets),
                double(store.fileReads),
                double(FileUtils::getInstance()->getFileChecks()),
                double(g_allocations.load()),
                double(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6,
                double(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6};
    }
};

void runDeals(benchmark::State& state, int seats) {
    HeadlessTable table(seats);
    StandingPlayer player;
    int64_t deals = 0;
    // Warm-up, not counted: the first deals load the card faces, chips and labels they meet.
    for (int deal = 0; deal < 100; ++deal) table.playOneDeal(player);
    const Spent before = Spent::now();
    for (auto _ : state) {
        if (!table.playOneDeal(player)) {
            state.SkipWithError("the table stopped offering a way to the next deal");
            break;
        }
        ++deals;
    }
    const Spent after = Spent::now();
    state.counters["deals_per_second"] = benchmark::Counter(double(deals), benchmark::Counter::kIsRate);
    state.counters["seat_deals_per_second"] =
        benchmark::Counter(double(deals * seats), benchmark::Counter::kIsRate);
    // Per deal.
    const double per = deals > 0 ? 1.0 / double(deals) : 0;
    state.counters["frames"] = (after.frames - before.frames) * per;
    state.counters["commits"] = (after.commits - before.commits) * per;
    state.counters["gets"] = (after.gets - before.gets) * per;
    state.counters["file_reads"] = (after.fileReads - before.fileReads) * per;
    state.counters["stats"] = (after.fileChecks - before.fileChecks) * per;
    state.counters["allocs"] = (after.allocations - before.allocations) * per;
    state.counters["user_us"] = (after.userSeconds - before.userSeconds) * per * 1e6;
    state.counters["kernel_us"] = (after.kernelSeconds - before.kernelSeconds) * per * 1e6;
    // The decoded pictures the table holds after its deals (card faces, chips, felt, labels).
    state.counters["texture_mib"] =
        double(TextureCache::getInstance()->getTextureBytes()) / (1024.0 * 1024.0);
}

// The same player's deals with the plain rule classes alone (Deck, HandRules, HandLedger), no
// scene, no frames, no store: the limit the scene's cost is measured against. One seat stands on
// its two cards, the dealer draws to 17 (soft 17 stands), the ledger settles the stake; the
// balance is a plain number.
int totalOf(const std::vector<Card*>& cards) {
    int total = 0;
    bool ace = false;
    for (const Card* card : cards) {
        total += card->getCardValueAccordingToCardoriaRules();
        ace = ace || card->getValue() == 1;
    }
    return ace && total + 10 <= 21 ? total + 10 : total;
}

void runPlainRules(benchmark::State& state, int seats) {
    random::seed(5);
    Deck shoe;
    shoe.shuffle();
    std::vector<HandLedger> ledgers(seats);
    std::vector<std::vector<Card*>> hands(seats);
    std::vector<Card*> dealer;
    uint64_t balance = 900000000000ull;
    int64_t deals = 0;
    for (auto _ : state) {
        for (int seat = 0; seat < seats; ++seat) {
            ledgers[seat].reset(true);
            ledgers[seat].stake = ledgers[seat].atStake = 100;
            balance -= 100;
            hands[seat].clear();
        }
        dealer.clear();
        for (int pass = 0; pass < 2; ++pass) {
            for (int seat = 0; seat < seats; ++seat) hands[seat].push_back(shoe.dealCard());
            dealer.push_back(shoe.dealCard());
        }
        const bool dealerBlackjack = totalOf(dealer) == 21;
        while (!dealerBlackjack && totalOf(dealer) < 17) dealer.push_back(shoe.dealCard());
        const int dealerTotal = totalOf(dealer);
        const int dealerStatus = dealerBlackjack ? kCardStatusBlackjack : 0;
        for (int seat = 0; seat < seats; ++seat) {
            HandLedger& ledger = ledgers[seat];
            const int total = totalOf(hands[seat]);
            if (total == 21) {
                ledger.applyStatus(kCardStatusBlackjack);
                balance += ledger.payBlackjack(dealerStatus, dealerTotal).credit;
            } else {
                balance +=
                    ledger.applyStatus(HandRules::compareWithDealer(total, dealerTotal, dealerStatus)).credit;
            }
        }
        ++deals;
    }
    benchmark::DoNotOptimize(balance);
    state.counters["deals_per_second"] = benchmark::Counter(double(deals), benchmark::Counter::kIsRate);
    state.counters["seat_deals_per_second"] =
        benchmark::Counter(double(deals * seats), benchmark::Counter::kIsRate);
}

}  // namespace

static void BM_DealOneSeat(benchmark::State& state) {
    runDeals(state, 1);
}
BENCHMARK(BM_DealOneSeat)->Unit(benchmark::kMillisecond);

static void BM_DealThreeSeats(benchmark::State& state) {
    runDeals(state, 3);
}
BENCHMARK(BM_DealThreeSeats)->Unit(benchmark::kMillisecond);

static void BM_PlainRulesOneSeat(benchmark::State& state) {
    runPlainRules(state, 1);
}
BENCHMARK(BM_PlainRulesOneSeat);

static void BM_PlainRulesThreeSeats(benchmark::State& state) {
    runPlainRules(state, 3);
}
BENCHMARK(BM_PlainRulesThreeSeats);
