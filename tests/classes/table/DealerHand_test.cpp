/*
 * Takes the dealer through a round: the deal of an up card and a hidden hole card, the turn with
 * its draws from a prepared shoe, and the sweep. Cards are added to the hand first and then flown
 * to the table, so the count can run ahead of what is seen. The turn and the sweep report through
 * continuations, and the tests run the clock and check that these fire once, or not at all when
 * the dealer is removed.
 */
#include "table/DealerHand.h"

#include <optional>

#include "TableFixture.h"
#include "engine/nodes/Label.h"
#include "table/DrawCard.h"

using engine::Vec2;

namespace {

class DealerHandTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        dealer = DealerHand::create();
        table->addChild(dealer, 11);
        dealer->setCardPosition(Vec2(512, 600));
    }
    // Deals the up card and, once it landed, the hole card face down, as the table does.
    void dealTwo(Card* up, Card* hole) {
        for (Card* c : {up, hole}) {
            dealer->addCard(c);
            // The last argument keeps the card face down; it is true for the hole card alone,
            // found by comparing pointers, so up and hole must be two different objects.
            dealer->addCardOnCardoriaBoard(c, kCTypeDealer, table->shoe, 18, nullptr, c == hole);
            runFor(0.5);
        }
    }
    // Turns the hole card and waits for the whole turn; the total the continuation got.
    std::optional<int> turn(bool play) {
        // Empty until the continuation runs, which keeps a turn that never reports apart from one
        // that reports 0.
        std::optional<int> reported;
        int calls = 0;
        dealer->openflipCardinDealerHand(
            [&](int total) {
                reported = total;
                ++calls;
            },
            play);
        // The continuation writes to the locals above, so the 4 seconds must cover the longest
        // turn passed in, including its draws.
        runFor(4);
        EXPECT_EQ(calls, 1);
        return reported;
    }

    DealerHand* dealer = nullptr;
};

// One dealer turn. The shoe holds more cards than some turns need, so a draw too many shows up in
// both total and cards; a status of 0 means neither blackjack nor bust.
struct TurnCase {
    const char* name;
    std::vector<std::pair<int, int>> hand;  // (value, suit): up card, hole card
    std::vector<std::pair<int, int>> shoe;  // next cards of the shoe
    bool play;
    int total, cards, status;
};

class DealerTurn : public DealerHandTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(DealerTurn, DrawsToSeventeenAndStandsOnSoftSeventeen) {
    const TurnCase& c = GetParam();
    // The two starting cards do not come from this list, so its first entry is the dealer's third
    // card.
    shoeDeals(c.shoe);
    dealTwo(card(c.hand[0].first, c.hand[0].second), card(c.hand[1].first, c.hand[1].second));
    // An ace and a 5 are a soft 16, so the dealer draws the ace, reaches a soft 17 and leaves the
    // 9 in the shoe. 10 + 2 + 3 = 15 draws again and busts with 24.
    EXPECT_EQ(turn(c.play), c.total);
    EXPECT_EQ(dealer->getCardCount(), c.cards);
    EXPECT_EQ(dealer->getCardSprites().size(), static_cast<size_t>(c.cards));
    EXPECT_EQ(dealer->getStatus(), c.status);
    EXPECT_EQ(dealer->getScoreLabel()->getString(), std::to_string(c.total));
    for (DrawCard* sprite : dealer->getCardSprites()) EXPECT_TRUE(sprite->isFaceShown());
}

