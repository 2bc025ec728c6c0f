#include "common/CoinCountUp.h"

#include <gtest/gtest.h>

TEST(CoinCountUp, EndsOnTheBalanceForAnyPayout) {
    struct Case {
        uint64_t balance, amount;
        int ticks;  // ticks until the count stops
    } cases[] = {
        {5005, 5, 5},                // a step of 0 would never arrive: one coin a tick
        {1'005'000, 1'000'000, 10},  // ten steps of 100 000
        {1234, 1234, 11},            // from zero; the last tick adds the rest
        {UINT64_MAX - 1, 99, 11},    // no wrap near the top
    };
    for (const Case& c : cases) {
        CoinCountUp count;
        ASSERT_TRUE(count.start(c.balance, c.amount));
        EXPECT_EQ(count.getDisplayed(), c.balance - c.amount);
        int ticks = 1;
        while (!count.tick()) {
            ASSERT_LE(count.getDisplayed(), c.balance);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << c.amount;
        EXPECT_EQ(count.getDisplayed(), c.balance);
        EXPECT_FALSE(count.isRunning());
    }
}

TEST(CoinCountUp, NothingToCountForZero) {
    CoinCountUp count;
    EXPECT_FALSE(count.start(5000, 0));
    EXPECT_FALSE(count.isRunning());
    EXPECT_FALSE(count.start(10, 11));  // more than the balance holds
}
