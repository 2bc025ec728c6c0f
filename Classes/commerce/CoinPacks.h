#pragma once
#include <string>

#include "commerce/BuyPageTags.h"  // the page styles, the kinds of store and the deal marker

// The six coin packs of the store (menu tags 101..106): product id and price are the same in every
// style; the coins and the pack image depend on the style.
namespace coin_packs {

constexpr int kFirstTag = 101;
constexpr int kLastTag = 106;
// The packs a compact popup shows.
constexpr int kFirstCompactTag = 104;

bool isPackTag(int tag);
// The store product id; "1_10_thousand" for a tag outside 101..106.
const char* productId(int tag);
// The price in US dollars; 0 for a tag outside 101..106.
double price(int tag);
// Coins of the pack in a style (151..154); 0 for another tag or style.
int coins(int tag, int style);
// The pack image of the style ("10thousand_bar.png" ...); a style outside 152..154 draws as 151.
// Empty for another tag. The compact popups show the same name behind "outOfCredit_".
std::string image(int tag, int style);
// The page style for the store-page setting: 1 regular, 2 first-time user, 3 double bonanza, 4 the
// offer-expires style on a local Saturday or Sunday (weekday 0 Sunday .. 6 Saturday) and double
// bonanza on other days; anything else regular.
int styleForBuyPage(long buyPage, int localWeekday);

}  // namespace coin_packs
