#include "common/CoinCountUp.h"

bool CoinCountUp::start(uint64_t balance, uint64_t amount) {
    running_ = false;
    if (amount == 0 || amount > balance) return false;
    target_ = balance;
    displayed_ = balance - amount;
    step_ = amount / 10;
    if (step_ == 0) step_ = 1;  // 1 to 9 coins would never arrive with a step of 0
    running_ = true;
    return true;
}

bool CoinCountUp::tick() {
    if (!running_) return true;
    // Added without wrapping: the step can never carry the count past the balance.
    if (target_ - displayed_ <= step_) {
        displayed_ = target_;
        running_ = false;
        return true;
    }
    displayed_ += step_;
    return false;
}
