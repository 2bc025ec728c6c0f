#pragma once
#include <string>

// The rules of the limited-time deal without any screen: when a window runs, what its countdown
// reads, which contents a configuration gives, when closing the store opens a window. Times are UNIX
// seconds; the deal record keeps them as decimal text, an empty text counting as 0.
namespace deal_rules {

constexpr long long kWindowSeconds = 1800;
constexpr long long kBuyerRefreshSeconds = 2 * 86400;
// Pack indexes 0..5 (paid as pack 101 + index) and the coins a deal may credit.
constexpr int kLastProductIndex = 5;
constexpr long long kMaxRewardCoins = 2147483647;

struct Contents {
    int productIndex = 0;
    long long coins = 0;
    std::string imageUrl;  // empty: keep the stored background
};
// The built-in deals: pack 102 with 440,000 coins for a non-buyer, pack 104 with 5,500,000 for a
// buyer.
Contents defaultContents(bool buyer);
// The configuration's deal for a class of player: taken when product, coins and image are all
// given and the product is a pack index 0..5 and the coins lie in 1..2,147,483,647 (whole decimal
// text); otherwise the class's built-in deal (without an image).
Contents contentsFromConfiguration(bool buyer, const std::string& product, const std::string& coins,
                                   const std::string& image);
// The stored product as a pack index: empty is 0; anything but 0..5 gives the class's default.
int productIndexOf(const std::string& stored, bool buyer);
// The stored reward coins: 1..2,147,483,647 as whole decimal text, else the class's default.
long long rewardCoinsOf(const std::string& stored, bool buyer);

// Decimal seconds; empty or not a number is 0.
long long timeOf(const std::string& text);
// "MM:SS" of the seconds within the hour: 1800 "30:00", 65 "01:05".
std::string timeString(long long seconds);

enum class Status {
    Running,     // the countdown shows the remaining seconds
    Over,        // no window runs
    SwitchedOff  // the first second of a window the configuration switched off: none, and the end moves
};
// Where a window ending at `end` stands at `now`: a buyer's runs while end is not past, a
// non-buyer's only within the 1800 s before the end. At exactly 1800 s left with the class's
// configuration flag exactly "0" it is switched off.
Status status(long long end, long long now, bool buyer, const std::string& classFlag, long long* remaining);

// What closing the store does to the window: a non-buyer whose last window ended gets a new one; a
// buyer too, once the refresh time has come, and the refresh time moves two days on.
struct Opening {
    bool opens = false;
    long long start = 0, end = 0;
    bool movesRefresh = false;
    long long refresh = 0;
};
Opening openOnStoreClose(bool buyer, long long now, long long end, long long refresh);

// What a configuration load (or its failure) does to the contents.
enum class Choice {
    Nothing,
    StartRefresh,  // a buyer's first deal: the refresh time is set two days on, nothing else
    SetContents,
};
// The buyer deal applies when the player is a buyer and the buyer flag is not exactly "0";
// otherwise the non-buyer deal, which only sets contents while no window was ever started.
Choice choose(bool buyer, const std::string& buyerFlag, long long now, long long end,
              const std::string& refreshText, const std::string& startText);
// Whether the buyer deal applies (else the non-buyer's).
bool usesBuyerDeal(bool buyer, const std::string& buyerFlag);

}  // namespace deal_rules
