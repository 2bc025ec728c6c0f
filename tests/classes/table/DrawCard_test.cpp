/*
 * Follows single card sprites through their animations: the flight from the shoe, the turn of a
 * hole card and the sweep to the collector. Each animation ends in a continuation, and the tests
 * step the clock to just before and just after the moments when the image changes or the
 * continuation is due.
 */
#include "table/DrawCard.h"

#include "TableFixture.h"

using engine::Vec2;

namespace {

class DrawCardTest : public TableFixture {};

TEST_F(DrawCardTest, FliesFromTheShoeAndLandsOnceHalfACardRightOfItsPlace) {
    DrawCard* card = DrawCard::create("card5.png", kCTypeFirstHand, Vec2(400, 300), false, table->shoe);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPosition(), table->shoe->getPosition());
    EXPECT_FLOAT_EQ(card->getRotation(), 30.0f);
    EXPECT_EQ(card->getImageName(), "card_back.png");
    int landed = 0;
    card->setResponseCallBack([&] { ++landed; });
    table->addChild(card);
    runFor(0.15);
    EXPECT_EQ(card->getImageName(), "card5.png") << "the face shows 0.1 s into the flight";
    EXPECT_EQ(landed, 0);
    runFor(0.2);
    EXPECT_EQ(landed, 1);
    // The continuation is let go once it has run; the extra second further down shows that it does
    // not come again.
    EXPECT_FALSE(card->getCallback());
    const float w = GameManager::sharedGameManager()->getCardWidth();
    EXPECT_NEAR(card->getPositionX(), 400 + w / 2, 0.01f);
    EXPECT_FLOAT_EQ(card->getRotation(), 0.0f);
    runFor(1);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(soundsPlayed("comingCard.mp3"), 1u);
}

TEST_F(DrawCardTest, AHoleCardShowsItsFaceOnlyWhenTurned) {
    DrawCard* hole = DrawCard::create("card40.png", kCTypeDealer, Vec2(500, 600), true, table->shoe);
    table->addChild(hole);
    runFor(0.5);  // lands silently: no continuation was set
    EXPECT_EQ(hole->getImageName(), "card_back.png");
    int turned = 0;
    hole->openDealerflipCard([&] { ++turned; });
    // The image changes between 0.18 and 0.23 s, partway through the turn, and the continuation
    // follows by 0.33 s, when the turn is over.
    runFor(0.18);
    EXPECT_EQ(hole->getImageName(), "card_back.png");
    runFor(0.05);
    EXPECT_EQ(hole->getImageName(), "card40.png");
    EXPECT_EQ(turned, 0);
    runFor(0.1);
    EXPECT_EQ(turned, 1);
}

TEST_F(DrawCardTest, ACardRemovedInFlightNeverLands) {
    DrawCard* card = DrawCard::create("card1.png", kCTypeFirstHand, Vec2(400, 300), false, table->shoe);
    int landed = 0;
    card->setResponseCallBack([&] { ++landed; });
    table->addChild(card);
    // At 0.1 s the card is still flying, as a landing comes later than 0.15 s; removing it must
    // end the flight together with its continuation.
    runFor(0.1);
    card->removeObjectFromParentLayer();
    runFor(1);
    EXPECT_EQ(landed, 0);
}

TEST_F(DrawCardTest, SweepShowsTheBackAndTakesTheCollectorsPlace) {
    DrawCard* card = DrawCard::create("card7.png", kCTypeFirstHand, Vec2(400, 300), false, table->shoe);
    table->addChild(card);
    runFor(0.4);
    int arrived = 0;
    card->cardCollectMoveAnimation(table->collector, [&] { ++arrived; });
    // The back shows as soon as the sweep starts, before any time has passed.
    EXPECT_EQ(card->getImageName(), "card_back.png");
    runFor(0.38);
    EXPECT_EQ(arrived, 0);
    runFor(0.05);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(card->getPositionX(), table->collector->getPositionX(), 0.01f);
    EXPECT_NEAR(card->getScaleX(), 0.6f, 0.001f);
}

TEST_F(DrawCardTest, AMissingFaceImageMakesNoCard) {
    // A missing image gives a null card and not a blank sprite, so callers have to check the
    // result.
    EXPECT_EQ(DrawCard::create("card99.png", kCTypeFirstHand, Vec2(0, 0), false, table->shoe), nullptr);
}

}  // namespace
