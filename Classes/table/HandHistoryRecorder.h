#pragma once
#include <functional>

#include "player/DealHistory.h"
#include "player/DealRecord.h"
#include "table/DealObserver.h"

// Listens to the table's deals and keeps each in the hand history: the deal in play is written at
// every step (with the balance after it), the finished or interrupted deal goes to its slot. It knows the
// table only through its DealObserver calls; the balance after a step comes from the balance function it is
// given.
class HandHistoryRecorder : public DealObserver {
public:
    // table: the table kind (1..3). A deal left open by an earlier run is kept as cut off first.
    HandHistoryRecorder(int table, std::function<uint64_t()> balance, engine::UserDefault* store = nullptr);

    void dealBegan(const std::array<uint64_t, kSeatCount>& stakes, uint64_t balance) override;
    void cardDealt(int seat, int hand, const Card& card, bool faceUp) override;
    void holeCardTurned(const Card& card) override;
    void actionTaken(int seat, int hand, int action, uint64_t cost) override;
    void insuranceAnswered(int seat, Offer offer, bool taken, uint64_t cost) override;
    void handSettled(const Settlement& settlement) override;
    void dealEnded(uint64_t balance) override;
    void dealInterrupted(Interruption why, uint64_t refund) override;

    // The deal in play (end Open), or the last one written.
    const DealRecord& current() const { return record_; }
    bool isRecording() const { return open_; }

private:
    DealRecord::HandRecord* hand(int seat, int hand);
    void saveOpen();

    DealHistory history_;
    std::function<uint64_t()> balance_;
    int table_;
    DealRecord record_;
    bool open_ = false;
};
