/*
 * Looks up a coin pack by its menu tag and derives its coins and picture from a page style. The
 * lookups share one table, reached through packOf, which turns a tag into a row or nullptr.
 * styleForBuyPage stands apart: it picks the style that a caller can then pass to coins and image.
 */
#include "commerce/CoinPacks.h"

namespace coin_packs {
namespace {

// A row has no tag of its own: its position in kPacks is its identity, row 0 being tag 101, so
// reordering the rows would change which pack a tag sells.
struct Pack {
    const char* productId;
    double price;
    int coins;  // style 151; 152 triples, 153 and 154 double
    const char* regular;
    const char* offerExpire;
    const char* firstTime;
};

// The product ids skip the leading 5: they are the app stores' own names.
const Pack kPacks[] = {
    {"1_10_thousand", 0.99, 10000, "10thousand_bar.png", "30thousand_bar_offerexpire.png",
     "20thousand_bar_firsttime.png"},
    {"2_40_thousand", 2.99, 40000, "40thousand_bar.png", "1lakh20thousand_bar_offerexpire.png",
     "80thousand_bar_firsttime.png"},
    {"3_1_5_lakh", 9.99, 150000, "1lakh50thousand_bar.png", "4lakh50thousand_bar_offerexpire.png",
     "3lakh_bar_firsttime.png"},
    {"4_5_lakh", 19.99, 500000, "5lakh_bar.png", "15lakh_bar_offerexpire.png", "1million_bar_firsttime.png"},
    {"6_1_Million", 49.99, 1000000, "1million_bar.png", "3million_bar_offerexpire.png",
     "2million_bar_firsttime.png"},
    {"7_2_Million", 99.99, 2000000, "2million_bar.png", "6million_bar_offerexpire.png",
     "4million_bar_firsttime.png"},
};

// The range test guards the index: 104 gives row 3, while 107 gives nullptr instead of reading
// past the table.
const Pack* packOf(int tag) {
    return isPackTag(tag) ? &kPacks[tag - kFirstTag] : nullptr;
}

}  // namespace

bool isPackTag(int tag) {
    return tag >= kFirstTag && tag <= kLastTag;
}

const char* productId(int tag) {
    const Pack* pack = packOf(tag);
    return pack ? pack->productId : kPacks[0].productId;
}

double price(int tag) {
    const Pack* pack = packOf(tag);
    return pack ? pack->price : 0.0;
}

int coins(int tag, int style) {
    const Pack* pack = packOf(tag);
    if (!pack) return 0;
    switch (style) {
        case buyPageRegular:
            return pack->coins;
        case buyPageOfferExpire:
            // Pack 106 gives 6,000,000 here, well within an int and equal to the amount in its
            // picture's file name.
            return pack->coins * 3;
        case buyPageFirstTimeUser:
        case buyPageDoubleBonanza:
            return pack->coins * 2;
        default:
            return 0;
    }
}

std::string image(int tag, int style) {
    const Pack* pack = packOf(tag);
    if (!pack) return std::string();
    switch (style) {
        case buyPageOfferExpire:
            return pack->offerExpire;
        case buyPageFirstTimeUser:
        // Both doubling styles share one picture, since their coins are the same.
        case buyPageDoubleBonanza:
            return pack->firstTime;
        default:
            return pack->regular;
    }
}

int styleForBuyPage(long buyPage, int localWeekday) {
    switch (buyPage) {
        case 1:
            return buyPageRegular;
        case 2:
            return buyPageFirstTimeUser;
        case 3:
            return buyPageDoubleBonanza;
        case 4:
            return localWeekday == 0 || localWeekday == 6 ? buyPageOfferExpire : buyPageDoubleBonanza;
        default:
            return buyPageRegular;
    }
}

}  // namespace coin_packs
