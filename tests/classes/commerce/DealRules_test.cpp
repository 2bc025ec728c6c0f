#include "commerce/DealRules.h"

#include <gtest/gtest.h>

namespace dr = deal_rules;

TEST(DealRulesTest, CountdownText) {
    EXPECT_EQ(dr::timeString(1800), "30:00");
    EXPECT_EQ(dr::timeString(65), "01:05");
    EXPECT_EQ(dr::timeString(9), "00:09");
    EXPECT_EQ(dr::timeString(600), "10:00");
    EXPECT_EQ(dr::timeString(0), "00:00");
}

// A non-buyer's window runs for the 1800 s before its end, a buyer's until its end; the first
// second of a window the configuration switched off ("0" exactly) reports nothing.
TEST(DealRulesTest, WhenAWindowRuns) {
    const long long end = 100000;
    long long left = 0;
    EXPECT_EQ(dr::status(end, end - 1800, false, "", &left), dr::Status::Running);
    EXPECT_EQ(left, 1800);
    EXPECT_EQ(dr::status(end, end, false, "", nullptr), dr::Status::Running);
    EXPECT_EQ(dr::status(end, end + 1, false, "", nullptr), dr::Status::Over);
    EXPECT_EQ(dr::status(end, end - 1801, false, "", nullptr), dr::Status::Over);
    EXPECT_EQ(dr::status(end, end - 5000, true, "", nullptr), dr::Status::Running);
    EXPECT_EQ(dr::status(end, end + 1, true, "", nullptr), dr::Status::Over);
    EXPECT_EQ(dr::status(end, end - 1800, false, "0", nullptr), dr::Status::SwitchedOff);
    EXPECT_EQ(dr::status(end, end - 1800, false, "00", nullptr), dr::Status::Running);
    EXPECT_EQ(dr::status(end, end - 1799, false, "0", nullptr), dr::Status::Running);
}

// Closing the store opens a window once the last one ended; a buyer's only every two days.
TEST(DealRulesTest, ClosingTheStoreOpensAWindow) {
    const long long noon = 1709640000;
    dr::Opening first = dr::openOnStoreClose(false, noon, 0, 0);
    EXPECT_TRUE(first.opens);
    EXPECT_EQ(first.start, noon);
    EXPECT_EQ(first.end, noon + 1800);
    EXPECT_FALSE(first.movesRefresh);
    EXPECT_FALSE(dr::openOnStoreClose(false, noon + 600, first.end, 0).opens) << "not extended at 12:10";
    EXPECT_TRUE(dr::openOnStoreClose(false, first.end, first.end, 0).opens);
    EXPECT_FALSE(dr::openOnStoreClose(true, noon, 0, noon + 10).opens) << "a buyer waits for the refresh";
    dr::Opening buyer = dr::openOnStoreClose(true, noon, 0, noon);
    EXPECT_TRUE(buyer.opens);
    EXPECT_TRUE(buyer.movesRefresh);
    EXPECT_EQ(buyer.refresh, noon + 172800);
}

// The configuration's deal is taken only when it is whole and sane; otherwise the class's own.
TEST(DealRulesTest, ContentsFromTheConfigurationAreChecked) {
    const struct {
        bool buyer;
        const char *product, *coins, *image;
        int index;
        long long coinsOut;
        bool downloads;
    } cases[] = {
        {false, "2", "900000", "http://img/deal.png", 2, 900000, true},
        {true, "5", "2147483647", "http://img/deal.png", 5, 2147483647LL, true},
        {false, "", "900000", "http://img/deal.png", 1, 440000, false},
        {true, "2", "", "http://img/deal.png", 3, 5500000, false},
        {false, "2", "900000", "", 1, 440000, false},
        {false, "6", "900000", "http://img/deal.png", 1, 440000, false},
        {false, "-1", "900000", "http://img/deal.png", 1, 440000, false},
        {true, "2", "-5", "http://img/deal.png", 3, 5500000, false},
        {true, "2", "0", "http://img/deal.png", 3, 5500000, false},
        {false, "2", "2147483648", "http://img/deal.png", 1, 440000, false},
        {false, "2x", "900000", "http://img/deal.png", 1, 440000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " / " + c.coins + " / " + c.image);
        dr::Contents contents = dr::contentsFromConfiguration(c.buyer, c.product, c.coins, c.image);
        EXPECT_EQ(contents.productIndex, c.index);
        EXPECT_EQ(contents.coins, c.coinsOut);
        EXPECT_EQ(!contents.imageUrl.empty(), c.downloads);
    }
    EXPECT_EQ(dr::productIndexOf("", false), 0);
    EXPECT_EQ(dr::productIndexOf("9", true), 3);
    EXPECT_EQ(dr::rewardCoinsOf("", false), 440000);
    EXPECT_EQ(dr::rewardCoinsOf("5500000", false), 5500000);
}

// Which contents a configuration load sets: a buyer's first load only starts the refresh clock,
// later ones set contents once the window and the refresh time are past; a non-buyer's set contents
// only while no window was ever started.
TEST(DealRulesTest, ChoosingTheContents) {
    const long long now = 1709640000;
    EXPECT_EQ(dr::choose(true, "", now, 0, "", ""), dr::Choice::StartRefresh);
    EXPECT_EQ(dr::choose(true, "1", now, 0, std::to_string(now + 1), ""), dr::Choice::Nothing);
    EXPECT_EQ(dr::choose(true, "1", now, 0, std::to_string(now), ""), dr::Choice::SetContents);
    EXPECT_EQ(dr::choose(true, "1", now, now + 5, std::to_string(now), ""), dr::Choice::Nothing);
    EXPECT_EQ(dr::choose(true, "0", now, 0, "", ""), dr::Choice::SetContents)
        << "buyer flag off: non-buyer deal";
    EXPECT_EQ(dr::choose(false, "1", now, 0, "", ""), dr::Choice::SetContents);
    EXPECT_EQ(dr::choose(false, "1", now, 0, "", "123"), dr::Choice::Nothing);
}
