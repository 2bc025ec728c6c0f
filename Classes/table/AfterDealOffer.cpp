/*
 * Keeps the offer rule apart from its storage: decideAfterDeal copies the player's counters, lets
 * decide change the copy and writes three of them back, while the games won are only read.
 */
#include "table/AfterDealOffer.h"

#include "common/StoredKeys.h"
#include "player/DataModel.h"

AfterDealOffer::Choice AfterDealOffer::decide(Counters& counters, uint64_t payout) {
    if (counters.gamesWon <= 80) {
        counters.dealBlackjackCount = 0;
        return kInterstitial;
    }
    // Counts up to 80 have returned above, so the first one to qualify by divisibility is 90.
    const bool reason =
        counters.maxChipBetPlaced || counters.dealBlackjackCount > 0 || counters.gamesWon % 30 == 0;
    // Shown counts 0 and 1 pass, 2 does not. A failed test keeps the reasons for a later deal.
    if (reason && counters.buyOfferShownCount <= 1 && payout > 0) {
        counters.buyOfferShownCount += 1;
        counters.maxChipBetPlaced = false;
        counters.dealBlackjackCount = 0;
        return kBuyMoreCredits;
    }
    return kInterstitial;
}

AfterDealOffer::Choice AfterDealOffer::decideAfterDeal(uint64_t payout) {
    DataModel* data = DataModel::sharedDataModel();
    Counters counters;
    counters.gamesWon = AnalyticsKeys::kGamesWon.read();
    counters.maxChipBetPlaced = data->getMaxChipBetPlaced();
    counters.dealBlackjackCount = data->getDealBlackjackCount();
    counters.buyOfferShownCount = data->getBuyOfferShownCount();
    const Choice choice = decide(counters, payout);
    data->setMaxChipBetPlaced(counters.maxChipBetPlaced);
    data->setDealBlackjackCount(counters.dealBlackjackCount);
    data->setBuyOfferShownCount(counters.buyOfferShownCount);
    return choice;
}
