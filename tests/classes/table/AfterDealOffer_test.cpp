/*
 * Checks which offer follows a finished deal, and how decide updates the Counters it is given. The
 * caller keeps the counters between deals, so an offer made now limits later ones.
 */
#include "table/AfterDealOffer.h"

#include <gtest/gtest.h>

// 80 wins are too few even with a big stake and a payout of 500. The blackjack count is cleared
// all the same, while the stake flag survives.
TEST(AfterDealOffer, FewWinsOnlyEverSeeInterstitials) {
    AfterDealOffer::Counters counters{80, true, 2, 0};
    EXPECT_EQ(AfterDealOffer::decide(counters, 500), AfterDealOffer::kInterstitial);
    EXPECT_EQ(counters.dealBlackjackCount, 0);
    EXPECT_TRUE(counters.maxChipBetPlaced);
    EXPECT_EQ(counters.buyOfferShownCount, 0);
}

TEST(AfterDealOffer, BigStakeOffersTheStoreTwiceALaunch) {
    AfterDealOffer::Counters counters{90, true, 1, 0};
    EXPECT_EQ(AfterDealOffer::decide(counters, 100), AfterDealOffer::kBuyMoreCredits);
    EXPECT_EQ(counters.buyOfferShownCount, 1);
    EXPECT_FALSE(counters.maxChipBetPlaced);
    EXPECT_EQ(counters.dealBlackjackCount, 0);

    counters.maxChipBetPlaced = true;
    EXPECT_EQ(AfterDealOffer::decide(counters, 100), AfterDealOffer::kBuyMoreCredits);
    counters.maxChipBetPlaced = true;
    // The stake flag is set and 90 is a multiple of 30, yet two offers were already shown, and
    // that limit wins.
    EXPECT_EQ(AfterDealOffer::decide(counters, 100), AfterDealOffer::kInterstitial);
    EXPECT_EQ(counters.buyOfferShownCount, 2);
}

TEST(AfterDealOffer, NeedsAReasonAndAPayout) {
    AfterDealOffer::Counters thirtieth{60, false, 0, 0};
    EXPECT_EQ(AfterDealOffer::decide(thirtieth, 0), AfterDealOffer::kInterstitial);
    EXPECT_EQ(thirtieth.buyOfferShownCount, 0);
    // 90 wins: a multiple of 30 is a reason by itself.
    AfterDealOffer::Counters ninety{90, false, 0, 0};
    EXPECT_EQ(AfterDealOffer::decide(ninety, 10), AfterDealOffer::kBuyMoreCredits);
    AfterDealOffer::Counters noReason{91, false, 0, 0};
    EXPECT_EQ(AfterDealOffer::decide(noReason, 10), AfterDealOffer::kInterstitial);
}
