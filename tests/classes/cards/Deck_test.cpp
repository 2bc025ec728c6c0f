#include "cards/Deck.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "cards/Card.h"
#include "engine/base/Random.h"

namespace {
std::map<std::pair<int, int>, int> countPairs(const Deck& deck) {
    std::map<std::pair<int, int>, int> counts;
    for (int i = 0; i < deck.getCardCount(); ++i)
        ++counts[{deck.getCardAt(i)->getValue(), deck.getCardAt(i)->getSuit()}];
    return counts;
}

bool inPackOrder(const Deck& deck) {
    for (int i = 0; i < deck.getCardCount(); ++i) {
        const Card* card = deck.getCardAt(i);
        if (card->getSuit() != (i % 52) / 13 || card->getValue() != i % 13 + 1) return false;
    }
    return true;
}

class DeckTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::random::seed(20240611);
        Deck::setScriptedCards({});
    }
    void TearDown() override { Deck::setScriptedCards({}); }
};
}  // namespace

TEST_F(DeckTest, NewShoeIsEightPacksInPackOrder) {
    Deck deck;
    ASSERT_EQ(deck.getCardCount(), 416);
    EXPECT_EQ(deck.cardsLeft(), 416);
    EXPECT_TRUE(inPackOrder(deck));
    EXPECT_EQ(deck.getCardAt(0)->toString(), "Ace of Spades");
    EXPECT_EQ(deck.getCardAt(51)->toString(), "King of Clubs");
    EXPECT_EQ(deck.getCardAt(52)->toString(), "Ace of Spades");
    EXPECT_EQ(deck.getCardAt(416), nullptr);
    EXPECT_EQ(deck.getCardAt(-1), nullptr);
    EXPECT_EQ(deck.dealCard(), deck.getCardAt(0));
    EXPECT_EQ(deck.cardsLeft(), 415);
}

TEST_F(DeckTest, ShuffleReordersTheSameCards) {
    Deck deck;
    std::set<Card*> before;
    for (int i = 0; i < 416; ++i) before.insert(deck.getCardAt(i));
    for (int i = 0; i < 30; ++i) deck.dealCard();

    deck.shuffle();

    EXPECT_EQ(deck.cardsLeft(), 416);
    EXPECT_FALSE(inPackOrder(deck));
    std::set<Card*> after;
    for (int i = 0; i < 416; ++i) after.insert(deck.getCardAt(i));
    EXPECT_EQ(before, after);
    auto counts = countPairs(deck);
    EXPECT_EQ(counts.size(), 52u);
    for (const auto& entry : counts)
        EXPECT_EQ(entry.second, 8) << entry.first.first << "/" << entry.first.second;
}

TEST_F(DeckTest, SameSeedSameShoe) {
    Deck first, second;
    engine::random::seed(7);
    first.shuffle();
    engine::random::seed(7);
    second.shuffle();
    for (int i = 0; i < 416; ++i)
        ASSERT_EQ(first.getCardAt(i)->toString(), second.getCardAt(i)->toString()) << i;
}

TEST_F(DeckTest, ReshufflesOnlyAfterHalfTheShoe) {
    Deck deck;
    deck.shuffle();
    for (int i = 0; i < 207; ++i) deck.dealCard();
    Card* expected208th = deck.getCardAt(207);
    EXPECT_EQ(deck.dealCard(), expected208th);
    EXPECT_EQ(deck.cardsLeft(), 208);
    EXPECT_EQ(deck.getCardAt(207), expected208th);  // no reshuffle yet

    std::vector<Card*> order;
    for (int i = 0; i < 416; ++i) order.push_back(deck.getCardAt(i));
    Card* card209 = deck.dealCard();
    EXPECT_EQ(deck.cardsLeft(), 415);
    EXPECT_EQ(card209, deck.getCardAt(0));
    int moved = 0;
    for (int i = 0; i < 416; ++i) moved += order[i] != deck.getCardAt(i);
    EXPECT_GT(moved, 300);  // the whole shoe was reordered, dealt cards included
}

TEST_F(DeckTest, DrawingAWantedCardUsesUpEveryCardLookedAt) {
    struct Case {
        int dealtBefore, rankCode, suit;
        int value, consumed;
    } cases[] = {
        {0, 0, 0, 1, 1},     // the Ace of Spades is on top
        {42, 0, 0, 1, 11},   // the next Ace of Spades (index 52) lies ten cards ahead
        {0, 2, 1, 12, 25},   // Queen of Hearts at index 24
        {0, 5, 3, 5, 44},    // Five of Clubs at index 43
        {0, 1, 2, 11, 37},   // Jack of Diamonds
        {0, 3, 3, 13, 52},   // King of Clubs
        {0, 10, 0, 10, 10},  // pip values pass through
    };
    for (const Case& c : cases) {
        Deck deck;  // pack order
        for (int i = 0; i < c.dealtBefore; ++i) deck.dealCard();
        Card* card = deck.dealCardUsed(c.rankCode, c.suit);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getValue(), c.value) << c.rankCode;
        EXPECT_EQ(card->getSuit(), c.suit) << c.rankCode;
        EXPECT_EQ(deck.getNextCardIndex(), c.dealtBefore + c.consumed) << c.rankCode << "/" << c.suit;
        EXPECT_EQ(deck.getCardAt(deck.getNextCardIndex() - 1), card);
    }
}

