// The fairness of the deal, measured through the real table scene on the headless clock: a
// basic-strategy player (Classes/table/BasicStrategy) plays seat-deal after seat-deal through
// GameScene::act, reading GameScene::view, and a DealObserver counts what every deal moved.
//
// One process plays one stream of deals from its own --seed and prints its sums as one JSON
// object; bench/fairness.py starts one process per core and adds them up (returns with their 95 %
// interval, naturals, the dealer's busts by up card, biasing windows).
//
//   fairness_run [--player game|casino] [--even-money] [--seats N] [--seat-deals N] [--seed S]
//                [--stake COINS] [--tuning 0|40|built-in] [--repeat-every SEAT_DEALS]
//                [--windows A,B,...] [--data-dir DIR]
//
// --player game plays the table's rules fully (split Aces hit when the chart says so, split hands
// surrender where the chart says so); casino plays as a standard casino allows (split Aces take
// one card and stand, no surrender after a split). Insurance is always declined; even money is
// declined too unless --even-money. --tuning sets the biasing: 0 (off, the level before any
// configuration), 40, or built-in (a configuration without the tuning key: 10000). With
// --repeat-every K the player is a new non-buyer again every K seat-deals (the biasing counters
// start over), and --windows counts the seat-deals of each repetition in windows ending at A, B, ...
// SIGTERM or SIGINT ends the run after the deal in play; what was counted is printed as usual.
#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "services/ServerData.h"
#include "support/TableBench.h"
#include "table/BasicStrategy.h"
#include "table/BlackJackUserHand.h"
#include "table/DealObserver.h"
#include "table/GameScene.h"
#include "table/HandTypes.h"
#include "table/TableButtons.h"

namespace {

// Set by SIGTERM or SIGINT: the run stops after the deal in play and prints what it counted.
volatile sig_atomic_t g_stopping = 0;
void stopSoon(int) {
    g_stopping = 1;
}

struct Options {
    bool casino = false;
    bool evenMoney = false;
    int seats = 1;
    long long seatDeals = 100000;
    unsigned seed = 1;
    uint64_t stake = 100;
    std::string tuning = "0";
    long long repeatEvery = 0;
    std::vector<long long> windows;
    std::string dataDir;
};

// Plays the chart through the buttons the table offers.
class BasicStrategyPlayer : public TablePlayer {
public:
    explicit BasicStrategyPlayer(const Options& options) : options_(options) {}

    int chooseAction(const TableView& view) override {
        if (view.offers(kEvenMoneyButton)) return options_.evenMoney ? kEvenMoneyButton : kDeclineButton;
        if (view.offers(kInsuranceButton)) return kDeclineButton;
        const TableView::HandView* hand = view.current();
        if (hand == nullptr) return fallback(view, BasicStrategy::Action::Stand);
        const TableView::SeatView& seat = view.seats[view.currentSeat];
        const bool split = seat.hands.size() > 1;
        const bool splitAces = split && !seat.hands[0].cards.empty() && !seat.hands[1].cards.empty() &&
                               seat.hands[0].cards[0].value == 1 && seat.hands[1].cards[0].value == 1;
        // A standard casino: split Aces take one card and stand.
        if (options_.casino && splitAces) return fallback(view, BasicStrategy::Action::Stand);
        std::vector<int> values;
        for (const TableView::CardView& card : hand->cards) values.push_back(card.value);
        const bool canSurrender = view.offers(kSurrenderButton) && !(options_.casino && split);
        const auto chartHand = BasicStrategy::Hand::fromCards(values, view.offers(kDoubleButton),
                                                              view.offers(kSplitButton), canSurrender);
        return fallback(view, BasicStrategy::bestAction(chartHand, view.dealerUpCard.value));
    }

private:
    static int tagOf(BasicStrategy::Action action) {
        switch (action) {
            case BasicStrategy::Action::Hit:
                return kHitButton;
            case BasicStrategy::Action::Stand:
                return kStandButton;
            case BasicStrategy::Action::Double:
                return kDoubleButton;
            case BasicStrategy::Action::Split:
                return kSplitButton;
            case BasicStrategy::Action::Surrender:
                return kSurrenderButton;
        }
        return kStandButton;
    }
    // The chart's button when offered; otherwise stand (and the table says what it offered).
    int fallback(const TableView& view, BasicStrategy::Action action) {
        const int tag = tagOf(action);
        if (view.offers(tag)) return tag;
        ++refused_;
        return view.offers(kStandButton) ? kStandButton : view.offered.front();
    }

public:
    long long refused_ = 0;

private:
    const Options& options_;
};

int blackjackTotal(const std::vector<int>& values) {
    int total = 0;
    bool ace = false;
    for (int value : values) {
        total += value > 10 ? 10 : value;
        ace = ace || value == 1;
    }
    return ace && total + 10 <= 21 ? total + 10 : total;
}

// Counts what every deal moved, seat by seat, and what the dealer did.
class FairnessCount : public DealObserver {
public:
    FairnessCount(const Options& options, GameScene*& table) : options_(options), table_(table) {}

