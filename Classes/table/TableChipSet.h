#pragma once
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine
class BlackJackChip;
class BlackJackUserHand;

// The four chips of the table on the bottom panel: the one tapped is selected (its value stakes a
// tapped circle), one dragged onto a bet circle stakes that circle, and the circle under a dragged
// chip glows. Shown and touchable only while stakes are placed.
class TableChipSet {
public:
    // Four chips in a rising row on the bottom panel (z 5), the table's largest on the left;
    // chip 1, the smallest, is selected.
    void build(engine::Layer* table, const engine::Sprite* bottomPanel);
    const std::vector<BlackJackChip*>& chips() const { return chips_; }
    void setShown(bool shown);
    // A chip tapped: its value becomes the selected chip value and the others stop pulsing.
    void select(BlackJackChip* chip);
    // A chip dropped at location (world space): the first seat whose bet circle is there takes it.
    void drop(BlackJackChip* chip, const engine::Vec2& location,
              const std::vector<BlackJackUserHand*>& seats);
    // A chip dragged over location: only the first circle under it glows.
    static void hover(const engine::Vec2& location, const std::vector<BlackJackUserHand*>& seats);

private:
    std::vector<BlackJackChip*> chips_;  // children of the table
};
