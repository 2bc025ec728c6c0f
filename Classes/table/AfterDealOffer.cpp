#include "table/AfterDealOffer.h"

AfterDealOffer::Choice AfterDealOffer::decide(Counters& counters, uint64_t payout) {
    if (counters.gamesWon <= 80) {
        counters.dealBlackjackCount = 0;
        return kInterstitial;
    }
    const bool reason =
        counters.maxChipBetPlaced || counters.dealBlackjackCount > 0 || counters.gamesWon % 30 == 0;
    if (reason && counters.buyOfferShownCount <= 1 && payout > 0) {
        counters.buyOfferShownCount += 1;
        counters.maxChipBetPlaced = false;
        counters.dealBlackjackCount = 0;
        return kBuyMoreCredits;
    }
    return kInterstitial;
}