    void dealBegan(const std::array<uint64_t, kSeatCount>& stakes, uint64_t balance) override {
        active_ = true;
        stakes_ = stakes;
        startBalance_ = balance;
        for (int seat = 0; seat < kSeatCount; ++seat) {
            startBalance_ += stakes[seat];
            net_[seat] = -double(stakes[seat]);
            natural_[seat] = false;
        }
        dealer_.clear();
        holeTurned_ = false;
        handStood_ = false;
    }
    void cardDealt(int seat, int, const Card& card, bool) override {
        if (!active_) return;
        if (seat == kDealer) dealer_.push_back(card.getValue());
    }
    void holeCardTurned(const Card&) override { holeTurned_ = true; }
    void actionTaken(int seat, int, int, uint64_t cost) override {
        if (active_) net_[seat] -= double(cost);
    }
    void insuranceAnswered(int seat, Offer offer, bool taken, uint64_t cost) override {
        if (!active_) return;
        net_[seat] -= double(cost);
        if (offer == Offer::EvenMoney) {
            ++evenMoneyOffers_;
            if (taken) ++evenMoneyTaken_;
        }
    }
    void handSettled(const Settlement& settlement) override {
        if (!active_) return;
        net_[settlement.seat] += double(settlement.payout + settlement.insurancePayout);
        if (settlement.hand == 0 && settlement.status == kCardStatusBlackjack)
            natural_[settlement.seat] = true;
        if (settlement.status == kCardStatusWin || settlement.status == kCardStatusLose ||
            settlement.status == kCardStatusPush)
            handStood_ = true;
    }
    void dealEnded(uint64_t balance) override {
        if (!active_) return;
        active_ = false;
        double dealNet = 0;
        double dealReturn = 0;
        for (int seat = 0; seat < kSeatCount; ++seat) {
            if (stakes_[seat] == 0) continue;
            ++seatDeals_;
            const double r = net_[seat] / double(stakes_[seat]);
            sum_ += r;
            sumSquares_ += r * r;
            dealNet += net_[seat];
            dealReturn += r;
            if (natural_[seat]) ++naturals_;
            countWindow(seat, r);
        }
        ++deals_;
        dealSum_ += dealReturn;
        dealSumSquares_ += dealReturn * dealReturn;
        // Every coin the deal moved is in the calls above.
        if (double(balance) - double(startBalance_) != dealNet) ++mismatches_;
        if (dealer_.size() >= 2) {
            const int up = dealer_[0] > 10 ? 10 : dealer_[0];
            ++upCards_[up];
            const bool dealerBlackjack = blackjackTotal({dealer_[0], dealer_[1]}) == 21;
            if (dealerBlackjack) {
                ++dealerBlackjacks_[up];
            } else if (holeTurned_ && handStood_) {
                ++playedOut_[up];
                if (blackjackTotal(dealer_) > 21) ++busts_[up];
            }
        }
    }

    void newPlayer() { windowSeatDeal_ = 0; }

    void print(double seconds) const {
        std::printf("{\"deals\": %lld, \"seat_deals\": %lld, \"sum\": %.17g, \"sum_squares\": %.17g, ",
                    deals_, seatDeals_, sum_, sumSquares_);
        std::printf("\"deal_sum\": %.17g, \"deal_sum_squares\": %.17g, \"naturals\": %lld, ", dealSum_,
                    dealSumSquares_, naturals_);
        std::printf("\"mismatches\": %lld, \"even_money_offers\": %lld, \"even_money_taken\": %lld, ",
                    mismatches_, evenMoneyOffers_, evenMoneyTaken_);
        auto list = [](const char* name, const std::array<long long, 11>& values) {
            std::printf("\"%s\": [", name);
            for (int i = 1; i <= 10; ++i) std::printf("%s%lld", i > 1 ? ", " : "", values[i]);
            std::printf("], ");
        };
        list("up_cards", upCards_);
        list("dealer_blackjacks", dealerBlackjacks_);
        list("played_out", playedOut_);
        list("busts", busts_);
        std::printf("\"windows\": [");
        for (size_t w = 0; w < windows_.size(); ++w)
            std::printf(
                "%s{\"end\": %lld, \"seat_deals\": %lld, \"biased\": %lld, \"sum\": %.17g, "
                "\"sum_squares\": %.17g}",
                w ? ", " : "", options_.windows[w], windows_[w].seatDeals, windows_[w].biased,
                windows_[w].sum, windows_[w].sumSquares);
        std::printf("], \"seconds\": %.3f, \"seed\": %u, \"seats\": %d}\n", seconds, options_.seed,
                    options_.seats);
    }

    long long seatDeals() const { return seatDeals_; }

private:
    struct Window {
        long long seatDeals = 0, biased = 0;
        double sum = 0, sumSquares = 0;
    };
    void countWindow(int seat, double r) {
        if (options_.windows.empty()) return;
        if (windows_.empty()) windows_.resize(options_.windows.size());
        const long long index = ++windowSeatDeal_;  // 1 for the new player's first seat-deal
        long long start = 0;
        for (size_t w = 0; w < options_.windows.size(); ++w) {
            if (index > start && index <= options_.windows[w]) {
                Window& window = windows_[w];
                ++window.seatDeals;
                if (table_->getSeat(seat)->getBiasFlag()) ++window.biased;
                window.sum += r;
                window.sumSquares += r * r;
            }
            start = options_.windows[w];
        }
    }

