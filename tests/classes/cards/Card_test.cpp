/*
 * Checks how a card's value and suit become its face image, its counting value and its log name.
 * Values run from 1 for the Ace to 13 for the King; suits are 0 Spades, 1 Hearts, 2 Diamonds and 3
 * Clubs.
 */
#include "cards/Card.h"

#include <gtest/gtest.h>

#include <set>

// The image number is the suit's base plus value minus one, with bases 0 for Clubs, 13 for Spades,
// 26 for Diamonds and 39 for Hearts. The Queen of Hearts gives 39 + 11 = 50. A suit outside 0 to 3
// gives an empty name.
TEST(Card, FaceImageFollowsTheSuitTable) {
    struct Case {
        int value, suit;
        const char* image;
    } cases[] = {
        {12, 1, "card50.png"}, {1, 3, "card0.png"},   {13, 3, "card12.png"}, {1, 0, "card13.png"},
        {13, 0, "card25.png"}, {1, 2, "card26.png"},  {13, 2, "card38.png"}, {1, 1, "card39.png"},
        {13, 1, "card51.png"}, {10, 2, "card35.png"}, {4, -1, ""},           {4, 4, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Card(c.value, c.suit).getImgName(), c.image) << c.value << "/" << c.suit;
    }
}

TEST(Card, EveryCardOfAPackHasItsOwnFace) {
    std::set<std::string> names;
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value) names.insert(Card(value, suit).getImgName());
    ASSERT_EQ(names.size(), 52u);
    for (int n = 0; n < 52; ++n) EXPECT_EQ(names.count("card" + std::to_string(n) + ".png"), 1u) << n;
}

TEST(Card, SettersChangeFieldsButNotTheFace) {
    Card card(12, 1);
    card.setValue(1);
    card.setSuit(3);
    EXPECT_EQ(card.toString(), "Ace of Clubs");
    EXPECT_EQ(card.getImgName(), "card50.png");
}

TEST(Card, CountsWithTheAceLow) {
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {9, 9}, {10, 10}, {11, 10}, {12, 10}, {13, 10}};
    for (const auto& c : cases) EXPECT_EQ(Card(c.first, 0).getCardValueAccordingToCardoriaRules(), c.second);
}

TEST(Card, NamesForTheLog) {
    EXPECT_EQ(Card(12, 1).toString(), "Queen of Hearts");
    EXPECT_EQ(Card(1, 0).toString(), "Ace of Spades");
    EXPECT_EQ(Card(10, 2).toString(), "10 of Diamonds");
    EXPECT_EQ(Card(11, 3).toString(), "Jack of Clubs");
    // A bad suit spoils only its own half of the name.
    EXPECT_EQ(Card(13, 7).toString(), "King of ??");
    EXPECT_EQ(Card(0, 0).getValueAsString(), "??");
    EXPECT_EQ(Card(14, 0).getValueAsString(), "??");
}
