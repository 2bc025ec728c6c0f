/*
 * Builds one DealRecord from the table's calls and passes it to DealHistory as the deal goes on.
 * dealBegan opens the record, the card, action, insurance and settlement calls fill it in, and
 * dealEnded or dealInterrupted closes it and saves it as done. The steps share record_; open_
 * tells whether it is still in play, and pending_ tells whether a change waits in memory. Living
 * recorders also stand in one list, so that a single static call can write out whatever waits.
 */
#include "table/HandHistoryRecorder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cards/Card.h"
#include "table/TableButtons.h"

namespace {
// The recorders alive, for writeAllPending (the game thread's only).
std::vector<HandHistoryRecorder*>& alive() {
    // Built on first use, so the list exists before the first recorder adds itself.
    static std::vector<HandHistoryRecorder*> recorders;
    return recorders;
}
}  // namespace

HandHistoryRecorder::HandHistoryRecorder(int table, std::function<uint64_t()> balance,
                                         engine::UserDefault* store)
    : history_(store), balance_(std::move(balance)), table_(table) {
    // Must come before this recorder writes an open deal of its own.
    history_.recoverCut();
    // The slots are read here, as the table opens, rather than in the first deal.
    history_.nextSequence();
    alive().push_back(this);
}

HandHistoryRecorder::~HandHistoryRecorder() {
    std::vector<HandHistoryRecorder*>& recorders = alive();
    // A recorder left in the list after its end would be a dangling pointer for writeAllPending.
    recorders.erase(std::remove(recorders.begin(), recorders.end(), this), recorders.end());
}

void HandHistoryRecorder::writeAllPending() {
    for (HandHistoryRecorder* recorder : alive()) recorder->writePending();
}

void HandHistoryRecorder::writePending() {
    // A closed deal is already saved as done, so a leftover flag must not write it again as open.
    if (pending_ && open_) saveOpen();
    pending_ = false;
}

void HandHistoryRecorder::changed() {
    // Without a wake function nobody has been asked to call writePending, so the step is written
    // now.
    if (!wake_) {
        saveOpen();
        return;
    }
    if (pending_) return;
    // Set before the wake call, so that a wake which runs writePending directly still finds the
    // step waiting.
    pending_ = true;
    wake_();
}

// Returns null with no deal in play or an index out of range. Missing hands are created on the
// way, each starting with the seat's stake. The pointer holds only until the seat's list of hands
// grows.
DealRecord::HandRecord* HandHistoryRecorder::hand(int seat, int hand) {
    if (!open_ || seat < 0 || seat >= kSeatCount || hand < 0 || hand > 1) return nullptr;
    auto& hands = record_.seats[size_t(seat)].hands;
    while (int(hands.size()) <= hand) {
        hands.emplace_back();
        hands.back().stake = record_.seats[size_t(seat)].stake;
    }
    return &hands[size_t(hand)];
}

void HandHistoryRecorder::saveOpen() {
    // The whole record goes out here, so steps that waited are covered by this write too.
    pending_ = false;
    if (balance_) record_.balanceAfter = balance_();
    history_.saveOpen(record_);
}

void HandHistoryRecorder::dealBegan(const std::array<uint64_t, kSeatCount>& stakes, uint64_t balance) {
    record_ = DealRecord{};
    record_.sequence = history_.nextSequence();
    record_.table = table_ >= 1 && table_ <= 3 ? table_ : 1;
    record_.balanceAtStart = balance;
    open_ = true;
    for (int i = 0; i < kSeatCount; ++i) {
        record_.seats[size_t(i)].stake = stakes[size_t(i)];
        // Creates the first hand for staked seats only; a seat with stake 0 keeps an empty list of
        // hands.
        if (stakes[size_t(i)] > 0) hand(i, 0);
    }
    saveOpen();
}

void HandHistoryRecorder::cardDealt(int seat, int handIndex, const Card& card, bool) {
    if (!open_) return;
    const DealRecord::CardCode code{card.getValue(), card.getSuit()};
    if (seat == kDealer)
        record_.dealer.push_back(code);
    else if (DealRecord::HandRecord* played = hand(seat, handIndex))
        played->cards.push_back(code);
    else
        return;
    changed();
}