    const Options& options_;
    GameScene*& table_;
    bool active_ = false;
    std::array<uint64_t, kSeatCount> stakes_{};
    uint64_t startBalance_ = 0;
    std::array<double, kSeatCount> net_{};
    std::array<bool, kSeatCount> natural_{};
    std::vector<int> dealer_;
    bool holeTurned_ = false, handStood_ = false;
    long long deals_ = 0, seatDeals_ = 0, naturals_ = 0, mismatches_ = 0;
    long long evenMoneyOffers_ = 0, evenMoneyTaken_ = 0;
    double sum_ = 0, sumSquares_ = 0, dealSum_ = 0, dealSumSquares_ = 0;
    std::array<long long, 11> upCards_{}, dealerBlackjacks_{}, playedOut_{}, busts_{};
    std::vector<Window> windows_;
    long long windowSeatDeal_ = 0;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "fairness_run: %s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--player") {
            const std::string player = value("--player");
            if (player != "game" && player != "casino") return false;
            options.casino = player == "casino";
        } else if (arg == "--even-money") {
            options.evenMoney = true;
        } else if (arg == "--seats") {
            options.seats = std::atoi(value("--seats"));
        } else if (arg == "--seat-deals") {
            options.seatDeals = std::atoll(value("--seat-deals"));
        } else if (arg == "--seed") {
            options.seed = unsigned(std::strtoul(value("--seed"), nullptr, 10));
        } else if (arg == "--stake") {
            options.stake = std::strtoull(value("--stake"), nullptr, 10);
        } else if (arg == "--tuning") {
            options.tuning = value("--tuning");
        } else if (arg == "--repeat-every") {
            options.repeatEvery = std::atoll(value("--repeat-every"));
        } else if (arg == "--windows") {
            std::string list = value("--windows");
            for (size_t at = 0; at < list.size();) {
                size_t comma = list.find(',', at);
                if (comma == std::string::npos) comma = list.size();
                options.windows.push_back(std::atoll(list.substr(at, comma - at).c_str()));
                at = comma + 1;
            }
        } else if (arg == "--data-dir") {
            options.dataDir = value("--data-dir");
        } else {
            return false;
        }
    }
    return options.seats >= 1 && options.seats <= 3 && options.seatDeals > 0 && options.stake > 0 &&
           (options.tuning == "0" || options.tuning == "40" || options.tuning == "built-in");
}

// The biasing of a new non-buyer at the chosen tuning level: "built-in" is what a configuration
// answer without the tuning key leaves (10000).
void setBiasing(const Options& options) {
    ServerData* server = ServerData::getInstance();
    if (options.tuning == "built-in") {
        if (!server->applyConfigurationText("[{}]"))
            std::fprintf(stderr, "fairness_run: the configuration was refused\n");
    } else {
        server->setserver_machine_tunning_level(uint64_t(std::atoll(options.tuning.c_str())));
    }
    server->setbiasedGamesPlayed(0);
    server->setbuyerBiasedGamesPlayed(0);
    server->setloyalBiasedGamesPlayed(0);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: fairness_run [--player game|casino] [--even-money] [--seats 1..3] [--seat-deals N] "
            "[--seed S] [--stake COINS] [--tuning 0|40|built-in] [--repeat-every N] [--windows A,B] "
            "[--data-dir DIR]\n");
        return 2;
    }
    GameScene* table = nullptr;
    BasicStrategyPlayer player(options);
    FairnessCount count(options, table);
    const auto started = std::chrono::steady_clock::now();
    HeadlessTable::Options setup;
    setup.seats = options.seats;
    setup.seed = options.seed;
    setup.stake = options.stake;
    // Below the rich player's 50,000,000, where biasing switches itself off, and far from running dry.
    setup.balance = 40000000;
    setup.dataDir = options.dataDir;
    setup.beforeFirstDeal = [&](GameScene* scene) {
        table = scene;
        scene->addDealObserver(&count);
        setBiasing(options);
    };
    HeadlessTable headless(setup);
    long long sinceNewPlayer = 0;
    signal(SIGTERM, stopSoon);
    signal(SIGINT, stopSoon);
    while (count.seatDeals() < options.seatDeals && !g_stopping) {
        const long long before = count.seatDeals();
        if (!headless.playOneDeal(player)) {
            std::fprintf(stderr, "fairness_run: the table stopped offering a way on\n");
            return 1;
        }
        sinceNewPlayer += count.seatDeals() - before;
        if (options.repeatEvery > 0 && sinceNewPlayer >= options.repeatEvery) {
            sinceNewPlayer = 0;
            count.newPlayer();
            setBiasing(options);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    count.print(seconds);
    if (player.refused_ > 0)
        std::fprintf(stderr, "fairness_run: %lld chart actions not offered\n", player.refused_);
    table->removeDealObserver(&count);
    return 0;
}
