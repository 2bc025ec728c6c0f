/*
 * Keeps a ledger of stakes and told results by seat and hand, and passes the steps of a deal on to
 * the observers. began comes first, since it resets the ledger that actionTaken changes and
 * handSettled reads; ended or interrupted closes the deal. The ledger and the in-play flag change
 * before the observers are notified, so an observer that asks inPlay gets the new answer.
 */
#include "table/TableDealRecord.h"

#include "table/HandTypes.h"
#include "table/TableButtons.h"
#include "table/UserHand.h"

namespace {
// Guards the indices of stake_ and told_: hand 0 is a seat's first hand, hand 1 its split one.
bool validHand(int seat, int hand) {
    return seat >= 0 && seat < TableDealRecord::kSeatCount && (hand == 0 || hand == 1);
}
}  // namespace

void TableDealRecord::began(const std::array<uint64_t, kSeatCount>& stakes, uint64_t balance) {
    told_ = {};
    for (int i = 0; i < kSeatCount; ++i) stake_[size_t(i)] = {stakes[size_t(i)], 0};
    inPlay_ = true;
    observers_.notify([&](DealObserver& o) { o.dealBegan(stakes, balance); });
}

void TableDealRecord::cardDealt(int seat, int hand, const Card* card, bool faceUp) {
    if (!card || hand < 0) return;
    observers_.notify([&](DealObserver& o) { o.cardDealt(seat, hand, *card, faceUp); });
}

void TableDealRecord::holeCardTurned(const Card* card) {
    if (card) observers_.notify([card](DealObserver& o) { o.holeCardTurned(*card); });
}

void TableDealRecord::actionTaken(int seat, int hand, int action, uint64_t cost) {
    if (validHand(seat, hand)) {
        // A stake of 100 doubled for 100 becomes 200; a split for 100 leaves hand 0 at 100 and
        // sets hand 1 to 100.
        if (action == kDoubleButton) stake_[size_t(seat)][size_t(hand)] += cost;
        if (action == kSplitButton) stake_[size_t(seat)][1] = cost;
    }
    observers_.notify([&](DealObserver& o) { o.actionTaken(seat, hand, action, cost); });
}

void TableDealRecord::insuranceAnswered(int seat, DealObserver::Offer offer, bool taken, uint64_t cost) {
    observers_.notify([&](DealObserver& o) { o.insuranceAnswered(seat, offer, taken, cost); });
}

void TableDealRecord::handSettled(int seat, int hand, const UserHand& played, uint64_t insurancePayout) {
    if (!validHand(seat, hand) || told_[size_t(seat)][size_t(hand)]) return;
    // A bust already told through settledIfBust is skipped when the same hand is settled again
    // later in the deal.
    told_[size_t(seat)][size_t(hand)] = true;
    DealObserver::Settlement settlement;
    settlement.seat = seat;
    settlement.hand = hand;
    settlement.status = played.getStatus();
    settlement.stake = stake_[size_t(seat)][size_t(hand)];
    // After its result a hand's amount at stake is what it paid back.
    settlement.payout = played.getTotalAmountOfBet();
    settlement.insurancePayout = insurancePayout;
    observers_.notify([&settlement](DealObserver& o) { o.handSettled(settlement); });
}

void TableDealRecord::settledIfBust(int seat, int hand, const UserHand& played) {
    if (played.getStatus() == kCardStatusBust) handSettled(seat, hand, played, 0);
}

void TableDealRecord::ended(uint64_t balance) {
    inPlay_ = false;
    observers_.notify([balance](DealObserver& o) { o.dealEnded(balance); });
}

void TableDealRecord::interrupted(DealObserver::Interruption why, uint64_t refund) {
    // Stakes returned before a deal are still told: with no deal in play, a refund of 50 passes
    // and a refund of 0 does not.
    if (!inPlay_ && refund == 0) return;
    inPlay_ = false;
    observers_.notify([why, refund](DealObserver& o) { o.dealInterrupted(why, refund); });
}
