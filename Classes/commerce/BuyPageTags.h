#pragma once

// The coin store's kinds, one list for the store, the purchase flow and the deal offer: the page
// style of the full store (151..154), the marker of a deal purchase (156) and the kind of store a
// screen opens (157..159). 155 is not used.
enum BuyPageTags : int {
    buyPageRegular = 151,        // style: regular store, pack coins x1
    buyPageOfferExpire = 152,    // style: weekend offer-expires store, pack coins x3, with a countdown
    buyPageFirstTimeUser = 153,  // style: first-time-user store, pack coins x2
    buyPageDoubleBonanza = 154,  // style: double-bonanza store, pack coins x2
    buyPageDeal = 156,           // a purchase of the limited-time deal; coins come from the deal record
    buyPageOutOfCredit = 157,    // kind: compact out-of-credits popup
    buyPageBuyMoreCredit = 158,  // kind: compact buy-more-credits popup
    buyPageFullStore = 159,      // kind: full store
};
