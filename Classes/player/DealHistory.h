#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/DealRecord.h"

namespace engine {
class UserDefault;
}

// The last 100 deals in the stored settings, kept across launches. Each finished (or interrupted)
// deal takes the slot of its sequence number, so the 101st deal replaces the first and the store
// never holds more than the slots and the deal in play. The deal in play is written as it goes,
// with the frame's other sets (the stakes taken from the balance commit in the same transaction);
// a finished deal's slot and the clearing of the deal in play are one batch, so a process killed
// at any point leaves either the open deal or the finished one, never both or neither. An open
// deal found on the next start was cut off and is kept as such. A slot that does not read as a
// record is dropped with a log line; nothing here touches the balance. The next sequence number is
// found once by reading the slots and then kept in memory, moved on by every deal this history writes.
class DealHistory {
public:
    static constexpr int kKept = 100;

    // The store given, or the engine's store.
    explicit DealHistory(engine::UserDefault* store = nullptr);

    // The deals kept, oldest first (at most kKept). Damaged slots are deleted, each with a log line.
    std::vector<DealRecord> load();
    // The sequence number the next deal takes: past every deal kept and the deal in play. The first
    // call reads the slots (as load does); later calls answer from memory.
    uint64_t nextSequence();

    // The deal in play, written again at each step.
    void saveOpen(const DealRecord& record);
    // The deal is over (finished or interrupted): into its slot, and the deal in play cleared.
    void saveDone(const DealRecord& record);
    // A deal left open by an earlier run goes to its slot as cut off. Returns whether there was one.
    bool recoverCut();

    static std::string slotKey(uint64_t sequence);

private:
    engine::UserDefault* store() const;
    // Keeps the next sequence past a deal just written, once it is known.
    void wrote(uint64_t sequence);

    engine::UserDefault* store_;
    // The store the next sequence was read from (nullptr: not read yet).
    engine::UserDefault* nextFrom_ = nullptr;
    uint64_t next_ = 0;
};
