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
// The player (bench/support/TableBench.h) sees the TableView and answers one button. This bench's
// player stands on every hand and declines insurance; other players plug in the same way.
#include <benchmark/benchmark.h>

#include "support/TableBench.h"
#include "table/TableButtons.h"

namespace {

class StandingPlayer : public TablePlayer {
public:
    int chooseAction(const TableView& view) override {
        if (view.offers(kStandButton)) return kStandButton;
        return kDeclineButton;  // the insurance or even-money offer, seat by seat
    }
};

void runDeals(benchmark::State& state, int seats) {
    HeadlessTable table(seats);
    StandingPlayer player;
    int64_t deals = 0;
    for (auto _ : state) {
        if (!table.playOneDeal(player)) {
            state.SkipWithError("the table stopped offering a way to the next deal");
            break;
        }
        ++deals;
    }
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
