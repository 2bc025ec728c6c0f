#pragma once
#include <cstdint>
#include <functional>

#include "common/CoinCountUp.h"

namespace engine {
class Label;
class Layer;
class Ref;
}  // namespace engine

// The table's balance panel: the amount in its well, kept in step with the balance every half
// second, counted up in green after a win or a collected prize, and the buy-chips button beside
// it. Its schedules run on the table ("count_up", "balance_refresh"), so they end with it.
class TableBalancePanel {
public:
    using Tapped = std::function<void(engine::Ref* sender)>;

    // Adds the panel (z 6) to the table; the buy-chips button (tag buyTag) calls buyTapped.
    void build(engine::Layer* table, int buyTag, const Tapped& buyTapped);
    // Prizes collected from the shared popups (milestone, arrears) count the label up, as after a
    // win: the panel hears their credit on the table while it runs.
    void countUpCollectedPrizes();
    // Shows the balance now and refreshes it every half second from then on.
    void startRefresh();
    // Shows the balance (not while a count-up runs); a long amount shrinks the label once.
    void refresh();
    // Counts the label up to the balance by amount in green, with "collectCoins.mp3"; the refresh
    // pauses meanwhile. Nothing for 0 or while a count-up runs.
    void countUp(uint64_t amount);
    // One step of the count-up; its last step turns the label white and restarts the refresh.
    void tick();
    engine::Label* label() const { return label_; }

private:
    engine::Layer* table_ = nullptr;
    engine::Label* label_ = nullptr;  // on the panel
    CoinCountUp counter_;
    bool shrunk_ = false;
    float room_ = 0;  // the width the balance may take on its panel
};
