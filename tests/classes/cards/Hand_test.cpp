/*
 * Checks the blackjack total, as a free function over a list of cards and as a method of the hand,
 * and then the hand's handling of its cards. A hand only refers to its cards, so the tests keep
 * them alive elsewhere. Its total is cached and renewed only on request.
 */
#include "cards/Hand.h"

#include <gtest/gtest.h>

#include <memory>

#include "cards/Card.h"

namespace {
// Builds a hand of real cards (suits do not matter to a total).
struct HandOf {
    // Each card has its own heap allocation, so the pointers given to the hand stay valid while
    // the vector grows.
    explicit HandOf(std::initializer_list<int> values) {
        for (int v : values) {
            cards.push_back(std::make_unique<Card>(v, 0));
            hand.addCard(cards.back().get());
        }
    }
    std::vector<std::unique_ptr<Card>> cards;
    Hand hand;
};
}  // namespace

// One Ace counts 11 if the total stays within 21: four Aces and a 7 make 11 + 10 = 21, while Ace,
// 6 and 10 would reach 27 and so make 17.
TEST(BlackjackTotal, CountsOneAceHighOnlyWhileItFits) {
    struct Case {
        std::initializer_list<int> values;
        int total;
    } cases[] = {
        {{1, 13}, 21},                           // blackjack
        {{1, 1}, 12},                            // second Ace low
        {{1, 6}, 17},                            // soft 17
        {{1, 6, 10}, 17},                        // Ace falls back to 1
        {{10, 6, 1, 1}, 18},                     // both Aces low
        {{1, 1, 9}, 21},     {{13, 12, 2}, 22},  // bust
        {{11, 12}, 20},      {{}, 0},           {{1}, 11}, {{1, 1, 1, 1, 7}, 21},
    };
    for (const Case& c : cases) {
        HandOf h(c.values);
        EXPECT_EQ(h.hand.getBlackjackTotal(), c.total);
        EXPECT_EQ(blackjackTotal(h.hand.getCards()), c.total);
    }
}

TEST(BlackjackTotal, SkipsMissingCards) {
    Card ace(1, 0), six(6, 1);
    EXPECT_EQ(blackjackTotal({&ace, nullptr, &six}), 17);
}

TEST(Hand, KeepsOrderAndIgnoresOutOfRange) {
    HandOf h({5, 9, 12});
    Hand& hand = h.hand;
    EXPECT_EQ(hand.getCard(-1), nullptr);
    EXPECT_EQ(hand.getCard(3), nullptr);
    EXPECT_EQ(hand.getCard(2)->getValue(), 12);

    hand.addCard(nullptr);
    // With three cards, index 3 is just past the end; this and the other two calls must change
    // nothing.
    hand.removeCard(3);
    hand.removeCard(-1);
    ASSERT_EQ(hand.getCardCount(), 3);

    hand.removeCard(1);
    ASSERT_EQ(hand.getCardCount(), 2);
    EXPECT_EQ(hand.getCard(0)->getValue(), 5);
    EXPECT_EQ(hand.getCard(1)->getValue(), 12);

    hand.clear();
    EXPECT_EQ(hand.getCardCount(), 0);
    EXPECT_EQ(hand.getCard(0), nullptr);
    EXPECT_EQ(h.cards[1]->getValue(), 9);  // the cards themselves are untouched
}

TEST(Hand, BlackjackValueRefreshesItsCache) {
    HandOf h({1, 6});
    Hand& hand = h.hand;
    EXPECT_EQ(hand.getHandValue(), 0);  // nothing cached before the first total
    EXPECT_EQ(hand.getBlackjackValue(), 17);
    EXPECT_EQ(hand.getHandValue(), 17);
    EXPECT_TRUE(hand.getHasAce());
    EXPECT_EQ(hand.getCachedCardCount(), 2);

    hand.removeCard(0);
    EXPECT_EQ(hand.getHandValue(), 17);  // stale until the next total
    EXPECT_EQ(hand.getBlackjackValue(), 6);
    EXPECT_FALSE(hand.getHasAce());
    EXPECT_EQ(hand.getCachedCardCount(), 1);
}
