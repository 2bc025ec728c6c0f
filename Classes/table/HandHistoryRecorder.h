#pragma once
#include <functional>

#include "player/DealHistory.h"
#include "player/DealRecord.h"
#include "table/DealObserver.h"

// Listens to the table's deals and keeps each in the hand history: the deal in play is written at
// every step (with the balance after it), the finished or interrupted deal goes to its slot. It knows the
// table only through its DealObserver calls; the balance after a step comes from the balance function it is
// given.
//
// With deferred writes on (the table's way), the steps that move no coins (a card dealt, a hit, a stand,
// a surrender before its result) are kept in memory and written together when the owner calls
// writePending, which it is asked to do through the wake function; every step that moves coins (the
// stakes, a double, a split, an insurance answer, a result) and the deal's end write at once, with what
// waited. A kill thus loses at most the cards and plain actions of that short wait from the deal listed
// as cut off, never the deal itself, a coin, or the balance after it.
class HandHistoryRecorder : public DealObserver {
public:
    // table: the table kind (1..3). A deal left open by an earlier run is kept as cut off first.
    HandHistoryRecorder(int table, std::function<uint64_t()> balance, engine::UserDefault* store = nullptr);
    ~HandHistoryRecorder() override;
    HandHistoryRecorder(const HandHistoryRecorder&) = delete;
    HandHistoryRecorder& operator=(const HandHistoryRecorder&) = delete;

    // Defers the steps that move no coins; wake is called once when the first of them waits (nullptr:
    // every step is written at once, as at first).
    void deferWrites(std::function<void()> wake) { wake_ = std::move(wake); }
    // Writes the deal in play if a step waits to be written.
    void writePending();
    bool hasPending() const { return pending_; }
    // writePending for every recorder alive (the game goes to the background and may be killed there).
    static void writeAllPending();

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
    // A step that moves no coins: written at once, or kept for writePending when writes are deferred.
    void changed();

    DealHistory history_;
    std::function<uint64_t()> balance_;
    int table_;
    DealRecord record_;
    bool open_ = false;
    bool pending_ = false;
    std::function<void()> wake_;
};