TEST_F(DeckTest, DrawingAWantedCardReshufflesAtTheLastCard) {
    Deck deck;  // pack order: a King of Clubs ends every pack
    for (int pack = 0; pack < 7; ++pack) ASSERT_EQ(deck.dealCardUsed(3, 3), deck.getCardAt(52 * pack + 51));
    ASSERT_EQ(deck.getNextCardIndex(), 364);

    // The last King of Clubs sits at index 415, which the scan never reaches: at 415 used the
    // shoe is shuffled and the search starts again from the top.
    Card* card = deck.dealCardUsed(3, 3);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(inPackOrder(deck));
    EXPECT_EQ(card->toString(), "King of Clubs");
    const int used = deck.getNextCardIndex();
    EXPECT_EQ(deck.getCardAt(used - 1), card);
    for (int i = 0; i < used - 1; ++i) EXPECT_NE(deck.getCardAt(i)->toString(), "King of Clubs") << i;
    for (const auto& entry : countPairs(deck)) EXPECT_EQ(entry.second, 8);
}

TEST_F(DeckTest, AnExhaustedShoeStillGivesTheWantedCard) {
    Deck deck;
    // Use the shoe up to 415 with one wanted card matching exactly there, then ask for a card
    // that is not the last one: the scan ends at the shoe's end.
    for (int pack = 0; pack < 7; ++pack) deck.dealCardUsed(3, 3);
    ASSERT_EQ(deck.dealCardUsed(2, 3), deck.getCardAt(414));  // Queen of Clubs, 415 used
    ASSERT_EQ(deck.getNextCardIndex(), 415);
    Card* last = deck.dealCardUsed(0, 0);  // only the King of Clubs is left to look at
    EXPECT_EQ(last, deck.getCardAt(415));
    EXPECT_EQ(deck.cardsLeft(), 0);

    Card* fresh = deck.dealCardUsed(0, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->toString(), "Ace of Spades");
    EXPECT_LT(deck.getNextCardIndex(), 416);
}

TEST_F(DeckTest, ScriptedCardsComeFirstAndKeepTheShoeWhole) {
    Deck deck;
    deck.shuffle();
    Deck::setScriptedCards({{10, 0}, {7, 1}, {1, 2}});
    EXPECT_EQ(deck.dealCard()->toString(), "10 of Spades");
    EXPECT_EQ(deck.dealCard()->toString(), "7 of Hearts");
    EXPECT_EQ(deck.dealCard()->toString(), "Ace of Diamonds");
    EXPECT_EQ(deck.cardsLeft(), 413);
    for (const auto& entry : countPairs(deck)) EXPECT_EQ(entry.second, 8);

    Deck::setScriptedCards({{13, 3}, {13, 3}});
    deck.shuffle();
    EXPECT_TRUE(Deck::getScriptedCards().empty());
}

TEST_F(DeckTest, ScriptedCardsSurviveTheFirstShuffleOfANewShoe) {
    // Cards asked for before the table opens: its new shoe is shuffled once, which is no reshuffle.
    Deck::setScriptedCards({{10, 0}, {7, 1}});
    Deck deck;
    deck.shuffle();
    EXPECT_EQ(deck.dealCard()->toString(), "10 of Spades");
    EXPECT_EQ(deck.dealCard()->toString(), "7 of Hearts");

    // A later shuffle of the same shoe drops them, even before a card was dealt from it.
    Deck::setScriptedCards({{13, 3}});
    Deck second;
    second.shuffle();
    second.shuffle();
    EXPECT_TRUE(Deck::getScriptedCards().empty());
}

TEST_F(DeckTest, ScriptedCardNotInTheShoeIsSkipped) {
    Deck deck;
    deck.shuffle();
    Deck::setScriptedCards({{14, 0}, {2, 1}});
    EXPECT_EQ(deck.dealCard()->toString(), "2 of Hearts");
    EXPECT_TRUE(Deck::getScriptedCards().empty());
    EXPECT_EQ(deck.cardsLeft(), 415);
}

TEST_F(DeckTest, ACardTheShoeDoesNotHoldGivesUpAfterOneFreshShoe) {
    const struct { int rankCode, suit; } missing[] = {{0, 4}, {3, -1}, {20, 0}, {14, 2}};
    for (const auto& c : missing) {
        Deck deck;
        deck.shuffle();
        for (int i = 0; i < 100; ++i) deck.dealCard();
        Card* card = deck.dealCardUsed(c.rankCode, c.suit);
        ASSERT_NE(card, nullptr) << c.rankCode << "/" << c.suit;
        // The rest of this shoe, then one fresh shoe up to its last card.
        EXPECT_EQ(deck.getNextCardIndex(), Deck::kLastCardIndex);
        EXPECT_EQ(deck.getCardAt(Deck::kLastCardIndex - 1), card);
        for (const auto& entry : countPairs(deck)) EXPECT_EQ(entry.second, 8);
    }
}

TEST_F(DeckTest, ADiscardedCardLeavesTheScriptedCardsForTheTable) {
    Deck::setScriptedCards({{1, 0}, {13, 1}});
    Deck deck;
    deck.shuffle();
    Card* discarded = deck.discardCard();
    ASSERT_NE(discarded, nullptr);
    EXPECT_EQ(deck.getNextCardIndex(), 1);
    EXPECT_EQ(deck.dealCard()->toString(), "Ace of Spades");
    EXPECT_EQ(deck.dealCard()->toString(), "King of Hearts");
    Deck::setScriptedCards({});
}
