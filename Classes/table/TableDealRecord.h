#pragma once
#include <array>
#include <cstdint>

#include "table/DealObserver.h"

class Card;
class UserHand;

// The table's side of the deal record: it tells the observers each step of the deal in play and
// keeps what they are told about each hand (what it put on the table, whether its result was
// told), so that every coin shows up once. The table calls it where the step happens.
class TableDealRecord {
public:
    static constexpr int kSeatCount = DealObserver::kSeatCount;

    void addObserver(DealObserver* observer) { observers_.add(observer); }
    void removeObserver(DealObserver* observer) { observers_.remove(observer); }
    // Between the beginning of a deal and its end or interruption.
    bool inPlay() const { return inPlay_; }

    void began(const std::array<uint64_t, kSeatCount>& stakes, uint64_t balance);
    // Nothing for a null card or a hand below 0.
    void cardDealt(int seat, int hand, const Card* card, bool faceUp);
    void holeCardTurned(const Card* card);
    // A double adds its cost to the hand's stake; a split stakes the second hand with it.
    void actionTaken(int seat, int hand, int action, uint64_t cost);
    void insuranceAnswered(int seat, DealObserver::Offer offer, bool taken, uint64_t cost);
    // The hand's result as it stands (its status, and its amount at stake as the payout), once.
    void handSettled(int seat, int hand, const UserHand& played, uint64_t insurancePayout);
    // handSettled for a hand that just busted; nothing for another.
    void settledIfBust(int seat, int hand, const UserHand& played);
    void ended(uint64_t balance);
    // Told only when a deal was in play or stakes went back.
    void interrupted(DealObserver::Interruption why, uint64_t refund);

private:
    DealObservers observers_;
    std::array<std::array<uint64_t, 2>, kSeatCount> stake_{};
    std::array<std::array<bool, 2>, kSeatCount> told_{};
    bool inPlay_ = false;
};
