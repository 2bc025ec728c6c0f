#pragma once
#include <cstdint>

#include "common/CoinCountUp.h"
#include "engine/nodes/Node.h"

namespace engine {
class Label;
}

// The player's coin balance on a screen away from the table (the lobby), in the table's balance
// panel: "currentbalance.png" with the amount in its well, kept inside it however long it grows. It
// follows the balance (refreshed every half second) and counts a collected amount up over a while.
class BalancePanel : public engine::Node {
public:
    static constexpr float kRefreshSeconds = 0.5f;
    static constexpr int kCountUpSteps = 10;

    // nullptr when the panel's image does not load.
    static BalancePanel* create();
    std::string getClassName() const override { return "BalancePanel"; }

    // The last `amount` coins of the balance count up to it over `seconds` (in ten steps).
    void countUp(uint64_t amount, float seconds);
    bool isCountingUp() const { return countUp_.isRunning(); }
    engine::Label* getBalanceLabel() const { return label_; }

protected:
    BalancePanel() = default;
    bool initPanel();
    void refresh();

    engine::Label* label_ = nullptr;  // child of the panel's image
    CoinCountUp countUp_;
};