void HandHistoryRecorder::holeCardTurned(const Card&) {
    // Nothing is written here; the flag goes out with the next write of the record.
    if (open_) record_.holeCardShown = true;
}

// Actions gather as letters in playing order, so two hits and a stand read "HHS". Cases that break
// reach the immediate write at the end, while hit, stand and surrender go through changed().
void HandHistoryRecorder::actionTaken(int seat, int handIndex, int action, uint64_t cost) {
    DealRecord::HandRecord* played = hand(seat, handIndex);
    if (!played) return;
    switch (action) {
        case kHitButton:
            played->actions += 'H';
            changed();
            return;
        case kStandButton:
            played->actions += 'S';
            changed();
            return;
        case kDoubleButton:
            played->actions += 'D';
            played->stake += cost;
            break;
        case kSurrenderButton:
            // Its result, with what it gave back, follows at once.
            played->actions += 'R';
            changed();
            return;
        case kSplitButton: {
            played->actions += 'P';
            // The pair's second card starts the split hand, staked with the first hand's stake.
            DealRecord::HandRecord* split = hand(seat, 1);
            if (!split) break;
            // Fetched again because creating hand 1 may have moved the seat's hands in memory.
            played = hand(seat, 0);
            split->stake = cost;
            if (played->cards.size() >= 2) {
                // The card goes in front of whatever the split hand holds: a pair of eights
                // becomes one eight in each hand.
                split->cards.insert(split->cards.begin(), played->cards[1]);
                played->cards.erase(played->cards.begin() + 1);
            }
            break;
        }
        default:
            return;
    }
    saveOpen();
}

void HandHistoryRecorder::insuranceAnswered(int seat, Offer offer, bool taken, uint64_t cost) {
    if (!open_ || seat < 0 || seat >= kSeatCount) return;
    DealRecord::SeatRecord& record = record_.seats[size_t(seat)];
    record.insurance = offer == Offer::Insurance ? (taken ? 1 : 2) : (taken ? 3 : 4);
    record.insuranceCost = cost;
    saveOpen();
}

void HandHistoryRecorder::handSettled(const Settlement& settlement) {
    DealRecord::HandRecord* played = hand(settlement.seat, settlement.hand);
    if (!played) return;
    played->status = settlement.status;
    played->stake = settlement.stake;
    played->payout = settlement.payout;
    // Added up rather than set, because a seat with two hands is settled once for each.
    record_.seats[size_t(settlement.seat)].insurancePayout += settlement.insurancePayout;
    saveOpen();
}

void HandHistoryRecorder::dealEnded(uint64_t balance) {
    if (!open_) return;
    record_.end = DealRecord::End::Finished;
    record_.balanceAfter = balance;
    open_ = false;
    pending_ = false;
    history_.saveDone(record_);
}

// An open deal keeps all its steps and gains the reason and the refund. Without one, a refund
// above 0 gets a fresh record with its own sequence number and no hands.
void HandHistoryRecorder::dealInterrupted(Interruption why, uint64_t refund) {
    if (!open_) {
        // Stakes standing on circles when the table is left, with no deal in play: they went back.
        if (refund == 0) return;
        record_ = DealRecord{};
        record_.sequence = history_.nextSequence();
        record_.table = table_ >= 1 && table_ <= 3 ? table_ : 1;
    }
    switch (why) {
        case Interruption::Home:
            record_.end = DealRecord::End::Home;
            break;
        case Interruption::ChangeTable:
            record_.end = DealRecord::End::ChangeTable;
            break;
        case Interruption::BackKey:
            record_.end = DealRecord::End::BackKey;
            break;
        case Interruption::Exit:
            record_.end = DealRecord::End::Exit;
            break;
    }
    record_.refund = refund;
    if (balance_) record_.balanceAfter = balance_();
    open_ = false;
    pending_ = false;
    history_.saveDone(record_);
}
