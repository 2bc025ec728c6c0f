// Deal biasing at the table: a biased seat is dealt a natural picked from the shoe, the others and
// the dealer keep the cards the shoe (here a scripted one) hands out.
#include <set>

#include "TableSceneFixture.h"
#include "services/ServerData.h"

namespace {
class GameSceneBiasingTest : public TableSceneFixture {};

std::string name(const Card* card) {
    static const char* const kRanks[] = {"",  "A", "2", "3",  "4", "5", "6",
                                         "7", "8", "9", "10", "J", "Q", "K"};
    return std::string(kRanks[card->getValue()]) + "SHDC"[card->getSuit()];
}
}  // namespace

TEST_F(GameSceneBiasingTest, ABiasedSeatHoldsANaturalAndTheScriptedCardsGoToTheOthers) {
    const std::vector<std::string> scripted = {"2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S"};
    int biasedSeats = 0;
    for (int seed = 1; seed <= 80 && biasedSeats < 2; ++seed) {
        engine::random::seed(unsigned(seed));
        openTable(5000);
        ServerData::getInstance()->setserver_machine_tunning_level(40);
        for (int i = 0; i < 3; ++i) tapCircle(i);
        stack({"2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S"});
        const int before = table->getTableDeck()->getNextCardIndex();
        press(kDealButton, 2.5);

        // Cards in deal order: first cards, the dealer's up card, second cards, the hole card.
        std::vector<std::string> unbiased;
        int biasedHere = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 3; ++i) {
                if (!seat(i)->getBiasFlag()) unbiased.push_back(name(first(i)->getCard(pass)));
            }
            unbiased.push_back(name(dealer()->getCard(pass)));
        }
        for (int i = 0; i < 3; ++i) {
            if (!seat(i)->getBiasFlag()) continue;
            ++biasedHere;
            const std::string card = name(first(i)->getCard(0));
            EXPECT_TRUE(std::set<std::string>({"AS", "JH", "QD", "KC"}).count(card)) << card;
            EXPECT_EQ(first(i)->getCardCount(), 2);
            EXPECT_EQ(first(i)->getBlackjackValue(), 21) << card << " " << name(first(i)->getCard(1));
            EXPECT_EQ(first(i)->getStatus(), kCardStatusBlackjack);
        }
        // A pick found late in the shoe can carry it past half, and the next draw reshuffles, which
        // drops the rest of the scripted cards as any reshuffle does; the other deals check them.
        // Without a reshuffle the first card dealt (seat 0's, when it is not biased) still sits at
        // the top of the shoe.
        Deck* shoe = table->getTableDeck();
        const int used = shoe->getNextCardIndex() - before;
        if (!seat(0)->getBiasFlag() && shoe->getCardAt(0) == first(0)->getCard(0)) {
            EXPECT_EQ(unbiased,
                      std::vector<std::string>(scripted.begin(), scripted.begin() + unbiased.size()))
                << "seed " << seed;
            // A biased seat uses up a discarded card and every card its picks scanned past.
            EXPECT_GE(used, 8 + 2 * biasedHere);
        }
        biasedSeats += biasedHere;
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        runFrames(1);
    }
    EXPECT_GE(biasedSeats, 2) << "about one seat-deal in nine is biased at this level";
}

TEST_F(GameSceneBiasingTest, WithoutAConfigurationNoSeatIsBiased) {
    openTable(5000);
    for (int i = 0; i < 3; ++i) tapCircle(i);
    stack({"2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S"});
    press(kDealButton, 2.5);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(seat(i)->getBiasFlag());
    EXPECT_EQ(name(first(0)->getCard(0)), "2S");
    EXPECT_EQ(name(first(2)->getCard(1)), "8S");
}

// The decision is asked once per staked seat at its first card, and only then: two staked seats
// of three advance the new-player window by two per deal, and the play after the deal asks nothing.
TEST_F(GameSceneBiasingTest, EachStakedSeatIsDecidedOncePerDeal) {
    for (int deal = 1; deal <= 2; ++deal) {
        openTable(5000);
        ServerData::getInstance()->setserver_machine_tunning_level(40);
        tapCircle(0);
        tapCircle(2);
        stack({"10S", "10H", "6D", "9C", "7S", "8C"});
        press(kDealButton, 2.5);
        press(kStandButton, 2);
        press(kStandButton, 3);
        EXPECT_EQ(ServerData::getInstance()->getbiasedGamesPlayed(), 2 * deal);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("total_played_biasing_games"),
                  2 * deal);
        EXPECT_FALSE(seat(1)->getBiasFlag());
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        runFrames(1);
    }
}
