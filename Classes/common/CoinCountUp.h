#pragma once
#include <cstdint>

// The count-up of the balance label after a payout: from (balance - amount) to the balance in
// steps of a tenth of the amount, one step per tick. An amount below 10 still ends on the
// balance: its step is one coin.
class CoinCountUp {
public:
    // False (and nothing to count) for an amount of 0 or one larger than the balance.
    bool start(uint64_t balance, uint64_t amount);
    // One step; returns true when the count has reached the balance (and stops).
    bool tick();
    bool isRunning() const { return running_; }
    uint64_t getDisplayed() const { return displayed_; }
    uint64_t getStep() const { return step_; }
    uint64_t getTarget() const { return target_; }

private:
    uint64_t displayed_ = 0;
    uint64_t step_ = 0;
    uint64_t target_ = 0;
    bool running_ = false;
};
