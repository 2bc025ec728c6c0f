#pragma once
#include <cstdint>

// What the table offers one second after a settled deal: the buy-more-credits store or an
// interstitial advertisement.
class AfterDealOffer {
public:
    enum Choice { kInterstitial, kBuyMoreCredits };

    struct Counters {
        int gamesWon = 0;               // the profile's games won
        bool maxChipBetPlaced = false;  // a stake of the table's largest chip was dealt
        int dealBlackjackCount = 0;     // player blackjacks shown since the last offer
        int buyOfferShownCount = 0;     // offers made in this launch
    };

    // Decides and updates the counters as the choice requires: a player with at most 80 won
    // games only sees interstitials (the blackjack count is reset); the store is offered when a
    // big stake, a blackjack or every thirtieth win calls for it, at most twice a launch, and
    // only after a deal that paid something.
    static Choice decide(Counters& counters, uint64_t payout);
    // decide() on the player's counters as they are kept (games won in the profile's records, the
    // rest in DataModel), which it then updates.
    static Choice decideAfterDeal(uint64_t payout);
};
