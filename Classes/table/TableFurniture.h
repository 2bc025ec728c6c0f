#pragma once
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine
class BlackJackUserHand;
class DealerHand;

// The felt of the table and the pieces that stand on it without taking part in the game's
// rules: the felt of the table kind, the bottom panel, the logo, the turn's arrow, the card
// holder with the shoe's top card, the collector with its pile and the chip board.
// Built once when the table opens, in the order they are drawn in.
class TableFurniture {
public:
    engine::Sprite* bottomPanel = nullptr;
    engine::Sprite* arrow = nullptr;            // hidden; fades in and out for as long as it lives
    engine::Sprite* shoeSprite = nullptr;       // every dealt card flies from it
    engine::Sprite* collectorSprite = nullptr;  // every swept card flies to it

    // The felt of that table kind (1 green, 2 blue, 3 red) at z -1, the bottom panel (z 1), the
    // logo (z 0) and the arrow (z 15).
    void buildFelt(engine::Layer* table, int tableKind);
    // The holder and the collector (z 3) with their card backs (z 4), and the chip board (z 2).
    void buildTrays(engine::Layer* table);

    // Where seat 0 (right), 1 (centre) or 2 (left) has its bet circle, and the dealer his cards.
    static engine::Vec2 seatHome(int index);
    static engine::Vec2 dealerHome();
    // Shows the arrow over the hand whose next card goes to position, clear of the other hands.
    void pointArrowAt(const engine::Vec2& position, const std::vector<BlackJackUserHand*>& seats) const;
    // When a seat split or a hand holds more than six cards, every hand and the dealer shrink and
    // gather towards the middle (0.3 s) and the continuation runs when the dealer arrives; else
    // it runs at once.
    static void gatherHands(const std::vector<BlackJackUserHand*>& seats, DealerHand* dealer,
                            const std::function<void()>& continuation);
};
