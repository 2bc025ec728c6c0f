#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class Card;

// Hears the steps of every deal at the table, in the order they happen: a hand history, a coach
// or a fairness count listens here instead of reaching into the scene. Seats are 0..2 (0 the
// player's right), kDealer is the dealer; hand 0 is a seat's first hand, 1 its split hand. Every
// coin a deal moves shows up in one of these calls: the stakes of dealBegan, the cost of an
// action or an insurance answer, the payout of a settled hand, the refund of an interruption.
class DealObserver {
public:
    static constexpr int kDealer = 3;
    static constexpr int kSeatCount = 3;

    enum class Offer { Insurance, EvenMoney };
    enum class Interruption { Home, ChangeTable, BackKey, Exit };

    // What a settled hand brought back.
    struct Settlement {
        int seat = 0;
        int hand = 0;
        int status = 0;                // CardStatus
        uint64_t stake = 0;            // at stake when the result came (doubled after a double)
        uint64_t payout = 0;           // credited to the balance for this result
        uint64_t insurancePayout = 0;  // the first hand's insurance paid out (dealer blackjack)
    };

    virtual ~DealObserver() = default;

    // The cards are about to be dealt: the stake of each seat (0 for a seat not dealt), already
    // taken from the balance, which is what follows.
    virtual void dealBegan(const std::array<uint64_t, kSeatCount>& stakes, uint64_t balance) {
        (void)stakes, (void)balance;
    }
    // A card left the shoe for a hand or the dealer; faceUp false for the dealer's hole card.
    virtual void cardDealt(int seat, int hand, const Card& card, bool faceUp) {
        (void)seat, (void)hand, (void)card, (void)faceUp;
    }
    // The dealer's hole card was turned.
    virtual void holeCardTurned(const Card& card) { (void)card; }
    // The player acted on a hand (the tag of hit, stand, double, split or surrender); cost is what
    // the action took from the balance (the second stake of a double or a split, else 0).
    virtual void actionTaken(int seat, int hand, int action, uint64_t cost) {
        (void)seat, (void)hand, (void)action, (void)cost;
    }
    // The insurance or even-money offer answered for a seat; cost is what taking it took.
    virtual void insuranceAnswered(int seat, Offer offer, bool taken, uint64_t cost) {
        (void)seat, (void)offer, (void)taken, (void)cost;
    }
    // A hand got its final result: a bust or a surrender at once, the others at the settlement.
    virtual void handSettled(const Settlement& settlement) { (void)settlement; }
    // The deal is over; the balance after it.
    virtual void dealEnded(uint64_t balance) { (void)balance; }
    // The table was left with a deal in play or stakes standing; refund is what went back to the
    // balance (the stakes on circles never dealt).
    virtual void dealInterrupted(Interruption why, uint64_t refund) { (void)why, (void)refund; }
};

// The observers of one table, held without owning them. They may be added and removed at any
// time, also from inside one of their calls: a removed observer hears nothing more, not even the
// rest of the call in progress, and one added during a call hears from the next call on.
class DealObservers {
public:
    void add(DealObserver* observer);
    void remove(DealObserver* observer);
    bool empty() const;

    template <class Call>
    void notify(Call&& call) {
        ++depth_;
        const size_t count = list_.size();
        for (size_t i = 0; i < count; ++i)
            if (DealObserver* observer = list_[i]) call(*observer);
        if (--depth_ == 0) compact();
    }

private:
    void compact();
    std::vector<DealObserver*> list_;  // nullptr: removed during a call
    int depth_ = 0;
};
