/*
 * Decides when the limited-time deal runs, what it contains and how its stored texts are read. It
 * keeps no state: the caller passes in the clock, the record and the buyer status. Numbers that
 * come as text go through wholeNumber, and contents that fail their check fall back to
 * defaultContents. choose acts on a configuration load, openOnStoreClose starts a window, and
 * status then tells where that window stands.
 */
#include "commerce/DealRules.h"

#include <cstdio>

namespace deal_rules {
namespace {

// Whole decimal text (digits only, optional leading '-') that fits; false otherwise.
bool wholeNumber(const std::string& text, long long* out) {
    if (text.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i == text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        // Tested before multiplying, so value cannot overflow: after 922337203685477580 a digit 7
        // still fits and an 8 is refused.
        if (value > (9223372036854775807LL - (c - '0')) / 10) return false;
        value = value * 10 + (c - '0');
    }
    *out = negative ? -value : value;
    return true;
}

}  // namespace

Contents defaultContents(bool buyer) {
    Contents contents;
    contents.productIndex = buyer ? 3 : 1;
    contents.coins = buyer ? 5500000 : 440000;
    return contents;
}

Contents contentsFromConfiguration(bool buyer, const std::string& product, const std::string& coins,
                                   const std::string& image) {
    // One bad text rejects all three: product "6" drops valid coins and a valid image too, so a
    // deal does not mix configured and built-in parts.
    long long index = 0;
    long long amount = 0;
    if (product.empty() || coins.empty() || image.empty() || !wholeNumber(product, &index) || index < 0 ||
        index > kLastProductIndex || !wholeNumber(coins, &amount) || amount < 1 || amount > kMaxRewardCoins)
        return defaultContents(buyer);
    Contents contents;
    contents.productIndex = int(index);
    contents.coins = amount;
    contents.imageUrl = image;
    return contents;
}

int productIndexOf(const std::string& stored, bool buyer) {
    // Empty means pack index 0, not the class default, whereas "9" gives a buyer 3.
    if (stored.empty()) return 0;
    long long index = 0;
    if (!wholeNumber(stored, &index) || index < 0 || index > kLastProductIndex)
        return defaultContents(buyer).productIndex;
    return int(index);
}

long long rewardCoinsOf(const std::string& stored, bool buyer) {
    long long coins = 0;
    if (!wholeNumber(stored, &coins) || coins < 1 || coins > kMaxRewardCoins)
        return defaultContents(buyer).coins;
    return coins;
}

long long timeOf(const std::string& text) {
    long long value = 0;
    return wholeNumber(text, &value) ? value : 0;
}

std::string timeString(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[16];
    // Whole hours are dropped, so 3600 reads 00:00 and 3665 reads 01:05.
    std::snprintf(text, sizeof text, "%02lld:%02lld", (seconds % 3600) / 60, seconds % 60);
    return text;
}

Status status(long long end, long long now, bool buyer, const std::string& classFlag, long long* remaining) {
    const long long left = end - now;
    if (remaining) *remaining = left;
    // Tested first, because exactly 1800 s left would otherwise count as running.
    if (left == kWindowSeconds && classFlag == "0") return Status::SwitchedOff;
    if (left < 0) return Status::Over;
    // More than 1800 s left is longer than a window lasts, for instance after the clock was set
    // back.
    if (!buyer && left > kWindowSeconds) return Status::Over;
    return Status::Running;
}

Opening openOnStoreClose(bool buyer, long long now, long long end, long long refresh) {
    Opening opening;
    // A window ending exactly now counts as ended: with end and now both 1000, the new one runs
    // from 1000 to 2800.
    if (now < end) return opening;
    if (buyer && now < refresh) return opening;
    opening.opens = true;
    opening.start = now;
    opening.end = now + kWindowSeconds;
    if (buyer) {
        opening.movesRefresh = true;
        opening.refresh = now + kBuyerRefreshSeconds;
    }
    return opening;
}

bool usesBuyerDeal(bool buyer, const std::string& buyerFlag) {
    return buyer && buyerFlag != "0";
}

Choice choose(bool buyer, const std::string& buyerFlag, long long now, long long end,
              const std::string& refreshText, const std::string& startText) {
    if (usesBuyerDeal(buyer, buyerFlag)) {
        if (refreshText.empty()) return Choice::StartRefresh;
        if (now >= end && now >= timeOf(refreshText)) return Choice::SetContents;
        return Choice::Nothing;
    }
    // A buyer whose flag is "0" is decided here too.
    return startText.empty() ? Choice::SetContents : Choice::Nothing;
}

}  // namespace deal_rules