INSTANTIATE_TEST_SUITE_P(
    Hands, DealerTurn,
    ::testing::Values(
        TurnCase{"AceSixStands", {{1, 0}, {6, 1}}, {{9, 2}}, true, 17, 2, 0},
        TurnCase{"TenSixDrawsToTwentyOne", {{10, 0}, {6, 1}}, {{5, 2}}, true, 21, 3, 0},
        TurnCase{
            "SoftSixteenDrawsThenStandsOnSoftSeventeen", {{1, 0}, {5, 1}}, {{1, 2}, {9, 3}}, true, 17, 3, 0},
        TurnCase{"DrawsUntilBust", {{10, 0}, {2, 1}}, {{3, 2}, {9, 3}}, true, 24, 4, kCardStatusBust},
        TurnCase{"BlackjackWithoutPlay", {{1, 0}, {13, 1}}, {{5, 2}}, false, 21, 2, kCardStatusBlackjack},
        TurnCase{
            "BlackjackWithPlayDrawsNothing", {{1, 0}, {13, 1}}, {{5, 2}}, true, 21, 2, kCardStatusBlackjack}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DealerHandTest, TheHoleCardsLandingLeavesTheScoreAtTheUpCard) {
    dealTwo(card(9), card(8, 2));
    EXPECT_TRUE(dealer->getScoreBar()->isVisible());
    // The hand already counts the 8, and a score of 17 here would give the hidden card away.
    EXPECT_EQ(dealer->getScoreLabel()->getString(), "9");
    EXPECT_FALSE(dealer->getCardSprites()[1]->isFaceShown());
    // The two cards lie one card width apart, centred on the starting card position.
    const float w = GameManager::sharedGameManager()->getCardWidth();
    const auto sprites = dealer->getCardSprites();
    EXPECT_NEAR(sprites[1]->getPositionX() - sprites[0]->getPositionX(), w, 0.5f);
    // The two half widths cancel out, so the middle between the cards is x = 512.
    EXPECT_NEAR((sprites[0]->getPositionX() + sprites[1]->getPositionX()) / 2, 512 + w / 2 - w / 2, 0.5f);
}

TEST_F(DealerHandTest, UpCardValueCountsAnAceAsEleven) {
    dealer->addCard(card(1));
    EXPECT_EQ(dealer->getShowCardValueInHand(), 11);
    // The up card is the hand's first card, so the ace has to go before the queen can take its
    // place.
    dealer->removeAllOnTable();
    dealer->addCard(card(12));
    EXPECT_EQ(dealer->getShowCardValueInHand(), 10);
}

TEST_F(DealerHandTest, OnlyTheFirstStatusCounts) {
    dealTwo(card(10), card(6));
    // The hand holds only 16: the status is taken as given and not worked out from the cards, and
    // the second call changes neither status nor label.
    dealer->showStatusOfHand(kCardStatusBust);
    dealer->showStatusOfHand(kCardStatusBlackjack);
    EXPECT_EQ(dealer->getStatus(), kCardStatusBust);
    EXPECT_EQ(dealer->getStatusLabel()->getString(), "BUST");
}

TEST_F(DealerHandTest, SurrenderChipsAllEndOnTheHandsChipPlace) {
    const Vec2 target(870, 330);
    // 1550 splits into 1000 + 500 + 50, hence three chips in that order.
    dealer->chipMoveAfterSurrenderTap(1550, target);
    auto chips = dealer->getSurrenderChips();
    ASSERT_EQ(chips.size(), 3u);
    EXPECT_EQ(chips[0]->getImageName(), "chips1000_s.png");
    EXPECT_EQ(chips[1]->getImageName(), "chips500_s.png");
    EXPECT_EQ(chips[2]->getImageName(), "chips50_s.png");
    runFor(0.3);
    for (engine::Sprite* chip : chips) {
        EXPECT_NEAR(chip->getPositionX(), chips[0]->getPositionX(), 0.01f);
        EXPECT_NEAR(chip->getPositionY(), target.y, 0.01f);
    }
    EXPECT_EQ(soundsPlayed("chips_collect.mp3"), 1u);
    // Half of a no-limit stake is capped like every stack, not millions of sprites.
    dealer->removeAllOnTable();
    // In 500000 chips this amount would take 8000 sprites.
    dealer->chipMoveAfterSurrenderTap(4000000000ULL, target);
    EXPECT_EQ(dealer->getSurrenderChips().size(), 16u);
}

TEST_F(DealerHandTest, SweepContinuesAtOnceAndRemovesTheCardsWhenTheyArrive) {
    dealTwo(card(10), card(7));
    int continued = 0;
    dealer->removeAllCardFromTable(table->collector, [&] { ++continued; });
    runFrames(1);
    // The table can go on while the cards are still in the air: the count is zero and the score
    // hidden, but the sprites stay listed until they arrive.
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(dealer->getCardCount(), 0);
    EXPECT_FALSE(dealer->getScoreBar()->isVisible());
    EXPECT_EQ(dealer->getCardSprites().size(), 2u) << "still flying";
    runFor(0.5);
    EXPECT_TRUE(dealer->getCardSprites().empty());
    EXPECT_EQ(continued, 1);
    int cardsOnTable = 0;
    for (engine::Node* child : dealer->getChildren())
        if (dynamic_cast<DrawCard*>(child)) ++cardsOnTable;
    EXPECT_EQ(cardsOnTable, 0);
}

TEST_F(DealerHandTest, ATurnOnAFadingTableNeverReportsAfterTheDealerIsGone) {
    // From 12 the twos lead to 14, 16 and 18, three draws, so the turn is still under way when the
    // dealer is removed after 0.5 s.
    shoeDeals({{2, 0}, {2, 1}, {2, 2}, {2, 3}});
    dealTwo(card(10), card(2));
    int reported = 0;
    dealer->openflipCardinDealerHand([&](int) { ++reported; }, true);
    runFor(0.5);
    dealer->removeFromParent();
    runFor(3);
    EXPECT_EQ(reported, 0);
}

}  // namespace
